#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// One mode of the Xpander filter: the output mixes the stage input and the
// four stage outputs with coeffs[0..4], scaled by makeupGain; kTrim scales the
// resonance feedback.
struct XpanderFilterMode
{
    static constexpr int kNumCoeffs = 5;
    static constexpr int kNumBuiltInModes = 16;

    juce::String name;
    float coeffs[kNumCoeffs] {};
    float makeupGain = 1.0f;
    bool bypassFirstStage = false;
    float kTrim = 1.0f;

    // The sixteen modes every table starts with, in choice order.
    static juce::Array<XpanderFilterMode> createBuiltInModes();
};
} // namespace zyo
