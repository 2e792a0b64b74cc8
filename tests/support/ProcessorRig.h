#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/editing/ModulationSystem.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"


namespace zyo::test
{
// The processor rig that the tests and the benchmarks share: parameter set-up, held chords and
// the oversampling settings a processor is built with. No test framework here.

inline void setParameter (ZYOAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Every parameter back at its layout default and no modulation connection: the
// patch a test starts from, instead of the embedded preset a processor loads.
inline void startFromLayoutDefaults (ZYOAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    // No audio runs here: the voice switches apply now instead of at the next block.
    processor.synth.applyPendingVoiceSwitches();

    if (auto* system = processor.modulationSystem.get())
        for (int v = 0; v < system->getNumVoiceContexts(); ++v)
            if (auto* context = system->getVoiceContext (v))
                if (auto* matrix = context->getMatrix())
                    matrix->clearAllConnections();
}

// Eight enabled voices whose amplifier opens with the envelope only (offset closed, full sustain).
inline void configureEightVoiceEnvelopePatch (ZYOAudioProcessor& processor)
{
    for (int d = 0; d < 8; ++d)
        setParameter (processor, "VOICES_ENABLED_NUM_" + juce::String (d), 1.0f);
    setParameter (processor, "VCA_AMOUNT", 0.0f);
    setParameter (processor, "ADSR_AMOUNT", 1.0f);
    setParameter (processor, "ADSR_ATTACK", 0.005f);
    setParameter (processor, "ADSR_SUSTAIN", 1.0f);
    setParameter (processor, "OUT_DRIVE", 0.0f);
}

inline juce::MidiBuffer chordOfEight (int channel = 1)
{
    juce::MidiBuffer midi;
    for (int n = 0; n < 8; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (channel, 48 + 3 * n, (juce::uint8) 100), n);
    return midi;
}

// Sets the oversampling settings for the processors built while it lives, then puts the old ones back.
struct ScopedOversamplingSettings
{
    explicit ScopedOversamplingSettings (int exponent, int rateLimit = ConfigFile::Defaults::generalOversamplingSampleRateLimit)
        : config (ZYOSingleton::getInstance()->config),
          previousExponent (config.generalOversamplingFactor),
          previousLimit (config.generalOversamplingSampleRateLimit)
    {
        config.generalOversamplingFactor = exponent;
        config.generalOversamplingSampleRateLimit = rateLimit;
    }

    ~ScopedOversamplingSettings()
    {
        config.generalOversamplingFactor = previousExponent;
        config.generalOversamplingSampleRateLimit = previousLimit;
    }

    ConfigFile& config;
    int previousExponent, previousLimit;
};

// OSC_TYPE_ offers ZYO and VPS and FILTER_TYPE Ladder, Xpander and West Coast; the noise oscillator and
// the Polyvoks filter are selected on the voices themselves, as the parameter would.
inline void selectSoundModules (ZYOAudioProcessor& processor, int oscillatorType, int filterType)
{
    if (oscillatorType < 2)
        setParameter (processor, "OSC_TYPE_", (float) oscillatorType);
    if (filterType < 3)
        setParameter (processor, "FILTER_TYPE", (float) filterType);

    for (int d = 0; d < processor.synth.getNumVoices(); ++d)
    {
        auto* voice = processor.synth.getVoice (d);
        if (oscillatorType >= 2)
            voice->parameterChanged ("OSC_TYPE_", (float) oscillatorType);
        if (filterType >= 3)
            voice->parameterChanged ("FILTER_TYPE", (float) filterType);
    }
}
} // namespace zyo::test
