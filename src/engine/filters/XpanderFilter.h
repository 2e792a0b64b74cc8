#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/filters/XpanderChannel.h"
#include "common/ParameterIds.h"
#include "engine/filters/PairedChannelFilter.h"

#include <array>
#include <atomic>

namespace zyo
{
// Four-pole zero-delay cascade whose output mixes the input and the four
// stage outputs by the weights of a mode from the process-wide mode table.
// The two channels take separate cutoff and resonance offsets.
class XpanderFilter : public PairedChannelFilter<XpanderChannel, XpanderParams<float>>
{
public:
    // The parameters its listener takes: the modulation destinations (in Destination order), then
    // the mode.
    static constexpr std::array<const char*, 9> kListenedParameters {
        ids::XPANDER_FREQ,
        ids::XPANDER_RES,
        ids::XPANDER_DRIVE,
        ids::XPANDER_KEYTRACK,
        ids::XPANDER_FREQ_L_OFFSET,
        ids::XPANDER_FREQ_R_OFFSET,
        ids::XPANDER_RES_L_OFFSET,
        ids::XPANDER_RES_R_OFFSET,
        ids::XPANDER_MODE
    };

    static constexpr float kMinCutoff = 20.0f;
    static constexpr float kMaxCutoff = 20000.0f;
    // Below Nyquist, so the stage coefficient tan(pi f / rate) stays positive and finite.
    static constexpr float kMaxCutoffToRate = 0.49f;
    static constexpr float kMinDrive = 1.0f;
    static constexpr float kMaxDrive = 10.0f;
    static constexpr float kMaxFeedback = 4.0f;
    static constexpr int kCentreNote = 60;

    // Reads the process-wide mode table of ZYOSingleton.
    XpanderFilter();
    // modeTable: read, never changed; must outlive the filter. Null or empty: the built-in modes.
    explicit XpanderFilter (const juce::Array<XpanderFilterMode>* modeTable);
    ~XpanderFilter() override;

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
    juce::String getName() const override { return "Xpander Filter"; }
    bool hasResonance() const override { return false; }

    // Clamped to the table; the stage memories are kept.
    void setMode (int index);
    int getMode() const noexcept                { return modeIndex.load (std::memory_order_relaxed); }
    const juce::Array<XpanderFilterMode>* getModeTable() const noexcept { return modes; }

    float getCutoffTarget() const noexcept      { return cutoffSmoothed.getTargetValue(); }
    const XpanderParams<float>& getParams() const noexcept { return *params; }

private:
    void applyParameter (int index, float newValue) override;
    void updateCutoffTarget();
    void renderControls (int startSample, int numSamples);

    const juce::Array<XpanderFilterMode>* modes;
    juce::SmoothedValue<float> cutoffSmoothed { 1000.0f };
    juce::SmoothedValue<float> resonance { 0.1f };
    juce::SmoothedValue<float> drive { 1.0f };
    float sampleRate = 44100.0f;
    float cutoff = 1000.0f;
    float keyTrack = 0.0f;
    std::atomic<int> modeIndex { 0 };
    float freqOffsetL = 0.0f, freqOffsetR = 0.0f;
    float resOffsetL = 0.0f, resOffsetR = 0.0f;

    // The first entries of kListenedParameters.
    enum Destination
    {
        freqDest,
        resDest,
        driveDest,
        keyTrackDest,
        freqOffsetLDest,
        freqOffsetRDest,
        resOffsetLDest,
        resOffsetRDest,
        numDestinations
    };
    static constexpr int kModeParameter = numDestinations;
    int destinations[numDestinations] { -1, -1, -1, -1, -1, -1, -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XpanderFilter)
};
} // namespace zyo
