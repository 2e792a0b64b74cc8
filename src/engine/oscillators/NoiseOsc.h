/*
 * Declares a noise source whose sound depends only on its level: notes and pitch bend are ignored,
 * and process produces noise whenever it is called without bypass. The owner therefore decides
 * when it is heard.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/oscillators/OscBase.h"
#include "modulation/ModulatableModule.h"

#include <atomic>

namespace zyo
{
// Independent uniform white noise on both channels, scaled by one level.
class NoiseOsc : public OscBase, public juce::AudioProcessorValueTreeState::Listener, public ModulatableModule
{
public:
    NoiseOsc() = default;
    ~NoiseOsc() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override { sampleRate = (float) spec.sampleRate; }
    void noteOn (int, float, float) override {}
    // Restarts the noise generator. Audio stopped.
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }
    void noteOff (float, bool) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void setNote (int, float) override {}
    void setPitchBend (float) override {}

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

private:
    // Every rendered sample advances this state, so reseeding must not overlap process.
    juce::Random random;
    float sampleRate = 48000.0f;
    // Atomic so that parameterChanged can store it while process reads it; process loads it once
    // per block.
    std::atomic<float> level { 0.5f };
    // Stays at -1 until updateModulationIndices looks it up.
    int levelDestination = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseOsc)
};
} // namespace zyo
