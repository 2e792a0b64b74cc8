#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/ModulationSource.h"

namespace zyo
{
class TempoSyncManager;

// Per-voice morphing LFO ("MLFO1@n" / "MLFO2@n", parameters "LFO1_" / "LFO2_"). Output 1 runs at
// the LFO's phase, output 2 at a fixed phase offset with its own depth. The wave morphs from
// square (0) through sine (1) to triangle (2); symmetry moves the half-cycle point; spices scale
// each cycle by a fresh random factor. Free running, note-triggered, tempo-locked (sync mode 1)
// or restarted at each cycle of a beat division (sync mode 0).
class LFOModulator : public ModulationSource,
                     public ModulatableModulator,
                     public ITriggerable,
                     public ITempoSyncable,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kNumOutputs = 2;
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kDegreesToRadians = 0.017453292f;

    enum SyncMode
    {
        beatTrigger = 0,
        lock = 1
    };

    explicit LFOModulator (const juce::String& name);
    ~LFOModulator() override;

    // The thirteen parameter IDs of this LFO's prefix, in listener order.
    static juce::StringArray parameterIdsFor (bool secondLfo);
    bool isSecondLfo() const noexcept { return secondLfo; }

    void prepareToPlay (int blockSize, double newSampleRate) override;
    void computeOutputs (float* outputs, int sampleIndex) override;
    void publishToDisplay (const float* values) override;
    bool respondsToNotes() const override { return true; }

    void updateModulationIndices() override;

    void trigger (float velocity) override;
    void release (float) override {}

    void setTempoSyncManager (TempoSyncManager* manager) override;
    void onSyncPoint (int division, int sampleIndex, double rate) override;
    void onTempoChanged (double bpm) override;
    void resetSyncState() override {}
    void clearSyncFlags() override {}

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyParameter (const juce::String& parameterID, float newValue) override;

    // Phase 0, fresh cycles for both outputs and two fresh spices.
    void resync();

    // Restarts the spices' generator (its stream of the processor's random source). Audio stopped.
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    float rate = 2.0f;
    float depth = 1.0f;
    float morph = 1.0f;
    float symmetry = 0.5f;
    float spices = 0.0f;
    float bipolar = 1.0f;
    float output2Phase = 90.0f;
    float depth2 = 1.0f;
    float phase = 0.0f;
    float lastPhase1 = 0.0f;
    float lastPhase2 = 0.0f;
    float spice1 = 0.0f;
    float spice2 = 0.0f;
    bool tempoSync = false;
    bool keyboardTrigger = false;
    int beatDivision = 6;
    int syncMode = beatTrigger;
    TempoSyncManager* tempoSyncManager = nullptr;
    float syncedRate = 0.0f;

    int rateSlot = -1;
    int depthSlot = -1;
    int morphSlot = -1;
    int symmetrySlot = -1;
    int spicesSlot = -1;
    int output2PhaseSlot = -1;
    int depth2Slot = -1;

    // One output's value for phase p (radians in [0, 2 pi)), the modulated shape controls, the
    // cycle's spice and the output's depth.
    static float shape (float p, float morphValue, float symmetryValue, float spicesValue, float spice,
                        bool isBipolar, float depthValue) noexcept;

    // w wrapped into [0, 2 pi), however far outside it lies.
    static float wrapPhase (float w) noexcept;

private:
    float freshSpice() noexcept;

    juce::Random random;
    void recomputeSyncedRate() noexcept;
    float blockModulated (int slot, float base) const noexcept;
    bool beatTriggerActive() const noexcept { return tempoSync && syncMode == beatTrigger; }

    const bool secondLfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOModulator)
};
} // namespace zyo
