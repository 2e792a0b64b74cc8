#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "presets/PresetManager.h"
#include "presets/PresetUpgrade.h"
#include "processor/ZYOAudioProcessor.h"

#include <functional>
#include <thread>

using namespace zyo;

namespace
{
// One parameter the replacing states leave out, one they carry.
const char* const kAutomatedId = ids::LADDER_DRIVE;
const char* const kCarriedId = ids::LADDER_RES;

// Sets a parameter as a host's audio thread does: from a thread of its own.
void setFromAnotherThread (juce::AudioProcessorParameter& parameter, float normalised)
{
    std::thread host ([&parameter, normalised] { parameter.setValueNotifyingHost (normalised); });
    host.join();
}

// Sits on the parameter state, newest of its listeners, so it hears a value written into the tree
// before the state's own listener does; the first time the automated parameter's value is written,
// the host changes that parameter again (the audio thread can do so at any moment).
struct HostChangeDuringTreeWrite : juce::ValueTree::Listener
{
    HostChangeDuringTreeWrite (juce::AudioProcessorValueTreeState& stateToWatch, float laterValue)
        : state (stateToWatch), later (laterValue)
    {
        state.state.addListener (this);
    }

    ~HostChangeDuringTreeWrite() override { state.state.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (changed || property.toString() != "value" || tree.getProperty ("id").toString() != kAutomatedId)
            return;
        changed = true;
        setFromAnotherThread (*state.getParameter (kAutomatedId), later);
    }

    juce::AudioProcessorValueTreeState& state;
    const float later;
    bool changed = false;
};

// Replaces the processor's parameter state with one that carries only kCarriedId, the way a
// preset file or a host's saved state does.
struct Replacement
{
    const char* name;
    std::function<void (ZYOAudioProcessor&)> replace;
};

juce::ValueTree treeCarryingOneParameter (const ZYOAudioProcessor& processor)
{
    juce::ValueTree tree (processor.parameters.state.getType());
    tree.setProperty ("Version", PresetUpgrade::currentVersion, nullptr);   // nothing to upgrade
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", kCarriedId, nullptr);
    param.setProperty ("value", 0.5, nullptr);
    tree.appendChild (param, nullptr);
    return tree;
}

void loadPresetCarryingOneParameter (ZYOAudioProcessor& processor)
{
    processor.presetManager->loadPreset (treeCarryingOneParameter (processor), {}, juce::File());
}

void restoreHostStateCarryingOneParameter (ZYOAudioProcessor& processor)
{
    juce::MemoryBlock data;
    if (const auto xml = treeCarryingOneParameter (processor).createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, data);
    processor.setStateInformation (data.getData(), (int) data.getSize());
}

const Replacement kReplacements[] = { { "PresetLoad", loadPresetCarryingOneParameter },
                                      { "HostStateRestore", restoreHostStateCarryingOneParameter } };

void PrintTo (const Replacement& replacement, std::ostream* out) { *out << replacement.name; }

class AutomationAfterStateReplacement : public ::testing::TestWithParam<Replacement>
{
};
} // namespace

// The parameter state is replaced by one that does not carry a parameter that sits at its default
// (a preset or a host's state from before the parameter existed), then a host automates that
// parameter from its audio thread. When the message thread writes the new value into the state
// (its timer, or a host saving the state), the host may change the parameter once more at that
// very moment: the later value stays. (The framework's state wrote such a value unguarded, and its
// own listener then set the parameter back to the older value on the message thread, calling the
// host and every listener under the lock the audio thread takes for each change.)
TEST_P (AutomationAfterStateReplacement, ALaterHostChangeOutlivesTheStateCatchingUp)
{
    ZYOAudioProcessor processor;
    auto& parameter = *processor.parameters.getParameter (kAutomatedId);
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
    processor.parameters.copyState();   // the state's timer has caught up before the replacement
    GetParam().replace (processor);

    setFromAnotherThread (parameter, 0.25f);
    HostChangeDuringTreeWrite host (processor.parameters, 0.75f);
    const auto expected = parameter.convertFrom0to1 (0.75f);

    processor.parameters.copyState();   // writes the changed values into the tree, as the timer does
    ASSERT_TRUE (host.changed) << "the value was not written";
    EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), expected);

    processor.parameters.copyState();
    EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), expected);
    EXPECT_FLOAT_EQ ((float) processor.parameters.state.getChildWithProperty ("id", kAutomatedId).getProperty ("value"),
                     expected);
}

INSTANTIATE_TEST_SUITE_P (PresetAndHostState, AutomationAfterStateReplacement, ::testing::ValuesIn (kReplacements),
                          [] (const ::testing::TestParamInfo<Replacement>& paramInfo) { return paramInfo.param.name; });
