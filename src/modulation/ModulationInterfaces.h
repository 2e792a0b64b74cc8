#pragma once

namespace zyo
{
class TempoSyncManager;

// A modulator that reacts to the start and end of a note. Velocities are 0..1.
class ITriggerable
{
public:
    virtual ~ITriggerable() = default;
    virtual void trigger (float velocity) = 0;
    virtual void release (float releaseVelocity) = 0;
};

// A modulator that follows the host tempo through a TempoSyncManager.
class ITempoSyncable
{
public:
    virtual ~ITempoSyncable() = default;

    // Leaves the previous manager, stores the new one, adds itself as a listener and
    // recomputes its synced rate.
    virtual void setTempoSyncManager (TempoSyncManager* manager) = 0;
    virtual void onSyncPoint (int division, int sampleIndex, double modulationRate) = 0;

    // Transport notifications that no modulator of this system acts on.
    virtual void onBeat (int /*beatInBar*/) {}
    virtual void onBar (int /*barIndex*/) {}
    virtual void onTransportStateChanged (bool /*isPlaying*/) {}

    virtual void onTempoChanged (double bpm) = 0;
    virtual void resetSyncState() = 0;
    virtual void clearSyncFlags() = 0;
};
} // namespace zyo
