#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/Envelope.h"
#include "modulation/ModulatableModule.h"

#include <atomic>
#include <vector>

namespace zyo
{
// The voice amplifier: one gain per sample from a base level, the ADSR envelope, the envelope amount and
// the velocity. The base level sounds only for a note: it opens with the note and closes with the
// envelope's release, so an idle voice is silent. Parameter changes are handed to the audio thread and
// reach the envelope at the next sub-block.
class ZYOVCA : public juce::AudioProcessorValueTreeState::Listener, public ModulatableModule
{
public:
    enum Destination
    {
        amountDest,
        velAmountDest,
        adsrAmountDest,
        attackDest,
        decayDest,
        sustainDest,
        releaseDest,
        curvesDest,
        numDestinations
    };

    ZYOVCA();
    ~ZYOVCA() override;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    // Computes gains[0..n) for the next sub-block; true when any gain is above 0.
    bool computeGains (int numSamples);
    const float* getGains() const noexcept { return gains.data(); }
    int getNumGains() const noexcept { return (int) gains.size(); }

    void noteOn (float newVelocity);
    void noteOff();
    Envelope<float, double>& getEnvelope() noexcept { return envelope; }

private:
    void applyPendingParameters();
    bool anyDestinationModulated() const;
    bool computeFast (int numSamples);
    bool computeModulated (int numSamples);
    // Gives a modulated envelope value to the envelope when it moved by more than a millionth.
    void applyEnvelopeValue (int index, float value, void (Envelope<float, double>::*setter) (double));
    // The gate closes with the envelope's release time and curve.
    void setGateRelease (double seconds);
    void setGateCurve (double curve);
    float gainFor (float baseGain, float adsrAmount, float velAmount, float e, float g) noexcept;

    Envelope<float, double> envelope { true };
    // 0 without a note, opens within a few milliseconds at note start, falls with the release.
    Envelope<float, double> gate { true };
    float velocity = 0.0f;

    enum Value
    {
        amountValue,
        velAmountValue,
        adsrAmountValue,
        attackValue,
        decayValue,
        sustainValue,
        releaseValue,
        curvesValue,
        numValues
    };
    std::atomic<float> values[numValues] { { 1.0f }, { 0.0f }, { 0.0f }, { 0.2f }, { 0.5f }, { 0.0f }, { 0.5f }, { 0.8f } };
    std::atomic<bool> paramsDirty { false };

    std::vector<float> gains;
    int destinations[numDestinations] { -1, -1, -1, -1, -1, -1, -1, -1 };
    float applied[5] { 0.2f, 0.5f, 0.0f, 0.5f, 0.8f };
    std::vector<float> modulationBuffers[numDestinations];
    juce::SmoothedValue<float> gainSmoother { 1.0f }, envAmountSmoother { 0.0f }, velAmountSmoother { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOVCA)
};
} // namespace zyo
