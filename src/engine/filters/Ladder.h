#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "common/ParameterIds.h"
#include "dsp/Envelope.h"
#include "dsp/filters/LadderChannel.h"
#include "dsp/filters/LadderPack.h"
#include "engine/filters/HandOverFilter.h"

#include <array>
#include <vector>

namespace zyo
{
class ModulationTarget;

// Non-linear four-stage ladder low-pass with drive, compensated feedback, a DC blocker and its own
// contour envelope sweeping the cutoff.
class Ladder : public HandOverFilter
{
    // The modulation destinations, which are also the parameters its listener takes.
    enum Destination
    {
        freqDest,
        resDest,
        driveDest,
        keyTrackDest,
        contourAmountDest,
        contourAttackDest,
        contourDecayDest,
        contourSustainDest,
        numDestinations
    };

public:
    // The parameters its listener takes, in Destination order.
    static constexpr std::array<const char*, numDestinations> kListenedParameters {
        ids::LADDER_FREQ,    ids::LADDER_RES,          ids::LADDER_DRIVE,       ids::LADDER_KEYTRACK,
        ids::CONTOUR_AMOUNT, ids::CONTOUR_ADSR_ATTACK, ids::CONTOUR_ADSR_DECAY, ids::CONTOUR_ADSR_SUSTAIN
    };

    static constexpr float kMinCutoff = 40.0f;
    static constexpr float kMaxCutoff = 16000.0f;
    static constexpr float kMaxModulatedCutoff = 35000.0f;
    static constexpr float kContourRangeHz = 20000.0f;
    static constexpr float kMaxDrive = 10.0f;
    static constexpr float kMaxKeyTrack = 2.0f;

    Ladder();
    ~Ladder() override;

    void updateModulationIndices() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setCutoff (float cutoffHz) override;
    void setResonance (float newResonance) override;
    void setDrive (float newDrive) override;
    void noteOn (int newNote, float velocity, float bend) override;
    void noteOff (float velocity, bool allowTailOff) override;
    void setPitchBend (float semitones) override;
    void setNotePitch (float fractionalNote) override;
    void setKeyTrack (float amount) override;
    juce::String getName() const override { return "Ladder Filter"; }
    bool hasResonance() const override { return true; }

    // The packed way through a block: for a plain stereo block, works out the block's controls and
    // fills `voice`, so that LadderPack steps the channels together with other voices' (true);
    // any other block is processed here as process() would (false).
    bool prepareForPack (const juce::dsp::ProcessContextReplacing<float>& context, LadderPack::Voice& voice);

    // For tests and displays: the cutoff the coefficients were last computed for, and the smoothed target.
    float getLastAppliedCutoff() const noexcept { return lastAppliedCutoff; }
    float getCutoffTarget() const noexcept { return cutoffSmoothed.getTargetValue(); }
    int getNumChannels() const noexcept { return numChannels; }
    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

private:
    void applyParameter (int index, float newValue) override;
    void updateCutoffTarget();
    void computeCoefficients (float cutoffHz);
    void renderControls (int numSamples);
    // Takes up the parameter targets; a bypassed or empty block only moves the ramps and the
    // contour on (false). numSamples and numChannelsToProcess are what the block then runs on.
    bool beginBlock (const juce::dsp::ProcessContextReplacing<float>& context, int& numSamples, size_t& numChannelsToProcess);

    // One block's worth of fixed inputs of the control path, and one sample of its outputs.
    struct Controls
    {
        float drive, tune, feedback;
    };
    struct ControlPass;
    ControlPass beginControls();
    inline Controls nextControls (const ControlPass& pass, int sampleIndex);
    // True when every ramp has settled, the contour holds still and each routed per-sample
    // destination has its block of sums: a control step then changes only with those sums.
    bool controlsSettled (const ControlPass& pass) const noexcept;
    bool sumsMoved (const ControlPass& pass, int sampleIndex) const noexcept;
    void applyParameterTargets();

    Envelope<float, double> contour { false };
    float contourAttack = 0.2f, contourDecay = 0.5f, contourSustain = 0.0f;
    // The ramps move to these at block start.
    float resonanceTarget = 0.05f, driveTarget = 1.0f, contourAmountTarget = 0.0f;
    juce::SmoothedValue<float> contourAmount { 0.0f };
    float cutoff = 10000.0f;
    float keyTrack = 0.0f;
    float lastCutoff = -1.0f, lastKeyTrack = -1.0f;
    float lastAppliedCutoff = kNoCutoff;
    juce::SmoothedValue<float> cutoffSmoothed { 10000.0f };
    float tune = 0.0f;
    juce::SmoothedValue<float> resonance { 0.05f };
    float resonance4 = 0.0f;
    juce::SmoothedValue<float> drive { 1.0f };
    float sampleRate = 44800.0f;
    float amplitudeCorrection = 0.0f;
    LadderParams<float>::Ptr params;
    juce::OwnedArray<LadderChannel> channels; // one per prepared channel, all on params
    int noteOffset = 0;

    int destinations[numDestinations] { -1, -1, -1, -1, -1, -1, -1, -1 };

    // Destinations read every sample; their modulation sums are formed per block on the packed path.
    static constexpr int kNumPerSampleDestinations = contourAmountDest + 1;
    std::array<std::vector<float>, kNumPerSampleDestinations> modulationSums;

    struct ControlPass
    {
        bool routed[numDestinations] {};
        const ModulationTarget* targets[kNumPerSampleDestinations] {};
        float baseKeyTrack = 0.0f, pitchOffset = 0.0f, maxCutoff = 0.0f;
    };

    float appliedContourAttack = -1.0f, appliedContourDecay = -1.0f;
    int numChannels = 0;
    int maximumBlockSize = 0;

    static constexpr float kNoCutoff = -5462.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ladder)
};
} // namespace zyo
