/*
 * Checks the link between the processor's parameter state and the sound modules. The first test
 * looks up every listened ID and compares the oscillators' starting values with the parameter
 * defaults. The second registers modules as listeners, changes parameters through the state and
 * reads the values back from the modules. The checks follow the changes with no wait, so
 * notifications have to arrive within the setting call.
 */
#include <gtest/gtest.h>

#include "engine/filters/WestCoastFilter.h"
#include "engine/oscillators/VPSOsc.h"
#include "processor/ZYOAudioProcessor.h"

using namespace zyo;

namespace ids = zyo::ids;

namespace
{
// Registers the listener for every listed ID, as the processor does, and removes it again.
template <typename List>
struct ScopedListening
{
    ScopedListening (juce::AudioProcessorValueTreeState& s, const List& list, juce::AudioProcessorValueTreeState::Listener* l)
        : state (s), ids (list), listener (l)
    {
        for (auto* id : ids)
            state.addParameterListener (id, listener);
    }
    ~ScopedListening()
    {
        for (auto* id : ids)
            state.removeParameterListener (id, listener);
    }
    // The state, the list and the listener are all borrowed, so each must outlive this object. In
    // the test below the guards are declared last and therefore destroyed first, which removes the
    // listeners while the modules and the processor still exist.
    juce::AudioProcessorValueTreeState& state;
    const List& ids;
    juce::AudioProcessorValueTreeState::Listener* listener;
};

void setValue (ZYOAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    // A fatal assertion returns from this helper only, so the calling test carries on after an
    // unknown ID.
    ASSERT_NE (parameter, nullptr) << id;
    // Callers pass plain units, whereas setValueNotifyingHost expects a value normalised to 0 to
    // 1.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (SoundModuleParameters, EveryListenedIdIsAParameterWhoseDefaultTheModuleStartsWith)
{
    ZYOAudioProcessor processor;
    auto defaultOf = [&] (const char* id) {
        auto* parameter = processor.parameters.getParameter (id);
        // NaN equals nothing, so a missing parameter turns into a failed comparison instead of a
        // null dereference.
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : std::nanf ("");
    };
    for (auto* id : zyo::VPSOsc::kListenedParameters)
        EXPECT_NE (processor.parameters.getParameter (id), nullptr) << id;
    for (auto* id : zyo::LissajouOsc::kListenedParameters)
        EXPECT_NE (processor.parameters.getParameter (id), nullptr) << id;
    for (auto* id : zyo::WestCoastFilter::kListenedParameters)
        EXPECT_NE (processor.parameters.getParameter (id), nullptr) << id;

    zyo::VPSOsc osc;
    // The index serves as both the parameter number and the position in the list, so the first
    // numModulatable entries must keep the order of the enum.
    for (int p = 0; p < zyo::VPSOsc::numModulatable; ++p)
        EXPECT_FLOAT_EQ (osc.getParameterValue (p), defaultOf (zyo::VPSOsc::kListenedParameters[(size_t) p]))
            << zyo::VPSOsc::kListenedParameters[(size_t) p];
    // These must stay in the order of the LissajouOsc parameter numbers and cover all
    // numModulatable of them, because p indexes both.
    const char* lissajous[] = { ids::LISSAJOU_FREQ_, ids::LISSAJOU_RATIO_, ids::LISSAJOU_PHASE_, ids::LISSAJOU_KEYTRACK_ };
    for (int p = 0; p < zyo::LissajouOsc::numModulatable; ++p)
        EXPECT_FLOAT_EQ (osc.getLissajous().getParameterValue (p), defaultOf (lissajous[p])) << lissajous[p];
}

TEST (SoundModuleParameters, ChangesThroughTheParameterStateReachTheModules)
{
    ZYOAudioProcessor processor;
    zyo::VPSOsc osc;
    zyo::WestCoastFilter filter;
    ScopedListening vps (processor.parameters, zyo::VPSOsc::kListenedParameters, &osc);
    ScopedListening lissajous (processor.parameters, zyo::LissajouOsc::kListenedParameters, &osc.getLissajous());
    ScopedListening westCoast (processor.parameters, zyo::WestCoastFilter::kListenedParameters, &filter);

    setValue (processor, ids::VPS_SPREAD_, 0.25f);
    setValue (processor, ids::VPS_SUB_MODE_, 3.0f);
    setValue (processor, ids::LISSAJOU_RATIO_, 2.0f);
    setValue (processor, ids::LISSAJOU_RETRIG_, 1.0f);
    setValue (processor, ids::WESTCOAST_LPG_MODE, 1.0f);
    setValue (processor, ids::WESTCOAST_LPG_POLES, 0.0f);

    // Continuous values get a tolerance because they pass through the normalised range and back.
    EXPECT_NEAR (osc.getParameterValue (zyo::VPSOsc::spread), 0.25f, 1.0e-3f);
    EXPECT_FLOAT_EQ (osc.getParameterValue (zyo::VPSOsc::subMode), 3.0f);
    EXPECT_NEAR (osc.getLissajous().getParameterValue (zyo::LissajouOsc::ratio), 2.0f, 1.0e-2f);
    EXPECT_TRUE (osc.getLissajous().shouldRetrigger());

    filter.prepare ({ 48000.0, 64, 2 });
    juce::AudioBuffer<float> buffer (2, 64);
    juce::dsp::AudioBlock<float> block (buffer);
    // The filter's settings are read after one processed block, so the check also holds for
    // changes taken up at block time.
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (filter.getParams().lpgMode, 1);
    EXPECT_EQ (filter.getParams().lpgPoles, 0);
}
