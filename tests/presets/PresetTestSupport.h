#pragma once

#include "support/HeadlessProcessor.h"
#include "support/TestFiles.h"
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/LockableRangeAudioParameter.h"
#include "services/ZYOPaths.h"

namespace zyo::test
{
// A small processor with a parameter state of the preset library's shape: a few
// lockable parameters of each kind, a stepped one, a trigger and the
// quaternion parameters of two voices.
class PresetTestProcessor : public zyo::test::HeadlessProcessor
{
public:
    // The state gets a name and the current version here because saving picks the file layout by
    // whether Version is present. A test of the older layout has to remove it again.
    PresetTestProcessor()
        : HeadlessProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          parameters (*this, &undoManager, "PARAMETERS", createLayout())
    {
        parameters.state.setProperty ("presetName", juce::String(), nullptr);
        parameters.state.setProperty ("Version", "1.2.6.4", nullptr);
    }

    // Static because it runs in the constructor's initialiser list, before the parameter state
    // exists.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The skew of 0.3 gives low frequencies more of the travel: the normalised middle, 0.5,
        // lies near 2002 and not near 10010.
        layout.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "LADDER_FREQ", 1 }, "Cutoff",
                                                              juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.3f), 1000.0f));
        layout.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "LADDER_RES", 1 }, "Resonance",
                                                              juce::NormalisableRange<float> (0.0f, 1.0f), 0.05f));
        layout.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "OUT_DRIVE", 1 }, "Drive",
                                                              juce::NormalisableRange<float> (-60.0f, 12.0f), -12.0f));
        layout.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "LFO1_RATE", 1 }, "Rate",
                                                              juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
        // The step of 1.0 limits this float parameter to the sixteen whole values from 0 to 15.
        layout.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "XPANDER_MODE", 1 }, "Mode",
                                                              juce::NormalisableRange<float> (0.0f, 15.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { "OSC_TYPE_", 1 }, "Oscillator",
                                                                    juce::StringArray { "ZYO", "VPS", "Noise" }, 0));
        layout.add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { "FILTER_TYPE", 1 }, "Filter",
                                                                    juce::StringArray { "Ladder", "Xpander", "West Coast", "Polyvoks" }, 0));
        layout.add (std::make_unique<LockableAudioParameterBool> (juce::ParameterID { "LADDER_ENABLED", 1 }, "Ladder", true));
        // A plain JUCE bool without a lock, so it must not be passed to setLocked.
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "DSLOPE1_RETRIG_ALL_TRIGGER", 1 }, "Retrigger", false));

        // Gives eight parameters, from ZYOSC_QUAT_L_0 to ZYOSC_QUAT_K_1. The voice number is the
        // suffix under which a save stores each rotation.
        for (int voice = 0; voice < 2; ++voice)
            for (auto* base : { "ZYOSC_QUAT_L_", "ZYOSC_QUAT_I_", "ZYOSC_QUAT_J_", "ZYOSC_QUAT_K_" })
                layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { base + juce::String (voice), 1 }, "Q",
                                                                         juce::NormalisableRange<float> (-1000.0f, 1000.0f), 0.0f));
        return layout;
    }

    // Reads the parameter itself and not the tree, so no flush is needed before it. The id must be
    // one from createLayout, because getParameter gives null for others and the result is used at
    // once.
    float plainValue (const juce::String& id) const
    {
        auto* parameter = parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // The host interface takes values from 0 to 1, so the plain value is converted first: -3.25 in
    // the drive's range of -60 to 12 becomes 56.75 / 72, about 0.788. The state tree still holds
    // the old value until the next flush.
    void setPlainValue (const juce::String& id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Works for parameters that derive from LockableRangeAudioParameter, such as LADDER_RES. For
    // another type the cast gives null, and it is not checked.
    void setLocked (const juce::String& id, bool locked)
    {
        dynamic_cast<LockableRangeAudioParameter*> (parameters.getParameter (id))->setLocked (locked);
    }

    // Declared before the parameter state, which receives its address on construction and must be
    // destroyed first.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
};

// The live routing that the processor's callbacks would read and replace.
struct FakeRouting
{
    juce::ValueTree live { "MODULATION_SYSTEM" };
    // Counts calls of the replace callback, so a test can tell that no load happened from a load
    // that brought equal routing.
    int loads = 0;
};

// Builds the tree shape that presets store. Passing null as version leaves the property off both
// nodes, which is the unversioned form that loading a file migrates.
inline juce::ValueTree makeRouting (std::initializer_list<std::tuple<const char*, const char*, double>> connections,
                                    const char* version = "1.1")
{
    juce::ValueTree routing ("MODULATION_SYSTEM");

    if (version != nullptr)
        routing.setProperty ("version", version, nullptr);

    juce::ValueTree list ("MODULATION_CONNECTIONS");

    if (version != nullptr)
        list.setProperty ("version", version, nullptr);

    for (const auto& [source, target, amount] : connections)
    {
        juce::ValueTree connection ("CONNECTION");
        connection.setProperty ("sourceId", source, nullptr);
        connection.setProperty ("targetId", target, nullptr);
        connection.setProperty ("amount", amount, nullptr);
        connection.setProperty ("offset", 0.0, nullptr);
        list.appendChild (connection, nullptr);
    }

    // Set after the loop so that the count matches the connections really appended; it is 0 for an
    // empty list.
    list.setProperty ("numConnections", list.getNumChildren(), nullptr);
    routing.appendChild (list, nullptr);
    return routing;
}

// A processor, its routing and a preset manager wired as the real processor wires them.
struct PresetRig
{
    PresetRig()
    {
        // Both routing callbacks copy, because a ValueTree is a shared handle. Without the copies,
        // later edits of the live tree would also change what the manager keeps as baseline. The
        // callbacks hold the rig's address, so the rig has to stay in place while the manager
        // lives.
        manager = std::make_unique<PresetManager> (
            processor.parameters,
            [this] { return routing.live.createCopy(); },
            [this] (const juce::ValueTree& tree) { routing.live = tree.createCopy(); ++routing.loads; },
            [this] (const juce::String& id)
            { return LockableRangeAudioParameter::isParameterLocked (processor.parameters.getParameter (id)); });
    }

    // Parameter values reach the tree through the state's timer; tests flush by copying.
    void flush() { processor.parameters.copyState(); }

    // The manager is declared last and so destroyed first, while the processor and routing its
    // callbacks use still exist.
    PresetTestProcessor processor;
    FakeRouting routing;
    std::unique_ptr<PresetManager> manager;
};

inline const juce::File& presetsRoot() { return PresetPaths::presetsRootFolder(); }

// Starts every test from an empty presets folder.
inline void resetPresetsFolder()
{
    // Removes the root folder itself with every bank in it, whatever location PresetPaths gives,
    // and does not create it again.
    presetsRoot().deleteRecursively();
}

// Fixture of the tests that touch the presets folder.
class PresetFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { resetPresetsFolder(); }
};

// Returns the whole log, or an empty string when there is no file yet. Messages add up in it, so
// tests search for a part of the text.
inline juce::String readLog()
{
    return ZYOPaths::logsFolder().getChildFile ("LoadingLog.txt").loadFileAsString();
}
} // namespace zyo::test
