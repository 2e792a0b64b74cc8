/*
 * Implements a 2x half-band stage as two cascades of first-order allpass sections that run at the
 * lower rate. Going down, even samples pass the direct cascade and odd samples the delayed one,
 * and each output averages the direct result with the delayed result of the sample pair before.
 * Going up, one input feeds both cascades and their outputs are interleaved. Section states and
 * one held sample per channel carry over between blocks. Small states are flushed to zero after a
 * processed block, which also lets the silence shortcut on the way down take effect.
 */
#include "dsp/oversampling/Oversampling2TimesPolyphaseIIR.h"

#include <immintrin.h>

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
    // The down design comes first because the total latency adds latencyDown. Both designs must
    // precede the setSize calls, which read the number of coefficients they appended.
    latencyDown = addDesign (downTransitionWidth, downStopbandDb, coefficientsDown, numDirectDown);
    latency = addDesign (upTransitionWidth, upStopbandDb, coefficientsUp, numDirectUp) + latencyDown;

    v1Up.setSize ((int) numChannelsToUse, coefficientsUp.size());
    v1Down.setSize ((int) numChannelsToUse, coefficientsDown.size());
    v1Up.clear();
    v1Down.clear();
    // One held output of the delayed cascade per channel, starting at zero.
    delayDown.insertMultiple (0, 0, (int) numChannelsToUse);
}

// Appends the direct sections and then the delayed ones to a single array, with numDirect as the
// split point: two direct and one delayed section are stored as direct 0, direct 1, delayed, with
// numDirect = 2. The states use the same layout. One number per section is enough for
// runAllpassCascade. Returns the design's delay in samples of the raised rate.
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
    // Phase delay is the negative phase divided by the angular frequency: a phase of about
    // -0.00314 at frequency 0.0001 gives 0.00314 / 0.000628, or 5 samples. The low probe frequency
    // keeps the phase from wrapping for delays below 5000 samples.
    return (SampleType) (-phase / (juce::MathConstants<double>::twoPi * kLatencyProbeFrequency));
}

// Builds the transfer function of the whole filter as the sum of both paths over a common
// denominator: N1/D1 + N2/D2 = (N1 D2 + N2 D1) / (D1 D2). The factor of one half used in
// processing is left out, as addDesign reads only the phase, which a positive constant does not
// change.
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

            // Sections are stored without their leading denominator coefficient of 1, so it is put
            // back here. A first-order section holds three values, a second-order one five.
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
    // The coefficients appended below have to start at index 0, so whatever the constructor put
    // there is removed.
    result.coefficients.clear();

    const auto inversion = one / denominator[0];

    for (int i = 0; i <= numerator.getOrder(); ++i)
        result.coefficients.add (numerator[i] * inversion);

    // Starts at 1 because the leading denominator coefficient is 1 after the scaling and is
    // implied by the storage format.
    for (int i = 1; i <= denominator.getOrder(); ++i)
        result.coefficients.add (denominator[i] * inversion);

    return result;
}

// The held samples must be cleared along with the states; otherwise the first output after a reset
// would still contain the old signal.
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
        // With coefficient 0.5 and state 0, an input of 1 gives y = 0.5 and state 1 - 0.25 = 0.75;
        // a following input of 0 gives y = 0.75 and state -0.375. The state needs the section's
        // input, so x is replaced only afterwards.
        const auto y = coefficients[k] * x + states[k];
        states[k] = x - coefficients[k] * y;
        x = y;
    }

    return x;
}

// Both channels of a stereo block at once, for designs whose direct cascade has as many sections
// as the delayed one or one more: one register holds the left and right direct and delayed
// cascades ([left direct, right direct, left delayed, right delayed]), every lane the products and
// sums of the one-channel loop in the same order, so the two agree to the bit. False (nothing
// done) for other designs.
bool downStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples,
                 const float* coefficients, int numDirect, int numDelayed, float* statesLeft, float* statesRight,
                 float& delayedLeft, float& delayedRight) noexcept
{
    constexpr int kMaxSections = 16;
    // Three direct and two delayed sections are accepted, two direct and three delayed are not.
    // The test comes before anything is written, because the caller then runs its own loop on the
    // same states.
    if (numDirect > kMaxSections || numDelayed > numDirect || numDirect > numDelayed + 1)
        return false;

    __m128 c[kMaxSections], s[kMaxSections];
    for (int k = 0; k < numDirect; ++k)
    {
        // An unmatched last direct section gets zeros in its delayed lanes, since index numDirect
        // + k would lie past the end of the coefficients.
        const bool shared = k < numDelayed;
        c[k] = _mm_setr_ps (coefficients[k], coefficients[k], shared ? coefficients[numDirect + k] : 0.0f,
                            shared ? coefficients[numDirect + k] : 0.0f);
        s[k] = _mm_setr_ps (statesLeft[k], statesRight[k], shared ? statesLeft[numDirect + k] : 0.0f,
                            shared ? statesRight[numDirect + k] : 0.0f);
    }
    // The direct cascade's last section, when the delayed one has none to match: its delayed lanes
    // pass their value on unchanged.
    const auto directOnly = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
    const auto half = _mm_set1_ps (0.5f);
    auto delayed = _mm_setr_ps (delayedLeft, delayedRight, 0.0f, 0.0f);

    // Each load takes exactly two neighbouring floats and needs no alignment, so the input must
    // hold 2 x numSamples values per channel.
    for (int i = 0; i < numSamples; ++i)
    {
        // [left even, right even, left odd, right odd]
        auto x = _mm_unpacklo_ps (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (inLeft + 2 * i))),
                                  _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (inRight + 2 * i))));
        for (int k = 0; k < numDelayed; ++k)
        {
            const auto y = _mm_add_ps (_mm_mul_ps (c[k], x), s[k]);
            s[k] = _mm_sub_ps (x, _mm_mul_ps (c[k], y));
            x = y;
        }
        if (numDirect > numDelayed)
        {
            const auto k = numDelayed;
            const auto y = _mm_add_ps (_mm_mul_ps (c[k], x), s[k]);
            s[k] = _mm_sub_ps (x, _mm_mul_ps (c[k], y));
            // Takes y in the two direct lanes and keeps x in the two delayed lanes, which have
            // already passed their last section.
            x = _mm_or_ps (_mm_and_ps (directOnly, y), _mm_andnot_ps (directOnly, x));
        }

        // Uses the delayed outputs of the previous pair, so it must come before they are replaced
        // below. Only the two low lanes matter: left and right.
        const auto out = _mm_mul_ps (_mm_add_ps (delayed, x), half);
        _mm_store_ss (outLeft + i, out);
        _mm_store_ss (outRight + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
        // Moves this pair's delayed outputs from the high lanes to the low ones, where the next
        // pair's direct outputs will be.
        delayed = _mm_movehl_ps (x, x);
    }

    for (int k = 0; k < numDirect; ++k)
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, s[k]);
        statesLeft[k] = lanes[0];
        statesRight[k] = lanes[1];
        // For the unmatched section the delayed lanes contain no real state, and writing them
        // would go past the end of the state arrays.
        if (k < numDelayed)
        {
            statesLeft[numDirect + k] = lanes[2];
            statesRight[numDirect + k] = lanes[3];
        }
    }
    delayedLeft = _mm_cvtss_f32 (delayed);
    delayedRight = _mm_cvtss_f32 (_mm_shuffle_ps (delayed, delayed, _MM_SHUFFLE (1, 1, 1, 1)));
    return true;
}

// Whether every value is +0 or -0, read from the bits (an integer OR that the compiler vectorises).
template <typename SampleType>
bool allZero (const SampleType* values, int count) noexcept
{
    using Bits = std::conditional_t<sizeof (SampleType) == 8, std::uint64_t, std::uint32_t>;
    static_assert (sizeof (Bits) == sizeof (SampleType));
    // Shifting the largest value right by one clears just the sign bit, so -0 counts as zero.
    // Denormals and NaNs keep some bits set and count as signal.
    constexpr auto kMagnitude = std::numeric_limits<Bits>::max() >> 1;

    Bits any = 0;
    for (int i = 0; i < count; ++i)
    {
        Bits bits;
        // Copying the bytes reads the bit pattern without breaking the aliasing rules.
        std::memcpy (&bits, values + i, sizeof (bits));
        any |= bits & kMagnitude;
    }
    return any == 0;
}
} // namespace

template <typename SampleType>
void Oversampling2TimesPolyphaseIIR<SampleType>::processSamplesUp (const juce::AudioBuffer<SampleType>& input)
{
    // Bounded by the prepared buffer, so a longer input is processed only as far as it fits.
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
            // No scaling is needed here: an allpass section passes a constant at gain 1, so a
            // steady input of 1 settles at 1 in the even and the odd outputs alike.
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

    // Silence into settled filters (their states flushed to 0) is silence out, states unchanged.
    bool silent[2] = { false, false };
    for (int ch = 0; ch < channels; ++ch)
    {
        // The cheap tests come first, and the whole buffer is scanned only when the filter is at
        // rest. A nonzero held sample still has to come out with the next output, so such a
        // channel is not settled.
        const auto settledSilence = delayDown.getUnchecked (ch) == 0 && allZero (v1Down.getReadPointer (ch), coefficientsDown.size())
                                    && allZero (this->buffer.getReadPointer (ch), numSamples * 2);
        // Only the first two channels are remembered. A silent channel beyond them also runs
        // through the loop below, where zero input and zero states produce zero again.
        if (ch < 2)
            silent[ch] = settledSilence;
        if (settledSilence)
            juce::FloatVectorOperations::clear (output.getWritePointer (ch), numSamples);
    }

    if constexpr (std::is_same_v<SampleType, float>)
    {
        // Both channels must carry signal; if just one does, the loop below handles it and leaves
        // the silent one alone. The held samples go in by reference so that downStereo can update
        // them for the next block.
        if (channels == 2 && ! silent[0] && ! silent[1]
            && downStereo (this->buffer.getReadPointer (0), this->buffer.getReadPointer (1), output.getWritePointer (0),
                           output.getWritePointer (1), numSamples, coefficients, numDirectDown, numDelayed,
                           v1Down.getWritePointer (0), v1Down.getWritePointer (1), delayDown.getReference (0), delayDown.getReference (1)))
        {
            flushSmallStates (v1Down);
            return;
        }
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        if (ch < 2 && silent[ch])
            continue;

        const auto* in = this->buffer.getReadPointer (ch);
        auto* out = output.getWritePointer (ch);
        auto* states = v1Down.getWritePointer (ch);
        auto delayed = delayDown.getUnchecked (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto direct = runAllpassCascade (in[i << 1], coefficients, states, numDirectDown);
            const auto nextDelayed = runAllpassCascade (in[(i << 1) + 1], coefficients + numDirectDown,
                                                        states + numDirectDown, numDelayed);
            // Averaging keeps the level: when both cascades settle at 1, the output is (1 + 1) x
            // 0.5 = 1. The held value is used before it is replaced, which supplies the one-sample
            // delay that addDesign left out of the coefficients.
            out[i] = (delayed + direct) * (SampleType) 0.5;
            delayed = nextDelayed;
        }

        // Carries the last odd result into the next block; without it each block boundary would
        // drop a sample of the delayed path.
        delayDown.setUnchecked (ch, delayed);
    }

    flushSmallStates (v1Down);
}

// Recursive states decay towards ever smaller numbers after the signal stops, and denormals can
// slow the arithmetic down. Setting them to exactly 0 avoids that and lets allZero recognise a
// settled filter. The threshold lies about 160 dB below full scale. Running once per block keeps
// the test out of the sample loops.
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

// Only float is built, the type for which processSamplesDown compiles in its stereo path; another
// type would use the one-channel loop throughout.
template class Oversampling2TimesPolyphaseIIR<float>;
} // namespace zyo
