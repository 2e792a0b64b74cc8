/*
 * Counts heap allocations while an oscillator and a filter run as they would on the audio thread.
 * Each test first does all the work that may allocate: construction, prepare, buffers and
 * parameter ID strings. Then it opens a counting scope and loops over parameter changes, notes and
 * blocks. Anything added after the counter is created becomes part of the measurement.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/filters/WestCoastFilter.h"
#include "engine/oscillators/VPSOsc.h"
#include "support/AllocationCounter.h"

using namespace zyo;

namespace ids = zyo::ids;

// After prepare, rendering, note events and parameter changes must not touch the heap.
TEST (SoundModuleAllocation, VPSOscillatorRendersWithoutAllocating)
{
    zyo::VPSOsc osc;
    zyo::LissajouOsc::DisplayBuffer ring (128);
    osc.getLissajous().setDisplayRing (&ring);
    osc.prepare ({ 48000.0, 256, 2 });
    juce::AudioBuffer<float> buffer (2, 256);
    juce::dsp::AudioBlock<float> block (buffer);
    osc.noteOn (60, 1.0f, 0.0f); // first use of this thread's generator
    // A juce::String built from a literal allocates, so building these inside the loop would be
    // counted against the module.
    const juce::String spreadId (ids::VPS_SPREAD_), lfoId (ids::LISSAJOU_LFO_); // as the host hands them over

    zyo::test::ScopedAllocationCount count;
    osc.setMonitored (true);
    for (int i = 0; i < 50; ++i)
    {
        osc.parameterChanged (spreadId, 0.01f * (float) i);
        osc.getLissajous().parameterChanged (lfoId, (float) (i % 2));
        osc.setNote (60 + i % 12, 0.0f);
        osc.noteOn (60, 1.0f, 0.5f);
        juce::dsp::ProcessContextReplacing<float> context (block);
        // Every fifth block, starting with the first, is bypassed, so both paths and the switches
        // between them are measured.
        context.isBypassed = i % 5 == 0;
        osc.process (context);
    }
    osc.clearDisplayBuffer();
    EXPECT_EQ (count.getCount(), 0u);
}

TEST (SoundModuleAllocation, WestCoastFilterProcessesWithoutAllocating)
{
    zyo::WestCoastFilter filter;
    filter.prepare ({ 44100.0, 256, 2 });
    juce::AudioBuffer<float> buffer (2, 256);
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::String profileId (ids::WESTCOAST_VACTROL_PROFILE), modeId (ids::WESTCOAST_LPG_MODE),
        strikeId (ids::WESTCOAST_KEYBOARD_STRIKE);

    zyo::test::ScopedAllocationCount count;
    for (int i = 0; i < 50; ++i)
    {
        // Profile repeats every 5 blocks and mode every 3, so all 15 pairs occur within the first
        // 15 of the 50 blocks. Strike always has the same number as mode.
        filter.parameterChanged (profileId, (float) (i % 5));
        filter.parameterChanged (modeId, (float) (i % 3));
        filter.parameterChanged (strikeId, (float) (i % 3));
        filter.noteOn (60, 1.0f, 0.0f);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        filter.noteOff (0.0f, true);
    }
    EXPECT_EQ (count.getCount(), 0u);
}
