#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace zyo::test
{
// A parameter change through the listener, applied as the next block would apply it.
template <typename Listener>
void changeParameter (Listener& listener, const juce::String& id, float value)
{
    listener.parameterChanged (id, value);
    listener.applyPendingParameters();
}

inline juce::dsp::ProcessSpec makeSpec (double sampleRate, int blockSize, int channels = 2)
{
    return { sampleRate, (juce::uint32) blockSize, (juce::uint32) channels };
}

inline double rms (const float* data, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double) data[i] * data[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

// Runs a module's process on the whole buffer with the given bypass flag.
template <typename Module>
void processWhole (Module& module, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    context.isBypassed = bypassed;
    module.process (context);
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace zyo::test
