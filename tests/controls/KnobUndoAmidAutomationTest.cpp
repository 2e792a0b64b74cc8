#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "controls/ProcessorRig.h"
#include "support/HostAutomation.h"

#include "ZYOBinaryData.h"

#include <cmath>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr const char* kKnobId = "LADDER_RES";
constexpr int kFlushTimeoutMs = 5000;

// A knob bound to a parameter of the rig's processor with the processor's undo manager.
struct BoundKnob
{
    explicit BoundKnob (ProcessorRig& rig)
    {
        knob.attachToParameter (attachment, kKnobId, rig.state(), &rig.undo());
        knob.setSharedData (rig.shared());
        knob.setSize (100, 120);
    }

    ~BoundKnob() { attachment.reset(); }

    MyRotarySlider::CustomGlowSlider& slider() { return knob.getSlider(); }
    juce::Point<float> body() { return slider().getKnobSquare().getCentre(); }

    MyRotarySlider knob;
    std::unique_ptr<SliderParameterAttachment> attachment;
};

class KnobUndoAmidAutomation : public ::testing::TestWithParam<HostThreadCase>
{
};
} // namespace

// A knob dragged while a host automates every other parameter before, during and after the drag,
// the parameter state's timer writing each round: the drag is the history's one step, and undoing
// it moves the knob's parameter back and nothing of the host's.
TEST_P (KnobUndoAmidAutomation, TheDragIsTheOnlyStepAndItsUndoLeavesTheHostsValues)
{
    ProcessorRig rig;
    BoundKnob k (rig);
    HostAutomation host (rig.state(), HostAutomation::automatableParameters (rig.state(), { kKnobId }), GetParam().thread);
    auto& parameter = *rig.state().getParameter (kKnobId);
    const auto value = [&] { return parameter.convertFrom0to1 (parameter.getValue()); };
    const auto automateAndFlush = [&]
    {
        host.automateOnce();
        return pumpMessagesUntil ([&] { return host.treeHoldsTheLastRound(); }, kFlushTimeoutMs);
    };

    ASSERT_TRUE (automateAndFlush());
    const auto before = value();

    // Ten pixels up are a twenty-fifth of the travel.
    auto& s = k.slider();
    const auto start = k.body();
    s.mouseDown (mouseAt (s, start));
    for (int step = 1; step <= 5; ++step)
    {
        s.mouseDrag (mouseAt (s, start.translated (0.0f, -10.0f * (float) step)));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return std::abs (value() - (before + 0.04f * (float) step)) < 0.002f; },
                                        kFlushTimeoutMs)) << step;
        ASSERT_TRUE (automateAndFlush()) << step;
    }
    s.mouseUp (mouseAt (s, start.translated (0.0f, -50.0f)));
    for (int round = 0; round < 10; ++round)
        ASSERT_TRUE (automateAndFlush()) << round;

    const auto hostValues = host.values();
    ASSERT_TRUE (rig.undo().undo());
    EXPECT_NEAR (value(), before, 1e-6f);
    EXPECT_EQ (host.values(), hostValues);
    EXPECT_FALSE (rig.undo().canUndo());
}

INSTANTIATE_TEST_SUITE_P (Hosts, KnobUndoAmidAutomation, ::testing::ValuesIn (kHostThreadCases), hostThreadCaseName);

// A preset loaded after an edit: the history starts afresh, as it does for a host's restore.
TEST (KnobUndo, ALoadedPresetClearsTheHistory)
{
    ProcessorRig rig;
    BoundKnob k (rig);
    auto& s = k.slider();
    s.mouseDown (mouseAt (s, k.body()));
    s.mouseDrag (mouseAt (s, k.body().translated (0.0f, -20.0f)));
    s.mouseUp (mouseAt (s, k.body().translated (0.0f, -20.0f)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.undo().canUndo(); }, kFlushTimeoutMs));

    rig.processor.loadBuiltInPreset (juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle,
                                                             ZYOBinaryData::DevadNeutral_noodleSize));
    EXPECT_FALSE (rig.undo().canUndo());
}
