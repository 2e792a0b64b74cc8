#include "modulation/DualSlopeModulator.h"

#include "common/DisplayData.h"
#include "common/ParameterIds.h"
#include "modulation/TempoSyncManager.h"

namespace zyo
{
namespace
{
constexpr float kMinTime = 0.001f;
constexpr float kMaxTime = 20.0f;
constexpr double kSecondsPerBarAtOneBpm = 240.0;

// The parameter IDs of one envelope.
struct EnvelopeIds
{
    const char* tempoSync;
    const char* keyboard;
    const char* beatDivision;
    const char* syncMode;
    const char* attack;
    const char* hold;
    const char* release;
    const char* level;
    const char* curve;
    const char* loop;
    const char* mode;
    const char* retrigger;
};

const EnvelopeIds kIds[2] = {
    { zyo::ids::DSLOPE1_ENV1_TEMPO_SYNC, zyo::ids::DSLOPE1_ENV1_KEYBOARD_ENABLED, zyo::ids::DSLOPE1_ENV1_BEAT_DIVISION,
      zyo::ids::DSLOPE1_ENV1_SYNC_MODE, zyo::ids::DSLOPE1_ENV1_ATTACK, zyo::ids::DSLOPE1_ENV1_HOLD,
      zyo::ids::DSLOPE1_ENV1_RELEASE, zyo::ids::DSLOPE1_ENV1_LEVEL, zyo::ids::DSLOPE1_ENV1_CURVE,
      zyo::ids::DSLOPE1_ENV1_LOOP, zyo::ids::DSLOPE1_ENV1_MODE, zyo::ids::DSLOPE1_ENV1_RETRIG_TRIGGER },
    { zyo::ids::DSLOPE1_ENV2_TEMPO_SYNC, zyo::ids::DSLOPE1_ENV2_KEYBOARD_ENABLED, zyo::ids::DSLOPE1_ENV2_BEAT_DIVISION,
      zyo::ids::DSLOPE1_ENV2_SYNC_MODE, zyo::ids::DSLOPE1_ENV2_ATTACK, zyo::ids::DSLOPE1_ENV2_HOLD,
      zyo::ids::DSLOPE1_ENV2_RELEASE, zyo::ids::DSLOPE1_ENV2_LEVEL, zyo::ids::DSLOPE1_ENV2_CURVE,
      zyo::ids::DSLOPE1_ENV2_LOOP, zyo::ids::DSLOPE1_ENV2_MODE, zyo::ids::DSLOPE1_ENV2_RETRIG_TRIGGER },
};
} // namespace

DualSlopeModulator::DualSlopeModulator (const juce::String& sourceKey) : ModulationSource (sourceKey, kNumOutputs)
{
    handOverParameters (parameterIds());
    for (int k = 0; k < 2; ++k)
    {
        auto& slope = slopes[(size_t) k];
        slope.env.setAttackTime (slope.attack);
        slope.env.setHoldTime (0.0);
        slope.env.setDecayTime (kDecayTime);
        slope.env.setSustain (1.0);
        slope.env.setReleaseTime (slope.release);
        slope.env.setCurve (slope.curve);
        slope.env.onStageChange = [this, k] (zyo::eEnvStage ended)
        {
            if (ended == zyo::stageAttack && slopes[(size_t) k].state == rising)
                onAttackEnd (k);
        };
    }
}

DualSlopeModulator::~DualSlopeModulator()
{
    if (tempoSyncManager != nullptr)
        tempoSyncManager->removeListener (this);
}

juce::StringArray DualSlopeModulator::parameterIds()
{
    using namespace zyo::ids;
    return { DSLOPE1_ENV1_ATTACK, DSLOPE1_ENV1_HOLD, DSLOPE1_ENV1_RELEASE, DSLOPE1_ENV1_LEVEL, DSLOPE1_ENV1_CURVE,
             DSLOPE1_ENV1_LOOP, DSLOPE1_ENV1_MODE, DSLOPE1_ENV2_ATTACK, DSLOPE1_ENV2_HOLD, DSLOPE1_ENV2_RELEASE,
             DSLOPE1_ENV2_LEVEL, DSLOPE1_ENV2_CURVE, DSLOPE1_ENV2_LOOP, DSLOPE1_ENV2_MODE, DSLOPE1_QUADRATURE,
             DSLOPE1_ENV1_TEMPO_SYNC, DSLOPE1_ENV1_BEAT_DIVISION, DSLOPE1_ENV1_SYNC_MODE,
             DSLOPE1_ENV1_KEYBOARD_ENABLED, DSLOPE1_ENV2_TEMPO_SYNC, DSLOPE1_ENV2_BEAT_DIVISION,
             DSLOPE1_ENV2_SYNC_MODE, DSLOPE1_ENV2_KEYBOARD_ENABLED, DSLOPE1_ENV1_RETRIG_TRIGGER,
             DSLOPE1_ENV2_RETRIG_TRIGGER, DSLOPE1_RETRIG_ALL_TRIGGER };
}

//==============================================================================
void DualSlopeModulator::prepareToPlay (int blockSize, double newSampleRate)
{
    ModulationSource::prepareToPlay (blockSize, newSampleRate);

    for (auto& slope : slopes)
    {
        slope.env.setAttackTime (slope.attack);
        slope.env.setHoldTime (0.0);
        slope.env.setDecayTime (kDecayTime);
        slope.env.setSustain (1.0);
        slope.env.setReleaseTime (slope.release);
        slope.env.setCurve (slope.curve);
        slope.env.prepare (modulationRate);
        slope.holdLength = (double) slope.hold * modulationRate;
        slope.lockDirty = true;
    }
    clearBeatGates();

    for (int k = 0; k < 2; ++k)
        if (slopes[(size_t) k].syncMode == syncLock)
            lockFromParameters (k);
}

void DualSlopeModulator::clearBeatGates() noexcept
{
    for (auto& slope : slopes)
    {
        slope.beatGateActive = false;
        slope.beatGateTicks = 0.0;
    }
}

//==============================================================================
void DualSlopeModulator::start (int k)
{
    auto& slope = slopes[(size_t) k];
    slope.state = rising;
    slope.holdCounter = 0.0;
    slope.env.noteOn();
}

void DualSlopeModulator::fall (int k, int toState)
{
    auto& slope = slopes[(size_t) k];
    slope.state = toState;
    slope.env.noteOff();
}

void DualSlopeModulator::lockTimes (int k, double a, double h, double r)
{
    if (tempoSyncManager == nullptr)
        return;

    auto& slope = slopes[(size_t) k];
    if (a < 0.0) a = slope.attack;
    if (h < 0.0) h = slope.hold;
    if (r < 0.0) r = slope.release;

    const auto total = a + r + (slope.holdMode ? h : 0.0);
    if (! (total > 0.0))
        return;

    // A tempo of 0 gives infinite times: the slope stands still until the tempo returns.
    const auto f = kSecondsPerBarAtOneBpm
                   / (total * tempoSyncManager->getBpm() * TempoSyncManager::BeatDivision::cyclesPerBar (slope.beatDivision));
    slope.lockedAttack = f * a;
    slope.lockedHold = f * h;
    slope.lockedRelease = f * r;
    slope.env.setAttackTime (slope.lockedAttack);
    slope.env.setReleaseTime (slope.lockedRelease);
    slope.holdLength = slope.lockedHold * modulationRate;
    slope.lockDirty = false;
}

void DualSlopeModulator::freeTimes (int k, double a, double h, double r)
{
    auto& slope = slopes[(size_t) k];
    slope.env.setAttackTime (a);
    slope.env.setReleaseTime (r);
    slope.holdLength = h * modulationRate;
}

void DualSlopeModulator::freeFromParameters (int k)
{
    const auto& slope = slopes[(size_t) k];
    freeTimes (k, slope.attack, slope.hold, slope.release);
}

float DualSlopeModulator::blockModulated (int slot, float base) const noexcept
{
    return (context != nullptr && slot >= 0) ? context->getBlockModulatedValue (slot, base) : base;
}

//==============================================================================
void DualSlopeModulator::restartForBeat (int k)
{
    auto& slope = slopes[(size_t) k];
    slope.pendingRestart = false;
    slope.releaseAllowed = false;
    slope.loopCycle = false;
    start (k);
}

void DualSlopeModulator::startBeatGate (int k)
{
    auto& slope = slopes[(size_t) k];
    const auto samplesPerBeat = tempoSyncManager->getSamplesPerBeat();
    const auto rate = tempoSyncManager->getSampleRate();
    if (samplesPerBeat > 0.0 && rate > 0.0)
    {
        // Half a division cycle, in modulation ticks.
        slope.beatGateTicks = samplesPerBeat * 2.0 * modulationRate
                              / (TempoSyncManager::BeatDivision::cyclesPerBar (slope.beatDivision) * rate);
        slope.beatGateActive = true;
    }
}

void DualSlopeModulator::beatTriggerStep (int k, int)
{
    if (tempoSyncManager == nullptr)
        return;

    auto& slope = slopes[(size_t) k];
    if (k == 0)
    {
        if (slope.syncMode == syncLock)
        {
            if (slope.loop && slope.state == idle)
            {
                restartForBeat (0);
                if (quadrature)
                    quadPhase = 0;
                slope.triggerSource = beatTrigger;
            }
        }
        else if (! quadrature || quadPhase == 0 || slope.state == idle)
        {
            restartForBeat (0);
            if (quadrature)
                quadPhase = 0;
            slope.triggerSource = beatTrigger;
            startBeatGate (0);
        }
        return;
    }

    if (slope.syncMode == syncLock)
    {
        if (slope.loop && slope.state == idle)
        {
            slope.pendingRestart = false;
            slope.releaseAllowed = false;
            if (! quadrature)
            {
                slope.loopCycle = false;
                start (1);
            }
            slope.triggerSource = beatTrigger;
        }
        return;
    }

    if (quadrature)
    {
        if (quadPhase != 2 && slope.state != idle)
            return;
        // In the chain slope 2 is started by slope 1, not by the beat.
        slope.pendingRestart = false;
        slope.releaseAllowed = false;
    }
    else
    {
        restartForBeat (1);
    }
    slope.triggerSource = beatTrigger;
    startBeatGate (1);
}

void DualSlopeModulator::runGateTimer (int k)
{
    auto& slope = slopes[(size_t) k];
    if (! slope.beatGateActive)
        return;

    slope.beatGateTicks -= 1.0;
    if (slope.beatGateTicks <= 0.0)
    {
        if (slope.triggerSource == beatTrigger && (slope.state == rising || slope.state == atPeak))
            fall (k, falling);
        slope.beatGateActive = false;
    }
}

void DualSlopeModulator::onAttackEnd (int k)
{
    auto& slope = slopes[(size_t) k];
    if (slope.loopCycle && slope.loop && ! slope.holdMode)
    {
        fall (k, falling);
    }
    else if (slope.holdMode)
    {
        slope.state = holding;
        slope.holdCounter = 0.0;
    }
    else
    {
        slope.state = atPeak;
        if (slope.retriggered)
        {
            fall (k, falling);
            slope.retriggered = false;
        }
    }

    if (! quadrature)
        return;

    if (k == 0 && quadPhase == 0)
    {
        quadPhase = 2;
        slopes[1].loopCycle = false;
        start (1);
    }
    else if (k == 1 && quadPhase == 2)
    {
        quadPhase = 4;
        slopes[0].releaseAllowed = true;
        advanceQuadrature();
    }
}

void DualSlopeModulator::advanceQuadrature()
{
    for (int k = 0; k < 2; ++k)
    {
        auto& slope = slopes[(size_t) k];
        if (! slope.releaseAllowed)
            continue;
        if (slope.state == atPeak && ! gate)
            fall (k, falling);
        else if (slope.state == holding && slope.holdCounter >= slope.holdLength)
            fall (k, fallingAfterHold);
    }
}

void DualSlopeModulator::endOfFall (int k)
{
    auto& slope = slopes[(size_t) k];
    slope.state = idle;
    slope.triggerSource = noTrigger;
    slope.retriggered = false;

    if (! slope.pendingRestart)
    {
        if (quadrature)
        {
            slope.loopCycle = false;
            slope.releaseAllowed = false;
        }
        else if (slope.loop)
        {
            slope.loopCycle = ! slope.holdMode;
            start (k);
        }
        else
        {
            slope.loopCycle = false;
        }
    }

    if (! quadrature)
        return;

    if (k == 0)
    {
        if (quadPhase == 4)
        {
            quadPhase = 5;
            slopes[1].releaseAllowed = true;
            advanceQuadrature();
        }
        else if (quadPhase == 0)
        {
            quadPhase = 2;
            slopes[1].loopCycle = false;
            start (1);
        }
    }
    else
    {
        if (quadPhase == 5)
        {
            quadPhase = 0;
            slopes[0].releaseAllowed = false;
            slopes[1].releaseAllowed = false;
            if (slopes[0].loop || slopes[1].loop)
            {
                slopes[0].loopCycle = false;
                start (0);
            }
        }
        else if (quadPhase == 2)
        {
            quadPhase = 4;
            slopes[0].releaseAllowed = true;
            advanceQuadrature();
        }
    }
}

float DualSlopeModulator::advanceSlope (int k)
{
    auto& slope = slopes[(size_t) k];
    switch (slope.state)
    {
        case rising:
            return slope.env.getNextSample();

        case holding:
            slope.holdCounter += 1.0;
            if (slope.holdCounter >= slope.holdLength)
            {
                if (quadrature && ! slope.releaseAllowed && ! slope.retriggered)
                {
                    slope.holdCounter = slope.holdLength;  // waits for the chain
                }
                else
                {
                    fall (k, fallingAfterHold);
                    slope.retriggered = false;
                }
            }
            return 1.0f;

        case atPeak:
            if (quadrature && slope.releaseAllowed && ! gate)
                fall (k, falling);
            return slope.env.getNextSample();

        case fallingAfterHold:
        case falling:
        {
            const auto s = slope.env.getNextSample();
            if (s <= kFallEnd)
                endOfFall (k);
            return s;
        }

        default:
            return 0.0f;
    }
}

void DualSlopeModulator::computeOutputs (float* outputs, int sampleIndex)
{
    if (tempoSyncManager != nullptr)
    {
        for (int k = 0; k < 2; ++k)
        {
            const auto& slope = slopes[(size_t) k];
            if (slope.tempoSync && tempoSyncManager->isSyncPoint (sampleIndex, slope.beatDivision, modulationRate, syncKey (k)))
                beatTriggerStep (k, sampleIndex);
        }
        runGateTimer (0);
        runGateTimer (1);
    }

    for (int k = 0; k < 2; ++k)
    {
        auto& slope = slopes[(size_t) k];
        if (slope.pendingRestart && slope.state == idle)
        {
            slope.pendingRestart = false;
            if (slope.pendingRestartLoops)
            {
                slope.loopCycle = ! slope.holdMode;
                start (k);
            }
        }
    }

    for (int k = 0; k < 2; ++k)
    {
        auto& slope = slopes[(size_t) k];
        const auto a = blockModulated (slope.attackSlot, slope.attack);
        const auto h = blockModulated (slope.holdSlot, slope.hold);
        const auto r = blockModulated (slope.releaseSlot, slope.release);
        const auto c = blockModulated (slope.curveSlot, slope.curve);

        if (slope.syncMode == syncLock)
        {
            if (tempoSyncManager != nullptr)
                lockTimes (k, a, h, r);
        }
        else
        {
            freeTimes (k, a, h, r);
        }
        slope.env.setCurve (c);
    }

    const auto s1 = advanceSlope (0);
    const auto s2 = advanceSlope (1);

    outputs[0] = s1 * blockModulated (slopes[0].levelSlot, slopes[0].level);
    outputs[1] = s2 * blockModulated (slopes[1].levelSlot, slopes[1].level);
    outputs[2] = (outputs[0] + outputs[1]) * 0.5f;
    outputs[3] = outputs[0] * outputs[1];
    slopes[0].running = slopes[0].state != idle;
    slopes[1].running = slopes[1].state != idle;
}

void DualSlopeModulator::publishToDisplay (const float* values)
{
    publishToHistoryRows (values, DisplayData::dslope1Row);
}

//==============================================================================
void DualSlopeModulator::updateModulationIndices()
{
    for (int k = 0; k < 2; ++k)
    {
        auto& slope = slopes[(size_t) k];
        findDestinationIndex (kIds[k].attack, slope.attackSlot);
        findDestinationIndex (kIds[k].hold, slope.holdSlot);
        findDestinationIndex (kIds[k].release, slope.releaseSlot);
        findDestinationIndex (kIds[k].level, slope.levelSlot);
        findDestinationIndex (kIds[k].curve, slope.curveSlot);
    }
}

void DualSlopeModulator::trigger (float)
{
    if (! slopes[0].keyboardTrigger && ! slopes[1].keyboardTrigger)
        return;

    slopes[0].pendingRestart = slopes[1].pendingRestart = false;
    gate = true;
    slopes[0].releaseAllowed = slopes[1].releaseAllowed = false;

    if (slopes[0].keyboardTrigger)
    {
        slopes[0].loopCycle = false;
        start (0);
        slopes[0].triggerSource = noteTrigger;
    }

    if (quadrature)
    {
        quadPhase = 0;  // slope 2 starts when slope 1 has risen
        return;
    }

    if (slopes[1].keyboardTrigger)
    {
        slopes[1].loopCycle = false;
        start (1);
        slopes[1].triggerSource = noteTrigger;
    }
}

void DualSlopeModulator::release (float)
{
    if (! slopes[0].keyboardTrigger && ! slopes[1].keyboardTrigger)
        return;
    gate = false;

    if (quadrature)
    {
        advanceQuadrature();
        return;
    }

    for (int k = 0; k < 2; ++k)
    {
        const auto& slope = slopes[(size_t) k];
        if (slope.keyboardTrigger && ! slope.holdMode && (slope.state == rising || slope.state == atPeak))
            fall (k, falling);
    }
}

//==============================================================================
void DualSlopeModulator::setTempoSyncManager (TempoSyncManager* manager)
{
    if (tempoSyncManager != nullptr)
        tempoSyncManager->removeListener (this);
    tempoSyncManager = manager;
    if (tempoSyncManager != nullptr)
        tempoSyncManager->addListener (this);

    for (int k = 0; k < 2; ++k)
        if (slopes[(size_t) k].syncMode == syncLock)
            lockFromParameters (k);
}

void DualSlopeModulator::onSyncPoint (int division, int sampleIndex, double)
{
    for (int k = 0; k < 2; ++k)
        if (slopes[(size_t) k].tempoSync && slopes[(size_t) k].beatDivision == division)
            beatTriggerStep (k, sampleIndex);
}

void DualSlopeModulator::onTempoChanged (double)
{
    for (int k = 0; k < 2; ++k)
        if (slopes[(size_t) k].syncMode == syncLock)
            lockFromParameters (k);
}

void DualSlopeModulator::resetSyncState()
{
    clearBeatGates();
    slopes[0].lockDirty = slopes[1].lockDirty = true;
}

void DualSlopeModulator::clearSyncFlags()
{
    clearBeatGates();
}

//==============================================================================
void DualSlopeModulator::fullReset()
{
    for (auto& slope : slopes)
    {
        slope.state = idle;
        slope.env.resetToIdle();
        slope.releaseAllowed = false;
        slope.beatGateActive = false;
        slope.beatGateTicks = 0.0;
        slope.holdCounter = 0.0;
        slope.loopCycle = false;
        slope.pendingRestart = false;
        slope.pendingRestartLoops = false;
        slope.triggerSource = noTrigger;
        slope.retriggered = false;
        slope.lockDirty = true;
    }
    gate = false;
    quadPhase = 0;
}

void DualSlopeModulator::retrigger (int k)
{
    auto& slope = slopes[(size_t) k];
    slope.pendingRestart = false;
    slope.releaseAllowed = false;
    slope.env.resetToIdle();
    slope.holdCounter = 0.0;
    slope.loopCycle = false;

    if (k == 0)
    {
        slope.state = rising;
        slope.triggerSource = noteTrigger;
        slope.env.noteOn();
        slope.retriggered = true;
        if (quadrature)
            quadPhase = 0;
        return;
    }

    slope.state = idle;
    if (! quadrature)
    {
        slope.state = rising;
        slope.triggerSource = noteTrigger;
        slope.env.noteOn();
        slope.retriggered = true;
    }
}

void DualSlopeModulator::retriggerAll()
{
    auto& first = slopes[0];
    auto& second = slopes[1];

    second.state = idle;
    second.env.resetToIdle();
    second.releaseAllowed = false;
    gate = false;
    quadPhase = 0;
    clearBeatGates();
    for (auto& slope : slopes)
    {
        slope.holdCounter = 0.0;
        slope.loopCycle = false;
        slope.pendingRestart = false;
        slope.retriggered = false;
        slope.lockDirty = true;
    }

    first.state = rising;
    first.env.resetToIdle();
    first.triggerSource = noteTrigger;
    second.triggerSource = noTrigger;
    first.env.noteOn();
    first.retriggered = true;

    if (quadrature)
        return;

    second.state = rising;
    second.triggerSource = noteTrigger;
    second.env.noteOn();
    second.retriggered = true;
}

// A hand-over: the audio thread applies the change at the start of its next block.
void DualSlopeModulator::parameterChanged (const juce::String& id, float value)
{
    postParameter (id, value);
}

void DualSlopeModulator::applyParameter (const juce::String& id, float value)
{
    // The first matching ID acts.
    [&]
    {
        for (int k = 0; k < 2; ++k)
        {
            auto& slope = slopes[(size_t) k];
            const auto& ids = kIds[k];

            if (id.contains (ids.tempoSync))
            {
                slope.tempoSync = value > 0.5f;
                if (slope.tempoSync)
                {
                    if (slope.syncMode == syncLock)
                        lockFromParameters (k);
                }
                else
                {
                    slope.beatGateActive = false;
                    slope.beatGateTicks = 0.0;
                    slope.lockDirty = true;
                    freeFromParameters (k);
                }
                return;
            }
            if (id.contains (ids.keyboard))
            {
                slope.keyboardTrigger = value > 0.5f;
                return;
            }
            if (id.contains (ids.beatDivision))
            {
                const auto d = (int) value;
                if (value >= 0.0f && d >= 0 && d < TempoSyncManager::kNumBeatDivisions)
                {
                    slope.beatDivision = d;
                    if (slope.syncMode == syncLock)
                        lockFromParameters (k);
                }
                return;
            }
            if (id.contains (ids.syncMode))
            {
                const auto d = (int) value;
                if (value >= 0.0f && d >= 0 && d < 2 && d != slope.syncMode)
                {
                    slope.syncMode = d;
                    slope.beatGateActive = false;
                    slope.beatGateTicks = 0.0;
                    slope.lockDirty = true;
                    if (d == syncLock)
                        lockFromParameters (k);
                    else
                        freeFromParameters (k);
                }
                return;
            }
        }

        for (int k = 0; k < 2; ++k)
        {
            auto& slope = slopes[(size_t) k];
            const auto& ids = kIds[k];

            if (id.contains (ids.attack))
            {
                slope.attack = juce::jlimit (kMinTime, kMaxTime, value);
                if (slope.syncMode != syncLock)
                    slope.env.setAttackTime (slope.attack);
                slope.lockDirty = true;
                return;
            }
            if (id.contains (ids.hold))
            {
                slope.hold = juce::jlimit (0.0f, kMaxTime, value);
                for (auto& each : slopes)
                    each.holdLength = (double) each.hold * modulationRate;
                slope.lockDirty = true;
                return;
            }
            if (id.contains (ids.release))
            {
                slope.release = juce::jlimit (kMinTime, kMaxTime, value);
                if (slope.syncMode != syncLock)
                    slope.env.setReleaseTime (slope.release);
                slope.lockDirty = true;
                return;
            }
            if (id.contains (ids.level))
            {
                slope.level = juce::jlimit (-1.0f, 1.0f, value);
                return;
            }
            if (id.contains (ids.curve))
            {
                slope.curve = juce::jlimit (-1.0f, 1.0f, value);
                slope.env.setCurve (slope.curve);
                return;
            }
            if (id.contains (ids.loop))
            {
                slope.loop = value > 0.5f;
                if (! slope.loop && slope.state != idle)
                    slope.loopCycle = false;
                return;
            }
            if (id.contains (ids.mode))
            {
                slope.holdMode = value > 0.5f;
                if (slope.state != idle)
                {
                    slope.pendingRestart = true;
                    slope.pendingRestartLoops = slope.loop;
                    if (slope.state == rising || slope.state == atPeak)
                        fall (k, falling);
                    else if (slope.state == holding)
                        fall (k, fallingAfterHold);
                }
                return;
            }
        }

        if (id.contains (zyo::ids::DSLOPE1_QUADRATURE))
        {
            const auto on = value > 0.5f;
            if (on != quadrature)
                fullReset();
            quadrature = on;
            return;
        }
        if (id.contains (kIds[0].retrigger))
        {
            if (value > 0.5f)
                retrigger (0);
            return;
        }
        if (id.contains (kIds[1].retrigger))
        {
            if (value > 0.5f)
                retrigger (1);
            return;
        }
        if (id.contains (zyo::ids::DSLOPE1_RETRIG_ALL_TRIGGER))
        {
            if (value > 0.5f)
                retriggerAll();
            return;
        }
            }();

    for (int k = 0; k < 2; ++k)
        if (slopes[(size_t) k].lockDirty && slopes[(size_t) k].syncMode == syncLock)
            lockFromParameters (k);
}
} // namespace zyo
