#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/RandomSource.h"
#include "engine/ZYOSynth.h"
#include "processor/ParameterChangeHub.h"
#include "processor/SharedDataObject.h"

#include <memory>

namespace zyo
{
class PresetManager;
class TempoSyncManager;
class ModulationSystem;
class ThreadSafeLogger;
class VoiceModulationContext;

template <typename SampleType>
class AudioBufferOverSamplerSampler;

// The audio processor that the standalone and the VST3 wrappers create.
class ZYOAudioProcessor : public juce::AudioProcessor
{
public:
    ZYOAudioProcessor();
    ~ZYOAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "ZYO"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override;
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The three services the preset manager calls back into.
    juce::ValueTree saveModulationState() const;
    void loadModulationState (const juce::ValueTree& routing);
    bool isParameterLocked (const juce::String& parameterID) const;

    // One quaternion component of a saved "QUAT" element; 0 when missing or not finite.
    static float readQuaternionValue (const juce::ValueTree& quat, const juce::String& id);

    // Loads the text of the preset the program carries (the default sound); it has no file of its own.
    void loadBuiltInPreset (const juce::String& text);

    // Locks every parameter named by a property of locks; never unlocks.
    void applyLocks (const juce::ValueTree& locks);

    // Reseeds every random generator of the engine (voice shuffle, oscillators, modulators) from
    // one seed, so a render repeats exactly. Message thread, while no audio runs.
    void setRandomSeed (juce::int64 seed);
    juce::int64 getRandomSeed() const noexcept { return randomSource.getSeed(); }

    juce::MPEInstrument mpeInstrument;
    juce::UndoManager undoManager;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<TempoSyncManager> tempoSyncManager;
    std::unique_ptr<ModulationSystem> modulationSystem;
    std::unique_ptr<ThreadSafeLogger> logger;
    juce::ValueTree pendingLocks;
    // Built without the undo manager, which would take in every host change.
    juce::AudioProcessorValueTreeState parameters;
    // How the editor's controls follow the parameters (built once all parameters exist), and how
    // their edits reach the undo history.
    ParameterChangeHub parameterHub { *this, &undoManager };

    // The engine runs at 2^oversamplingExponent times the host rate; exponent 0 renders at the host rate.
    std::unique_ptr<AudioBufferOverSamplerSampler<float>> oversampler;
    int oversamplingExponent = 2;
    float oversamplingFactor = 4.0f;

    SharedDataObject sharedData;
    // Seeded from the system unless setRandomSeed gives a seed.
    RandomSource randomSource;
    zyo::ZYOSynth synth { mpeInstrument };
    float lastSampleRate = 44100.0f;

private:
    // Chooses the number of 2x stages from the settings and lastSampleRate and builds the oversampler.
    void setupOversampling();
    void renderOversampled (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);
    void runSynthModulation (int numSamples, double sampleRate);

    void buildVoices();
    void buildThemeSystem();
    void createPresetManager();
    void RegisterModulations();
    // Hands a new modulator to a voice context and returns it, still reachable for the voice.
    template <typename Modulator>
    Modulator* registerModulator (VoiceModulationContext& context, std::unique_ptr<Modulator> modulator);
    // Calls f (parameter ID, listener) for every parameter listener of the voices' modulators.
    template <typename Function>
    void forEachModulatorListener (Function&& f);
    void loadDefaultPreset();

    // Calls f (parameter ID, listener) for every parameter listener of the engine, in registration order.
    template <typename Function>
    void forEachEngineListener (Function&& f);

    // What a restore leaves for the editor side: the undo history, and after a routing the
    // muted-source marks, the source list and the open editor. Done on the message thread,
    // whichever thread restored (the host picks it).
    struct EditorSideRefresh : juce::AsyncUpdater
    {
        explicit EditorSideRefresh (ZYOAudioProcessor& owner) : processor (owner) {}
        // Any thread but the audio thread.
        void request (bool refreshSourceList);
        void requestUndoHistoryClear();
        void handleAsyncUpdate() override;
        ZYOAudioProcessor& processor;
        std::atomic<bool> routingLoaded { false }, sourceListWanted { false }, undoHistoryClearWanted { false };

    private:
        void dispatch();
    };

    // A replaced parameter state (a preset loaded, a host's restore) clears the undo history, as
    // the framework does for a state that owns the undo manager. The history is the message
    // thread's: a replacement on another thread hands the clearing over.
    struct UndoHistoryReset : juce::ValueTree::Listener
    {
        UndoHistoryReset (juce::ValueTree& stateToWatch, EditorSideRefresh& refreshToAsk);
        ~UndoHistoryReset() override;
        void valueTreeRedirected (juce::ValueTree&) override { refresh.requestUndoHistoryClear(); }
        juce::ValueTree& state;
        EditorSideRefresh& refresh;
    };

    // Largest host block prepared for; longer host blocks are rendered in pieces of this size.
    int hostBlockSize = 0;
    // One piece's MIDI with its positions moved to the raised rate; its room is reserved in prepareToPlay.
    juce::MidiBuffer oversampledMidi;
    // Last (with the reset that asks it), so a pending refresh is cancelled before anything else goes.
    EditorSideRefresh editorSideRefresh { *this };
    UndoHistoryReset undoHistoryReset { parameters.state, editorSideRefresh };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOAudioProcessor)
};
} // namespace zyo
