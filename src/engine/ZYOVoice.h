#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/amp/VoiceGain.h"
#include "engine/amp/ZYOVCA.h"
#include "engine/filters/Ladder.h"
#include "engine/filters/PolyvoksFilter.h"
#include "engine/filters/WestCoastFilter.h"
#include "engine/filters/XpanderFilter.h"
#include "engine/oscillators/NoiseOsc.h"
#include "engine/oscillators/VPSOsc.h"
#include "engine/oscillators/ZYOsc.h"
#include "modulation/ModulatableModule.h"

#include <array>
#include <atomic>

namespace zyo
{
class DisplayData;
class RandomSource;
class VoiceModulationContext;
class MPEModulator;
class LFOModulator;
class PerlimModulator;
class DualSlopeModulator;

// One of the synth's eight voices: owns every sound module, switches the current oscillator and filter,
// turns note data into a fractional pitch with glide and octave switch, and renders its sub-blocks into
// a scratch block that it adds to the output.
class ZYOVoice : public juce::MPESynthesiserVoice,
                 public juce::AudioProcessorValueTreeState::Listener,
                 public ModulatableModule
{
public:
    // Oscillator and filter slots keep the numbering of OSC_TYPE_ and FILTER_TYPE.
    static constexpr int kNumOscillatorTypes = 3;
    static constexpr int kNumFilterTypes = 4;
    static constexpr float kMaxGlideSeconds = 2.0f;
    static constexpr int kMaxOctave = 2;

    ZYOVoice (int index, juce::AudioProcessorValueTreeState* parameterTree, DisplayData* shared);
    ~ZYOVoice() override;

    //==============================================================================
    bool isActive() const override;
    void noteStarted() override;
    void noteStopped (bool allowTailOff) override;
    void notePressureChanged() override;
    void notePitchbendChanged() override;
    void noteTimbreChanged() override;
    void noteKeyStateChanged() override {}
    using juce::MPESynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void setCurrentSampleRate (double newRate) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    //==============================================================================
    // Message thread, no audio running: allocates the scratch block and prepares every module.
    void prepare (const juce::dsp::ProcessSpec& spec);
    bool isPrepared() const noexcept { return prepared; }

    // Binds the voice and its modules to their modulation context and resolves their destinations.
    void setModulationContext (VoiceModulationContext* voiceContext);
    VoiceModulationContext* getModulationContext() const noexcept { return modulationContext; }

    void setOscillatorType (int index);
    void setFilterType (int type);

    // Seeds this voice's oscillators and modulators from their streams of the processor's
    // random source. Audio stopped.
    void setRandomSeeds (const RandomSource& source);
    int getOscillatorType() const noexcept { return oscillatorType; }
    int getFilterType() const noexcept { return filterType; }
    OscBase* getCurrentOscillator() const noexcept { return currentOscillator; }
    FilterBase* getCurrentFilter() const noexcept { return currentFilter; }

    void updatePitch();
    void storeQuaternionParameters();

    //==============================================================================
    // The synth's way through a chunk of at most getChunkCapacity() samples, in three steps so that
    // the voices' oscillators and Ladders can run together: everything up to the oscillator, the
    // filter, and everything after it. beginChunk hands the ZYO oscillator's share to `rotation`,
    // or the VPS oscillator's to `phaseShaping`, when it takes the packed path, and says which
    // (the pack writes its samples where the voice's own step would have); filterChunk first
    // finishes a rotation, then hands the Ladder's channels to `packed` (and returns true) in the
    // same way. Given null, the voice does the step itself.
    enum class OscillatorShare
    {
        none,
        rotation,
        phaseShaping
    };
    bool canRender() const noexcept { return prepared && scratch.getNumSamples() > 0; }
    int getChunkCapacity() const noexcept { return (int) scratch.getNumSamples(); }
    OscillatorShare beginChunk (int numSamples, QuaternionPack::Voice* rotation = nullptr,
                                VPSPack::Voice* phaseShaping = nullptr);
    bool filterChunk (LadderPack::Voice* packed);
    void endChunk (juce::AudioBuffer<float>& output, int startSample);

    //==============================================================================
    // Used by the synth (audio thread, under its voice lock).
    void setCurrentNote (const juce::MPENote& note) noexcept { currentlyPlayingNote = note; }
    juce::MPENote& getNote() noexcept { return currentlyPlayingNote; }
    bool hasValidNote() const noexcept;
    bool isKeyOff() const noexcept { return currentlyPlayingNote.keyState == juce::MPENote::off; }
    void setMonitored (bool shouldBeMonitored);
    bool isMonitored() const;
    void publishAsMonitoredVoice();
    void applyClassicBend (float semitones);

    int getVoiceIndex() const noexcept { return voiceIndex; }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }
    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }
    bool isVcaSilent() const noexcept { return vcaSilent; }
    float getCurrentFrequency() const noexcept { return currentFrequency; }
    float getOctave() const noexcept { return octave; }
    float getBendSemitones() const noexcept { return bendSemitones; }

    ZYOsc& getZYOsc() noexcept { return zyoOsc; }
    VPSOsc& getVPSOsc() noexcept { return vpsOsc; }
    NoiseOsc& getNoiseOsc() noexcept { return noiseOsc; }
    Ladder& getLadder() noexcept { return ladder; }
    XpanderFilter& getXpander() noexcept { return xpander; }
    WestCoastFilter& getWestCoast() noexcept { return westCoast; }
    PolyvoksFilter& getPolyvoks() noexcept { return polyvoks; }
    ZYOVCA& getVCA() noexcept { return vca; }
    VoiceGain& getVoiceGain() noexcept { return voiceGain; }

    // Classic MIDI gestures the synth hands to every voice.
    void applyClassicPressure (float value);
    void applyClassicModWheel (float value);
    void applyPolyPressure (int noteNumber, int channel, float value);

    float classicPressure = 0.0f, classicModWheel = 0.0f, classicBend = 0.0f;

    // The voice's modulators: set by the processor's registration, owned by the voice's context.
    MPEModulator* mpeModulator = nullptr;
    LFOModulator* lfo1 = nullptr;
    LFOModulator* lfo2 = nullptr;
    PerlimModulator* perlim = nullptr;
    DualSlopeModulator* dualSlope = nullptr;
    juce::uint32 releaseStamp = 0;

private:
    void renderChunk (juce::AudioBuffer<float>& output, int startSample, int numSamples);
    // At a note start the note itself starts the new modules, so the selection does not start them again.
    void applyPendingSelections (bool startOnCurrentNote);
    void selectOscillator (int index);
    void selectFilter (int type, bool startOnCurrentNote = true);
    float computeOctave() const;
    float normalisedVelocity() const noexcept;
    // The MPE source's bend input: semitones over the active pitch-bend range, within -1..1.
    void setModulatorBend (float semitones, bool mpe);

    int voiceIndex;
    DisplayData* sharedData;

    ZYOsc zyoOsc;
    VPSOsc vpsOsc;
    NoiseOsc noiseOsc;
    std::array<OscBase*, kNumOscillatorTypes> oscillators { &zyoOsc, &vpsOsc, &noiseOsc };
    OscBase* currentOscillator = &zyoOsc;
    int oscillatorType = 0;

    Ladder ladder;
    XpanderFilter xpander;
    WestCoastFilter westCoast;
    PolyvoksFilter polyvoks;
    std::array<FilterBase*, kNumFilterTypes> filters { &ladder, &xpander, &westCoast, &polyvoks };
    FilterBase* currentFilter = &ladder;
    int filterType = 0;

    ZYOVCA vca;
    VoiceGain voiceGain;

    VoiceModulationContext* modulationContext = nullptr;
    bool prepared = false;
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
    juce::AudioProcessorValueTreeState* parameterTree;

    std::atomic<bool> enabled;
    std::atomic<bool> ladderEnabled { true }; // LADDER_ENABLED; switches the Ladder off only
    bool vcaSilent = false;
    bool chunkRendering = false;
    bool rotationPacked = false;
    int chunkLength = 0;

    std::atomic<int> requestedOscillatorType { -1 };
    std::atomic<int> requestedFilterType { -1 };

    float currentFrequency = 440.0f;
    std::atomic<float> portamentoTime { 0.0f };
    float glideTime = 0.0f;
    float bendSemitones = 0.0f;
    juce::SmoothedValue<float> glide { 0.0f };
    bool firstNote = true;
    int portamentoDestination = -1, octaveDestination = -1;
    std::atomic<int> octaveSwitch { 0 };
    float octave = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOVoice)
};
} // namespace zyo
