#include "dsp/oversampling/Oversampling2TimesPolyphaseIIR.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace zyo
{
namespace
{
// The delay is read from the phase at this normalised frequency (rate 1).
constexpr double kLatencyProbeFrequency = 0.0001;
// States at or below this magnitude are flushed to 0 after each block.
constexpr float kStateFlushThreshold = 1.0e-8f;
}

template <typename SampleType>
Oversampling2TimesPolyphaseIIR<SampleType>::Oversampling2TimesPolyphaseIIR (size_t numChannelsToUse,
                                                                            SampleType upTransitionWidth,
                                                                            SampleType upStopbandDb,
                                                                            SampleType downTransitionWidth,
                                                                            SampleType downStopbandDb)
    : ParentType (numChannelsToUse, 2)
{
    latencyDown = addDesign (downTransitionWidth, downStopbandDb, coefficientsDown, numDirectDown);
    latency = addDesign (upTransitionWidth, upStopbandDb, coefficientsUp, numDirectUp) + latencyDown;

    v1Up.setSize ((int) numChannelsToUse, coefficientsUp.size());
    v1Down.setSize ((int) numChannelsToUse, coefficientsDown.size());
    v1Up.clear();
    v1Down.clear();
    delayDown.insertMultiple (0, 0, (int) numChannelsToUse);
}

template <typename SampleType>
SampleType Oversampling2TimesPolyphaseIIR<SampleType>::addDesign (SampleType transitionWidth, SampleType stopbandDb,
                                                                 juce::Array<SampleType>& coefficients, int& numDirect)
{
    auto structure = juce::dsp::FilterDesign<SampleType>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth,
                                                                                                          stopbandDb);

    // The delayed path starts with a pure one-sample delay, which the
    // polyphase split already provides.
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.add (structure.directPath.getObjectPointer (i)->coefficients[0]);

    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.add (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    numDirect = structure.directPath.size();

    const auto transfer = getCoefficients (structure);
    const auto phase = transfer.getPhaseForFrequency (kLatencyProbeFrequency, 1.0);
    return (SampleType) (-phase / (juce::MathConstants<double>::twoPi * kLatencyProbeFrequency));
}

template <typename SampleType>
juce::dsp::IIR::Coefficients<SampleType> Oversampling2TimesPolyphaseIIR<SampleType>::getCoefficients (
    const typename juce::dsp::FilterDesign<SampleType>::IIRPolyphaseAllpassStructure& structure)
{
    using Poly = juce::dsp::Polynomial<SampleType>;
    constexpr auto one = (SampleType) 1;

    auto multiplyPath = [] (const juce::ReferenceCountedArray<juce::dsp::IIR::Coefficients<SampleType>>& path,
                            Poly& numerator, Poly& denominator)
    {
        for (auto* section : path)
        {
            const auto* c = section->coefficients.begin();

            if (section->getFilterOrder() == 1)
            {
                numerator = numerator.getProductWith (Poly ({ c[0], c[1] }));
                denominator = denominator.getProductWith (Poly ({ one, c[2] }));
            }
            else
            {
                numerator = numerator.getProductWith (Poly ({ c[0], c[1], c[2] }));
                denominator = denominator.getProductWith (Poly ({ one, c[3], c[4] }));
            }
        }
    };

    Poly numerator1 ({ one }), denominator1 ({ one }), numerator2 ({ one }), denominator2 ({ one });
    multiplyPath (structure.directPath, numerator1, denominator1);
    multiplyPath (structure.delayedPath, numerator2, denominator2);

    auto numerator = numerator1.getProductWith (denominator2).getSumWith (numerator2.getProductWith (denominator1));
    auto denominator = denominator1.getProductWith (denominator2);

    juce::dsp::IIR::Coefficients<SampleType> result;
    result.coefficients.clear();

    const auto inversion = one / denominator[0];

    for (int i = 0; i <= numerator.getOrder(); ++i)
        result.coefficients.add (numerator[i] * inversion);

    for (int i = 1; i <= denominator.getOrder(); ++i)
        result.coefficients.add (denominator[i] * inversion);

    return result;
}

template <typename SampleType>
void Oversampling2TimesPolyphaseIIR<SampleType>::reset()
{
    ParentType::reset();
    v1Up.clear();
    v1Down.clear();
    delayDown.fill (0);
}

namespace
{
// One cascade of first-order allpass sections: out = a x in + s; s = in - a x out.
template <typename SampleType>
inline SampleType runAllpassCascade (SampleType x, const SampleType* coefficients, SampleType* states, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const auto y = coefficients[k] * x + states[k];
        states[k] = x - coefficients[k] * y;
        x = y;
    }

    return x;
}

// Whether every value is +0 or -0, read from the bits (an integer OR that the compiler vectorises).
template <typename SampleType>
bool allZero (const SampleType* values, int count) noexcept
{
    using Bits = std::conditional_t<sizeof (SampleType) == 8, std::uint64_t, std::uint32_t>;
    static_assert (sizeof (Bits) == sizeof (SampleType));
    constexpr auto kMagnitude = std::numeric_limits<Bits>::max() >> 1;

    Bits any = 0;
    for (int i = 0; i < count; ++i)
    {
        Bits bits;
        std::memcpy (&bits, values + i, sizeof (bits));
        any |= bits & kMagnitude;
    }
    return any == 0;
}
} // namespace

template <typename SampleType>
void Oversampling2TimesPolyphaseIIR<SampleType>::processSamplesUp (const juce::AudioBuffer<SampleType>& input)
{
    const auto numSamples = this->getNumSamplesUp (input);
    const auto channels = juce::jmin (input.getNumChannels(), this->buffer.getNumChannels(), v1Up.getNumChannels());
    const auto* coefficients = coefficientsUp.getRawDataPointer();
    const auto numDelayed = coefficientsUp.size() - numDirectUp;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* in = input.getReadPointer (ch);
        auto* out = this->buffer.getWritePointer (ch);
        auto* states = v1Up.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = in[i];
            out[i << 1] = runAllpassCascade (x, coefficients, states, numDirectUp);
            out[(i << 1) + 1] = runAllpassCascade (x, coefficients + numDirectUp, states + numDirectUp, numDelayed);
        }
    }

    flushSmallStates (v1Up);
}

template <typename SampleType>
void Oversampling2TimesPolyphaseIIR<SampleType>::processSamplesDown (juce::AudioBuffer<SampleType>& output)
{
    const auto numSamples = this->getNumSamplesDown (output);
    const auto channels = juce::jmin (output.getNumChannels(), this->buffer.getNumChannels(), v1Down.getNumChannels());
    const auto* coefficients = coefficientsDown.getRawDataPointer();
    const auto numDelayed = coefficientsDown.size() - numDirectDown;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* in = this->buffer.getReadPointer (ch);
        auto* out = output.getWritePointer (ch);
        auto* states = v1Down.getWritePointer (ch);
        auto delayed = delayDown.getUnchecked (ch);

        // Silence into settled filters (their states flushed to 0) is silence out, states unchanged.
        if (delayed == 0 && allZero (states, coefficientsDown.size()) && allZero (in, numSamples * 2))
        {
            juce::FloatVectorOperations::clear (out, numSamples);
            continue;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            const auto direct = runAllpassCascade (in[i << 1], coefficients, states, numDirectDown);
            const auto nextDelayed = runAllpassCascade (in[(i << 1) + 1], coefficients + numDirectDown,
                                                        states + numDirectDown, numDelayed);
            out[i] = (delayed + direct) * (SampleType) 0.5;
            delayed = nextDelayed;
        }

        delayDown.setUnchecked (ch, delayed);
    }

    flushSmallStates (v1Down);
}

template <typename SampleType>
void Oversampling2TimesPolyphaseIIR<SampleType>::flushSmallStates (juce::AudioBuffer<SampleType>& states) noexcept
{
    for (int ch = 0; ch < states.getNumChannels(); ++ch)
    {
        auto* s = states.getWritePointer (ch);

        for (int k = 0; k < states.getNumSamples(); ++k)
            if (std::abs (s[k]) <= (SampleType) kStateFlushThreshold)
                s[k] = 0;
    }
}

template class Oversampling2TimesPolyphaseIIR<float>;
} // namespace zyo
