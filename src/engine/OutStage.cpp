/*
 * Clips each channel with a tanh formed from its integral, if switched on, and then scales the
 * block by a level in decibels. Parameter changes land in atomics that process reads once per
 * call, so a change takes hold at the next call. The clipper remembers the last input and integral
 * of each channel, so blocks must arrive in order.
 */
#include "engine/OutStage.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr double kLn2 = 0.69314718055994530942;
}

OutStage::OutStage() : sharedParams (new juce::dsp::ProcessorState()) {}

OutStage::~OutStage() = default;

void OutStage::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.contains (ids::OUT_SOFT_CLIP))
        softClip.store (newValue > 0.5f, std::memory_order_relaxed);
    else if (parameterID.contains (ids::OUT_MAIN_LEVEL))
        levelDb.store (newValue, std::memory_order_relaxed);
}

void OutStage::setNumChannels (int numChannels)
{
    channelStates.resize ((size_t) juce::jmax (0, numChannels));
}

double OutStage::logCosh (double x) noexcept
{
    // At x = 0 this is 0 + ln 2 - ln 2 = 0, matching the integral and input of a fresh ClipState.
    const auto a = std::abs (x);
    return a + std::log1p (std::exp (-2.0 * a)) - kLn2;
}

float OutStage::clipSample (ClipState& state, float x) noexcept
{
    const auto d = (double) x - (double) state.previousInput;
    const auto integral = logCosh ((double) x);
    float y;

    // The quotient is the mean of tanh between the two inputs: from 0 to 1 it is about 0.434 / 1.
    // Nearly equal inputs would divide by almost zero, so tanh of their midpoint stands in.
    if (std::abs (d) >= (double) state.tolerance)
        y = (float) ((integral - state.previousIntegral) / d);
    else
        y = std::tanh ((x + state.previousInput) * 0.5f);

    state.previousIntegral = integral;
    state.previousInput = x;
    return y;
}

void OutStage::process (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) channelStates.size());
    // start is clamped first because the length limit depends on it.
    start = juce::jlimit (0, buffer.getNumSamples(), start);
    numSamples = juce::jlimit (0, buffer.getNumSamples() - start, numSamples);

    if (softClip.load (std::memory_order_relaxed))
    {
        for (int c = 0; c < numChannels; ++c)
        {
            auto& state = channelStates[(size_t) c];
            auto* data = buffer.getWritePointer (c, start);
            for (int i = 0; i < numSamples; ++i)
                data[i] = clipSample (state, data[i]);
        }
    }

    const auto gain = decibelsToGain (levelDb.load (std::memory_order_relaxed));
    if (gain != 1.0f)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (c, start), gain, numSamples);
}
} // namespace zyo
