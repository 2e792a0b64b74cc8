/*
 * Counts heap allocations made while a held chord renders, for each oscillator and filter pair in
 * the shared selection list. Each pass builds its own processor, renders a few blocks to settle,
 * and then opens the counting scope, so work done on first use stays out of the result.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "processor/ProcessorTestRig.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;
} // namespace

// Steady state with the default 4x oversampling: held notes with expression allocate nothing, whatever
// oscillator and filter the voices use.
TEST (ProcessorSoundModules, HeldNotesOfEveryTypeRenderWithoutHeapAllocation)
{
    for (const auto& s : kSoundModuleSelections)
    {
        SCOPED_TRACE (testing::Message() << "oscillator " << s.oscillator << ", filter " << s.filter);
        ZYOAudioProcessor processor;
        configureEightVoiceEnvelopePatch (processor);
        selectSoundModules (processor, s.oscillator, s.filter);
        processor.prepareToPlay (48000.0, kBlock);
        ASSERT_EQ (processor.oversamplingExponent, 2);

        juce::AudioBuffer<float> buffer (2, kBlock);
        renderChord (processor, buffer, 4);

        juce::MidiBuffer expression;
        expression.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 3);
        expression.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 40);
        expression.addEvent (juce::MidiMessage::channelPressureChange (1, 64), 120);
        // The expression events are played once before counting, so whatever their first arrival
        // sets up is already in place.
        processor.processBlock (buffer, expression);

        size_t allocations = 0;
        {
            ScopedAllocationCount count;
            juce::MidiBuffer none;
            for (int b = 0; b < 60; ++b)
                processor.processBlock (buffer, (b % 4 == 0) ? expression : none);
            // Read before the scope closes, since the counter ends with it; the assertions stay
            // outside because they may allocate themselves.
            allocations = count.getCount();
        }
        EXPECT_EQ (allocations, 0u);
        EXPECT_GT (buffer.getMagnitude (0, kBlock), 0.0f);
    }
}
