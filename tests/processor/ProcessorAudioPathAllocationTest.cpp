/*
 * Proves that processBlock makes no heap allocation once voices are sounding, for host blocks
 * longer than the prepared size and for a steady stream of bends, controllers and pressure. Each
 * test prepares the processor, plays a chord, renders a few uncounted blocks so that first-use
 * allocations fall outside the measurement, and only then opens a ScopedAllocationCount around the
 * blocks it judges.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "processor/ProcessorTestRig.h"

using namespace zyo;

using namespace zyo::test;

TEST (ProcessorAudioPath, HostBlocksLongerThanPreparedRenderInPiecesWithoutAllocating)
{
    struct Case { int prepared, host; };
    // 1000 samples over 64 prepared are 15 full pieces and a rest of 40; 513 over 512 leaves a
    // single sample, and 8192 over 128 divides evenly.
    const Case cases[] = { { 64, 1000 }, { 128, 8192 }, { 1, 37 }, { 512, 513 } };

    for (const auto& c : cases)
    {
        ZYOAudioProcessor processor;
        configureEightVoiceEnvelopePatch (processor);
        processor.prepareToPlay (44100.0, c.prepared);

        juce::AudioBuffer<float> buffer (2, c.host);
        auto midi = chordOfEight();
        processor.processBlock (buffer, midi);
        juce::MidiBuffer none;
        for (int b = 0; b < 3; ++b)
            processor.processBlock (buffer, none);

        ScopedAllocationCount count;
        processor.processBlock (buffer, none);
        EXPECT_EQ (count.getCount(), 0u) << c.prepared << " / " << c.host;
        EXPECT_TRUE (isFinite (buffer));
        EXPECT_GT (buffer.getMagnitude (0, c.host - juce::jmin (c.host, 16), juce::jmin (c.host, 16)), 0.0f)
            << "the end of the long block is rendered too";
    }
}

// Steady state: held notes, controller movement and pitch bend render without touching the heap.
// Allowed allocations: none (the voice snapshot used by allocation decisions is preallocated).
TEST (ProcessorAudioPath, HeldNotesRenderWithoutHeapAllocation)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    setParameter (processor, "OUT_SOFT_CLIP", 1.0f);
    setParameter (processor, "NOISE_LEVEL_", 0.7f);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);
    juce::MidiBuffer expression;
    expression.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 3);
    expression.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 40);
    expression.addEvent (juce::MidiMessage::controllerEvent (1, 74, 20), 80);
    expression.addEvent (juce::MidiMessage::channelPressureChange (1, 64), 120);
    for (int b = 0; b < 4; ++b)
        processor.processBlock (buffer, expression);

    {
        // Without this check a counter that never counts would let the zero below pass.
        ScopedAllocationCount probe; // the counter itself is live in this binary
        juce::MemoryBlock block (1024);
        ASSERT_EQ (probe.getCount(), 1u);
    }

    size_t allocations = 0;
    {
        ScopedAllocationCount count;
        juce::MidiBuffer none;
        // Both buffers are lvalues of one type, so the conditional picks one by reference; a copy
        // here would be counted against the processor.
        for (int b = 0; b < 200; ++b)
            processor.processBlock (buffer, (b % 4 == 0) ? expression : none);
        allocations = count.getCount();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (isFinite (buffer));
    EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);
}
