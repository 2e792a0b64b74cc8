#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace zyo
{
namespace ladder
{
inline constexpr float kFeedbackScale = 100.0f;
inline constexpr float kFeedbackInputScale = 0.01f;

// tanh to float precision: a short series for the small arguments the thermal scaling produces, a Pade
// approximant up to |x| = 5 and saturation beyond.
inline float fastTanh (float x) noexcept
{
    // The polynomials go in pairs of terms (x^4 alongside x^2) rather than one nested chain: the
    // ladder's stages wait on each other, so the shorter chain of dependent steps is what counts.
    const auto x2 = x * x;
    const auto x4 = x2 * x2;
    if (x2 < 0.01f)
        return x * ((1.0f - x2 * (1.0f / 3.0f)) + x4 * (2.0f / 15.0f - x2 * (17.0f / 315.0f)));
    if (x >= 5.0f)
        return 1.0f;
    if (x <= -5.0f)
        return -1.0f;
    return x * ((135135.0f + 17325.0f * x2) + x4 * (378.0f + x2))
           / ((135135.0f + 62370.0f * x2) + x4 * (3150.0f + 28.0f * x2));
}
} // namespace ladder

// Per-sample control values shared by the Ladder's channels; filled once per block.
template <typename SampleType>
struct LadderParams : public juce::dsp::ProcessorState
{
    using Ptr = juce::ReferenceCountedObjectPtr<LadderParams>;

    SampleType thermal = (SampleType) 0.000025;
    std::vector<SampleType> drive, tune, resonance4;
};

// One channel of the four-stage transistor ladder with its DC blocker.
class LadderChannel
{
public:
    explicit LadderChannel (LadderParams<float>::Ptr stateToUse) : state (std::move (stateToUse)) {}

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    void processSamples (float* samples, int numSamples) noexcept;
    // One sample through the ladder with this sample's controls.
    inline float tick (float in, float driveValue, float tuneValue, float feedback, float thermal) noexcept;

    // The filter's memory, open to the packed kernel that steps several channels at once.
    struct Memory
    {
        float delay0 = 0, delay1 = 0, delay2 = 0, delay3 = 0, delay4 = 0;
        float output = 0;
        float tanh0 = 0, tanh1 = 0, tanh2 = 0;
        float compensation = 0.5f;
        float dcCoefficient = 0.995f, dcInput = 0.0f, dcOutput = 0.0f;
    };
    Memory& getMemory() noexcept { return m; }

private:
    Memory m;
    LadderParams<float>::Ptr state;
    float drive = 1.0f, tune = 0.0f, resonance4 = 0.0f;
};

inline float LadderChannel::tick (float in, float driveValue, float tuneValue, float feedback, float thermal) noexcept
{
    drive = driveValue;
    tune = tuneValue;
    resonance4 = feedback;

    const auto u = in * drive
                   + resonance4 * (m.compensation * in * juce::jmin (1.0f, drive)
                                   - ladder::kFeedbackScale * ladder::fastTanh (ladder::kFeedbackInputScale * m.output));

    const auto s0 = m.delay0 + tune * (ladder::fastTanh (u * thermal) - m.tanh0);
    m.delay0 = s0;
    m.tanh0 = ladder::fastTanh (s0 * thermal);

    const auto s1 = m.delay1 + tune * (m.tanh0 - m.tanh1);
    m.delay1 = s1;
    m.tanh1 = ladder::fastTanh (s1 * thermal);

    const auto s2 = m.delay2 + tune * (m.tanh1 - m.tanh2);
    m.delay2 = s2;
    m.tanh2 = ladder::fastTanh (s2 * thermal);

    const auto s3 = m.delay3 + tune * (m.tanh2 - ladder::fastTanh (m.delay3 * thermal));
    m.delay3 = s3;

    m.output = 0.5f * (s3 + m.delay4);
    m.delay4 = s3;

    const auto y = m.dcCoefficient * m.dcOutput + (m.output - m.dcInput);
    m.dcInput = m.output;
    m.dcOutput = y;
    return y;
}
} // namespace zyo
