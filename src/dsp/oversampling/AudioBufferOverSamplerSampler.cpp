/*
 * Reduces a block rendered at a raised rate to the host rate through a chain of owned stages. The
 * last stage's buffer is the input; each stage k writes its result into the buffer of stage k - 1,
 * and stage 0 writes into the caller's output. Stages are added first, then initProcessing sizes
 * their buffers, and then each block is rendered and reduced. Adding or clearing stages drops the
 * ready flag, which turns reset and processSamplesDown into no-ops until the chain is prepared
 * again.
 */
#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"

#include "dsp/oversampling/Oversampling2TimesPolyphaseIIR.h"

#include <cmath>

namespace zyo
{
template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::OversamplingStage::initProcessing (size_t maxSamplesBeforeOversampling)
{
    // Old contents are not kept and new memory is not cleared, so the chain resets right after
    // sizing. An allocation that is already large enough is reused.
    buffer.setSize ((int) numChannels, (int) (maxSamplesBeforeOversampling * factor), false, false, true);
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::OversamplingStage::reset()
{
    buffer.clear();
}

template <typename SampleType>
int AudioBufferOverSamplerSampler<SampleType>::OversamplingStage::getNumSamplesDown (
    const juce::AudioBuffer<SampleType>& output) const noexcept
{
    // The buffer length is divided by the factor to compare at the lower rate: a 2x buffer of 512
    // samples yields at most 256, even if 300 are asked for.
    return juce::jmin (output.getNumSamples(), buffer.getNumSamples() / (int) factor);
}

template <typename SampleType>
int AudioBufferOverSamplerSampler<SampleType>::OversamplingStage::getNumSamplesUp (
    const juce::AudioBuffer<SampleType>& input) const noexcept
{
    return juce::jmin (input.getNumSamples(), buffer.getNumSamples() / (int) factor);
}

//==============================================================================
template <typename SampleType>
AudioBufferOverSamplerSampler<SampleType>::AudioBufferOverSamplerSampler (size_t numChannelsToUse)
    : numChannels (numChannelsToUse)
{
}

template <typename SampleType>
AudioBufferOverSamplerSampler<SampleType>::~AudioBufferOverSamplerSampler()
{
    clearOversamplingStages();
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::addStage (std::unique_ptr<OversamplingStage> stage)
{
    if (stage == nullptr)
        return;

    // The factor is read before release() empties the pointer; from the next line on the array
    // owns the stage.
    factor *= stage->factor;
    stages.add (stage.release());
    // The new stage's buffer has no size yet, so processing stays off until initProcessing runs.
    isReady = false;
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::addOversamplingStage (SampleType upTransitionWidth,
                                                                      SampleType upStopbandDb,
                                                                      SampleType downTransitionWidth,
                                                                      SampleType downStopbandDb)
{
    addStage (std::make_unique<Oversampling2TimesPolyphaseIIR<SampleType>> (numChannels,
                                                                            upTransitionWidth, upStopbandDb,
                                                                            downTransitionWidth, downStopbandDb));
}

// Pointers obtained earlier from getOversampledBuffer or getStage are dangling after this.
template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::clearOversamplingStages()
{
    stages.clear();
    factor = 1;
    isReady = false;
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::initProcessing (size_t maxSamplesBeforeOversampling)
{
    auto samples = maxSamplesBeforeOversampling;

    // Each stage is sized for the rate at its own lower side: with 256 host samples and two 2x
    // stages, stage 0 gets 256 (buffer 512) and stage 1 gets 512 (buffer 1024).
    for (auto* stage : stages)
    {
        stage->initProcessing (samples);
        samples *= stage->factor;
    }

    // The flag must be set before reset(), which returns at once while the chain is not ready.
    isReady = true;
    reset();
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::reset() noexcept
{
    if (! isReady)
        return;

    for (auto* stage : stages)
        stage->reset();
}

namespace
{
// Stage delays are in samples of each stage's raised rate: the running product of the factors brings
// them to the host rate.
template <typename SampleType, typename Stages, typename DelayOf>
SampleType hostRateDelay (const Stages& stages, DelayOf delayOf) noexcept
{
    SampleType order = 1, sum = 0;

    for (auto* stage : stages)
    {
        // The product includes the stage's own factor before dividing, as its delay is counted at
        // its raised rate. Two 2x stages with a delay of 4 samples each give 4/2 + 4/4 = 3 host
        // samples; an empty chain gives 0.
        order *= (SampleType) stage->factor;
        sum += delayOf (*stage) / order;
    }

    return sum;
}
} // namespace

template <typename SampleType>
SampleType AudioBufferOverSamplerSampler<SampleType>::getLatencyInSamples() const noexcept
{
    return hostRateDelay<SampleType> (stages, [] (const OversamplingStage& s) { return s.getLatencyInSamples(); });
}

template <typename SampleType>
SampleType AudioBufferOverSamplerSampler<SampleType>::getReductionLatencyInSamples() const noexcept
{
    return hostRateDelay<SampleType> (stages, [] (const OversamplingStage& s) { return s.getReductionLatencyInSamples(); });
}

template <typename SampleType>
void AudioBufferOverSamplerSampler<SampleType>::processSamplesDown (juce::AudioBuffer<SampleType>& output) noexcept
{
    if (! isReady || stages.isEmpty())
        return;

    // Never read past what the stages were prepared for.
    const auto* first = stages.getFirst();
    const auto hostSamples = juce::jmin (output.getNumSamples(), first->buffer.getNumSamples() / (int) first->factor);

    // Samples at the raised rate of stage k - 1, which stage k writes.
    auto count = hostSamples;
    // The last stage's factor is left out because its output, not its input, is counted. Three 2x
    // stages and 64 host samples give 64 x 2 x 2 = 256, the part of stage 1's buffer that stage 2
    // writes.
    for (int k = 0; k < stages.size() - 1; ++k)
        count *= (int) stages.getUnchecked (k)->factor;

    for (int k = stages.size() - 1; k >= 1; --k)
    {
        auto& target = stages.getUnchecked (k - 1)->buffer;
        // Refers to the first count samples of the target; no allocation for few channels.
        juce::AudioBuffer<SampleType> view (target.getArrayOfWritePointers(), target.getNumChannels(), count);
        // The view's length tells the stage how much to reduce, so a block shorter than the
        // prepared maximum leaves the rest of the target alone.
        stages.getUnchecked (k)->processSamplesDown (view);
        count /= (int) stages.getUnchecked (k - 1)->factor;
    }

    juce::AudioBuffer<SampleType> hostView (output.getArrayOfWritePointers(), output.getNumChannels(), hostSamples);
    stages.getFirst()->processSamplesDown (hostView);
}

// Null for an empty chain. The buffer's length is the prepared maximum times the factor, not that
// of the current block.
template <typename SampleType>
juce::AudioBuffer<SampleType>* AudioBufferOverSamplerSampler<SampleType>::getOversampledBuffer() noexcept
{
    return stages.isEmpty() ? nullptr : &stages.getLast()->buffer;
}

// Stage 0 has the narrowest transition, since next to the host rate the unwanted bands lie closest
// to the audio; later stages have more room and get by with less. Stage 0 yields 0.05 and -90 dB
// up, 0.06 and -75 dB down; stage 2 yields 0.10 and -70 dB up, 0.12 and -55 dB down.
template <typename SampleType>
typename AudioBufferOverSamplerSampler<SampleType>::StageDesign
    AudioBufferOverSamplerSampler<SampleType>::getStageDesign (int stageIndex) noexcept
{
    constexpr SampleType kUpWidth = (SampleType) 0.10, kDownWidth = (SampleType) 0.12;
    constexpr SampleType kUpStopbandDb = -90, kDownStopbandDb = -75, kStopbandStepDb = 10;

    const auto widthScale = stageIndex == 0 ? (SampleType) 0.5 : (SampleType) 1;
    const auto step = kStopbandStepDb * (SampleType) stageIndex;

    return { kUpWidth * widthScale, kUpStopbandDb + step, kDownWidth * widthScale, kDownStopbandDb + step };
}

template <typename SampleType>
std::unique_ptr<AudioBufferOverSamplerSampler<SampleType>>
    AudioBufferOverSamplerSampler<SampleType>::createHalfBandChain (int numStages, size_t numChannelsToUse)
{
    // The chain is returned unprepared, so the caller still has to run initProcessing.
    auto chain = std::make_unique<AudioBufferOverSamplerSampler> (numChannelsToUse);

    for (int k = 0; k < numStages; ++k)
    {
        const auto design = getStageDesign (k);
        chain->addOversamplingStage (design.upTransitionWidth, design.upStopbandDb,
                                     design.downTransitionWidth, design.downStopbandDb);
    }

    return chain;
}

// Requesting 3 at 48000 Hz with a limit of 200000 tries 384000, then 192000, which fits, and
// returns 2. Requests of 0 or less return 0.
template <typename SampleType>
int AudioBufferOverSamplerSampler<SampleType>::chooseExponent (int requestedExponent, float hostRate, float rateLimit) noexcept
{
    auto n = requestedExponent;
    if (n <= 0)
        return 0;

    auto factorFor = [] (int exponent) { return (float) (int) std::pow (2.0, (double) exponent); };

    // A product equal to the limit is accepted.
    while (hostRate * factorFor (n) > rateLimit)
    {
        if (n > 1)
            --n;
        else
            return 0;
    }

    return n;
}

// The member bodies live here and not in the header, so another sample type needs its own
// instantiation line.
template class AudioBufferOverSamplerSampler<float>;
} // namespace zyo
