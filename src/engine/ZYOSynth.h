#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/OutStage.h"
#include "engine/ZYOVoice.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace zyo
{
// The polyphonic MPE engine: eight voices, allocation and stealing, classic MIDI forwarding, sub-blocks
// cut at the MIDI events, and the output stage at the end of each block.
class ZYOSynth : public juce::MPESynthesiserBase, public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kMaxVoices = 8;

    enum StealingMode
    {
        oldest = 0,
        lowest = 1,
        highest = 2,
        oldestNotHighLow = 3,
        none = 4
    };

    struct VoiceState
    {
        int index = 0;
        bool enabled = false;
        bool active = false;
        bool releasing = false;
        juce::uint32 noteOnStamp = 0;
        juce::uint32 releaseStamp = 0;
        int noteNumber = -1;
    };

    explicit ZYOSynth (juce::MPEInstrument& instrumentToUse);
    ~ZYOSynth() override;

    //==============================================================================
    void noteAdded (juce::MPENote newNote) override;
    void notePressureChanged (juce::MPENote changedNote) override;
    void notePitchbendChanged (juce::MPENote changedNote) override;
    void noteTimbreChanged (juce::MPENote changedNote) override;
    void noteKeyStateChanged (juce::MPENote changedNote) override;
    void noteReleased (juce::MPENote finishedNote) override;
    void zoneLayoutChanged() override {}

    void setCurrentPlaybackSampleRate (double newRate) override;
    void handleMidiEvent (const juce::MidiMessage& message) override;

    virtual ZYOVoice* findFreeVoice (juce::MPENote note, bool stealIfNoneFree);
    virtual ZYOVoice* findVoiceToSteal (juce::MPENote note);
    virtual void turnOffAllVoices (bool allowTailOff);

    // Any thread (a host automates from its audio thread): only stores the value. A voice switch
    // reaches the voices at the start of the next block, on the audio thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Audio thread, or any thread while no audio runs: applies the voice switches stored since
    // the last call (the voice stops without tail, the monitoring moves).
    void applyPendingVoiceSwitches();

    //==============================================================================
    // Renders numSamples samples of the block (the voices add into it, so the caller clears it first),
    // then applies the output stage.
    void renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples);
    // The same over samples [startSample, startSample + numSamples); events outside are left alone.
    void renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int startSample,
                          int numSamples);

    // At construction, before any audio runs. The synth owns the voice from now on.
    void addVoice (ZYOVoice* voice);
    // Any thread, without a lock: the voices never change once built.
    ZYOVoice* getVoice (int index) const;
    int getNumVoices() const;
    juce::CriticalSection& getVoicesLock() noexcept { return voicesLock; }

    // MPE zone layout or classic legacy mode; turns all voices off when the mode changes.
    void setMpeMode (bool shouldUseMpe);
    bool isMpeMode() const noexcept { return mpeMode; }
    void applyMpeZoneLayout();

    // Fills and returns the snapshot of every voice, in voice order; the caller holds the voice lock.
    const std::vector<VoiceState>& collectVoiceStates();

    OutStage& getOutStage() noexcept { return outStage; }
    int getStealingMode() const noexcept { return stealingMode.load (std::memory_order_relaxed); }
    bool isShuffleOn() const noexcept { return shuffle.load (std::memory_order_relaxed); }

    // Restarts the voice shuffle's generator. Audio stopped.
    void setRandomSeed (juce::int64 seed) { shuffleRandom.setSeed (seed); }

protected:
    void renderNextSubBlock (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    void renderNextSubBlock (juce::AudioBuffer<double>& outputAudio, int startSample, int numSamples) override;

private:
    void setLegacyMode();
    void handOverMonitoring();
    // Per-note expression in MPE mode reaches every sounding voice on the note's channel.
    template <typename Function>
    void forEachVoiceOnChannel (int midiChannel, Function&& apply);

    OutStage outStage;
    juce::uint32 releaseCounter = 0;
    juce::uint32 noteOnCounter = 0;
    bool mpeMode = false;
    std::atomic<bool> shuffle { true };
    juce::Random shuffleRandom;
    std::atomic<int> stealingMode { 0 };
    juce::OwnedArray<ZYOVoice> voices;
    juce::CriticalSection voicesLock;
    std::vector<VoiceState> voiceStates;
    // The voice switches' IDs in voice order, and the switch values waiting for the audio thread.
    juce::StringArray voiceSwitchIds;
    std::array<std::atomic<float>, kMaxVoices> requestedVoiceSwitches {};
    std::atomic<std::uint32_t> pendingVoiceSwitches { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOSynth)
};
} // namespace zyo
