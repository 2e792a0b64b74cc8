#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace zyo
{
// Brings a block rendered at 2^n times the host rate down to the host rate
// through a chain of 2x stages. The synth renders straight into the last
// stage's buffer, so nothing is ever brought up through the chain here.
template <typename SampleType>
class AudioBufferOverSamplerSampler
{
public:
    // One 2x (or 1x) step of the chain. Stage 0 sits next to the host rate.
    class OversamplingStage
    {
    public:
        OversamplingStage (size_t numChannelsToUse, size_t factorToUse)
            : numChannels (numChannelsToUse), factor (factorToUse) {}

        virtual ~OversamplingStage() = default;

        // Delay near DC of the up and the down filter together, in samples of the stage's raised rate.
        virtual SampleType getLatencyInSamples() const = 0;
        // Delay near DC of the reduction alone, in samples of the stage's raised rate.
        virtual SampleType getReductionLatencyInSamples() const { return getLatencyInSamples(); }

        // Sizes the buffer for maxSamplesBeforeOversampling x factor samples.
        virtual void initProcessing (size_t maxSamplesBeforeOversampling);
        virtual void reset();

        // input.getNumSamples() samples in, factor times as many into buffer.
        virtual void processSamplesUp (const juce::AudioBuffer<SampleType>& input) = 0;

        // Reduces buffer into output.getNumSamples() samples of output.
        virtual void processSamplesDown (juce::AudioBuffer<SampleType>& output) = 0;

        juce::AudioBuffer<SampleType> buffer;
        size_t numChannels;
        size_t factor;

    protected:
        // Samples that fit both the output and this stage's buffer.
        int getNumSamplesDown (const juce::AudioBuffer<SampleType>& output) const noexcept;
        int getNumSamplesUp (const juce::AudioBuffer<SampleType>& input) const noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingStage)
    };

    explicit AudioBufferOverSamplerSampler (size_t numChannelsToUse = 2);
    ~AudioBufferOverSamplerSampler();

    // Appends a stage behind the last one and multiplies the factor by its own.
    void addStage (std::unique_ptr<OversamplingStage> stage);

    // Appends a 2x half-band stage with the given designs (normalised
    // transition width, stop band in dB, for the up and the down filter).
    void addOversamplingStage (SampleType upTransitionWidth, SampleType upStopbandDb,
                               SampleType downTransitionWidth, SampleType downStopbandDb);

    // Deletes every stage and frees its buffers; the factor returns to 1.
    void clearOversamplingStages();

    // Message/prepare thread. Sizes every stage buffer, then resets.
    void initProcessing (size_t maxSamplesBeforeOversampling);

    // Clears every stage's buffer and filter states; nothing before initProcessing.
    void reset() noexcept;

    // Delay of the chain up and down again, in host-rate samples (fractional).
    SampleType getLatencyInSamples() const noexcept;
    // Delay of the reduction alone, in host-rate samples: what a signal rendered straight into the
    // raised-rate buffer takes to reach the host.
    SampleType getReductionLatencyInSamples() const noexcept;

    // Audio thread. With the last stage's buffer holding output.getNumSamples() x factor
    // samples, writes output.getNumSamples() samples into output. Does nothing
    // until initProcessing has run. Samples beyond the prepared maximum are left alone.
    void processSamplesDown (juce::AudioBuffer<SampleType>& output) noexcept;

    // The buffer the synth renders into at the raised rate (the last stage's).
    juce::AudioBuffer<SampleType>* getOversampledBuffer() noexcept;

    size_t getFactor() const noexcept           { return factor; }
    size_t getNumChannels() const noexcept      { return numChannels; }
    int getNumStages() const noexcept           { return stages.size(); }
    OversamplingStage* getStage (int index) const noexcept { return stages[index]; }
    bool isReadyForProcessing() const noexcept  { return isReady; }

    // Design of stage k of an n-stage chain: widths 0.10 (up) and 0.12 (down),
    // halved for stage 0; stop bands -90 + 10k dB (up) and -75 + 10k dB (down).
    struct StageDesign
    {
        SampleType upTransitionWidth, upStopbandDb, downTransitionWidth, downStopbandDb;
    };
    static StageDesign getStageDesign (int stageIndex) noexcept;

    // A chain of numStages half-band stages designed as above.
    static std::unique_ptr<AudioBufferOverSamplerSampler> createHalfBandChain (int numStages,
                                                                               size_t numChannelsToUse = 2);

    // The number of 2x stages for a requested exponent: lowered until
    // hostRate x 2^n stays within rateLimit; 0 when even 2x exceeds it.
    static int chooseExponent (int requestedExponent, float hostRate, float rateLimit) noexcept;

private:
    size_t factor = 1;
    size_t numChannels;
    juce::OwnedArray<OversamplingStage> stages;
    bool isReady = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioBufferOverSamplerSampler)
};
} // namespace zyo
