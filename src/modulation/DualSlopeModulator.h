#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/Envelope.h"
#include "modulation/ModulationSource.h"

#include <array>

namespace zyo
{
class TempoSyncManager;

// Per-voice dual-slope source ("DSLOPE1@n", parameters "DSLOPE1_"): two rise-hold-fall
// envelopes with their own curve, level and loop, started by a note, a beat or a retrigger
// parameter, optionally locked to the tempo; in quadrature mode the two run as one chain
// (rise 1, rise 2, fall 1, fall 2). Outputs: slope 1, slope 2, their mean and their product.
class DualSlopeModulator : public ModulationSource,
                           public ModulatableModulator,
                           public ITriggerable,
                           public ITempoSyncable,
                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kNumOutputs = 4;
    static constexpr double kDecayTime = 0.001;
    static constexpr float kFallEnd = 0.01f;

    enum SlopeState
    {
        idle = 0,
        rising = 1,
        holding = 2,
        atPeak = 3,
        fallingAfterHold = 4,
        falling = 5
    };

    enum TriggerSource
    {
        noTrigger = 0,
        noteTrigger = 1,
        beatTrigger = 2
    };

    enum SyncMode
    {
        syncBeatTrigger = 0,
        syncLock = 1
    };

    // Everything one of the two slopes owns.
    struct Slope
    {
        Slope (int defaultDivision) : beatDivision (defaultDivision) {}

        zyo::Envelope<float, double> env { true };
        bool tempoSync = false;
        bool keyboardTrigger = true;
        int beatDivision;
        int syncMode = syncBeatTrigger;
        bool beatGateActive = false;
        double beatGateTicks = 0.0;
        double lockedAttack = 0.0;
        double lockedHold = 0.0;
        double lockedRelease = 0.0;
        bool lockDirty = true;
        float attack = 0.2f;
        float hold = 0.0f;
        float release = 0.5f;
        float level = 1.0f;
        float curve = 0.0f;
        bool loop = false;
        bool holdMode = false;
        int state = idle;
        bool running = false;
        double holdCounter = 0.0;
        double holdLength = 0.0;
        bool loopCycle = false;
        bool pendingRestart = false;
        bool pendingRestartLoops = false;
        bool releaseAllowed = false;
        int triggerSource = noTrigger;
        bool retriggered = false;

        // Target slots: attack, hold, release, level, curve.
        int attackSlot = -1;
        int holdSlot = -1;
        int releaseSlot = -1;
        int levelSlot = -1;
        int curveSlot = -1;
    };

    explicit DualSlopeModulator (const juce::String& name);
    ~DualSlopeModulator() override;

    // The 26 parameter IDs, in listener order.
    static juce::StringArray parameterIds();

    void prepareToPlay (int blockSize, double newSampleRate) override;
    void computeOutputs (float* outputs, int sampleIndex) override;
    void publishToDisplay (const float* values) override;
    bool respondsToNotes() const override { return true; }

    void updateModulationIndices() override;

    void trigger (float velocity) override;
    void release (float releaseVelocity) override;

    void setTempoSyncManager (TempoSyncManager* manager) override;
    void onSyncPoint (int division, int sampleIndex, double rate) override;
    void onTempoChanged (double bpm) override;
    void resetSyncState() override;
    void clearSyncFlags() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyParameter (const juce::String& parameterID, float newValue) override;

    void retrigger (int k);
    void retriggerAll();
    // Quadrature switched: both slopes silent and every flag cleared.
    void fullReset();

    std::array<Slope, 2> slopes { Slope (6), Slope (7) };
    bool quadrature = false;
    int quadPhase = 0;
    bool gate = false;
    TempoSyncManager* tempoSyncManager = nullptr;

private:
    void start (int k);
    void fall (int k, int toState);
    // Locks the slope's times to one cycle of its division; negative times mean its parameters.
    void lockTimes (int k, double a, double h, double r);
    void lockFromParameters (int k) { lockTimes (k, -1.0, -1.0, -1.0); }
    void freeTimes (int k, double a, double h, double r);
    void freeFromParameters (int k);
    void clearBeatGates() noexcept;

    void beatTriggerStep (int k, int sampleIndex);
    void restartForBeat (int k);
    void startBeatGate (int k);
    void runGateTimer (int k);
    float advanceSlope (int k);
    void endOfFall (int k);
    void onAttackEnd (int k);
    void advanceQuadrature();

    float blockModulated (int slot, float base) const noexcept;
    const void* syncKey (int k) const noexcept { return reinterpret_cast<const char*> (this) + 1 + k; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualSlopeModulator)
};
} // namespace zyo
