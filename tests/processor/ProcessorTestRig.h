#pragma once

#include <gtest/gtest.h>

#include "engine/EngineTestHelpers.h"
#include "support/ProcessorRig.h"

namespace zyo::test
{
inline bool isFinite (const juce::AudioBuffer<float>& buffer)
{
    return allFinite (buffer);
}

struct SoundModuleSelection
{
    int oscillator, filter;
};

// Every oscillator with the Ladder, and every filter after the VPS oscillator.
inline const SoundModuleSelection kSoundModuleSelections[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 0, 1 }, { 2, 3 } };

// Renders a chord for `blocks` blocks after the note block; returns the RMS of the last block's left channel.
inline double renderChord (ZYOAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blocks)
{
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);
    juce::MidiBuffer none;
    bool finite = isFinite (buffer);
    for (int b = 0; b < blocks; ++b)
    {
        processor.processBlock (buffer, none);
        finite = finite && isFinite (buffer);
    }
    EXPECT_TRUE (finite);
    return rms (buffer.getReadPointer (0), buffer.getNumSamples());
}
} // namespace zyo::test
