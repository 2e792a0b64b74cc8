#pragma once

#include <juce_core/juce_core.h>

#include "common/RelaxedAtomicArray.h"
#include "modulation/ModulationTarget.h"

#include <atomic>
#include <functional>
#include <map>
#include <vector>

namespace juce { class ValueTree; }

namespace zyo
{
class ModulationSource;
class DisplayData;

// The routing table of one modulation context: one slot per modulator output and per
// modulatable parameter, one sample buffer per slot, and the list of connections.
//
// Threads. Edits may be queued from any non-audio thread. Queuing updates the published
// snapshot at once (under snapshotLock), so message-thread readers see the edit before the
// call returns, and then calls onConnectionsChanged on the queuing thread. The live routing
// (connections and target inputs) is changed only by the audio thread in applyPendingChanges,
// which never waits for a lock the editor may hold and, once prepared, never allocates.
class ModulationMatrix
{
public:
    struct Connection
    {
        int sourceIndex = -1;
        int targetIndex = -1;
        float amount = 0.0f;
        float offset = 0.0f;

        bool operator== (const Connection& other) const noexcept
        {
            return sourceIndex == other.sourceIndex && targetIndex == other.targetIndex
                   && amount == other.amount && offset == other.offset;
        }
        bool operator!= (const Connection& other) const noexcept { return ! operator== (other); }
    };

    struct SlotSource
    {
        ModulationSource* source = nullptr;
        int outputIndex = -1;
        juce::String name;
    };

    struct Statistics
    {
        int numConnections = 0;
        int numActiveSources = 0;
        int numActiveTargets = 0;
        int numSourceSlots = 0;
        int numTargetSlots = 0;
    };

    static constexpr int kInitialConnectionCapacity = 50;
    static constexpr int kConnectionCapacityStep = 50;
    static constexpr int kDefaultSlotBufferSize = 512;

    ModulationMatrix();
    ~ModulationMatrix();

    //==============================================================================
    // Slots (registration, message thread, before audio runs)

    // Slot of a name, or -1.
    int getSlotIndex (const juce::String& slotName) const;
    // Name of a slot; empty for an index out of range.
    juce::String getSlotName (int slot) const;
    int getNumSlots() const noexcept { return nextSlot; }

    // Adds a target slot named slotName with a target over range (no-op returning the
    // existing slot when the name is known). Returns the slot.
    int addTargetSlot (const juce::String& slotName, const juce::NormalisableRange<float>& range,
                       bool modeFlag, ModulationSource* owner);

    // Adds (or finds) the source slot slotName for output outputIndex of source, sized for
    // bufferLength samples, and records the output's control rate. Returns the slot.
    int addSourceSlot (const juce::String& slotName, ModulationSource* source, int outputIndex,
                       double rate, int bufferLength);

    // Target object of a slot, or null (source slot, out of range). Audio-thread safe.
    ModulationTarget* getTargetObject (int slot) const noexcept
    {
        return (unsigned) slot < (unsigned) targets.size() ? targets[(size_t) slot] : nullptr;
    }

    // Resizes every slot buffer to blockSize and the per-slot vectors to the slot count;
    // sets every current value to 0. Called by the context's prepareToPlay.
    void prepare (int newBlockSize, double newSampleRate);

    //==============================================================================
    // Queued edits (any non-audio thread; the snapshot reflects each edit on return)

    void addConnection (int source, int target, float amount, float offset = 0.0f);
    void removeConnection (int source, int target);
    void removeSourceConnections (int source);
    void clearAllConnections();
    // Reads a MODULATION_CONNECTIONS tree and queues the replacement of the whole routing.
    // Returns the number of connections queued.
    int loadConnectionsTree (const juce::ValueTree& connectionsTree);
    // Queues the replacement of the whole routing by list; voiceIndex is for the log line.
    void loadConnections (const std::vector<Connection>& list, int voiceIndex);

    // The voice number of this matrix, read from its slot names (0 when none qualifies).
    int findVoiceIndex() const;

    // Rewrites the voice number after the first "@" of a slot name (MLFO1@0#1 -> MLFO1@5#1).
    static juce::String retargetSlotName (const juce::String& id, int voiceIndex);

    //==============================================================================
    // Audio side

    // Applies the queued edits to the live routing (audio thread only). Skips the queue
    // when nothing is pending, and leaves it for the next block when an editor holds it.
    // Returns true when a batch was applied.
    bool applyPendingChanges();

    // The live routing; audio thread only.
    const std::vector<Connection>& getLiveConnections() const noexcept { return connections; }

    void setSourceBlock (int slot, const float* data, int count, int start);
    void setSourceValue (int slot, float value, int sampleIndex, double sampleRateHz);
    // Hands over one output's block of numSamples as count held steps: values[k x valueStride] from
    // starts[k] (starts[0] is 0) up to the next start. The slot's sample buffer is written out only
    // when a per-sample reader asks for it. Falls back to the buffer when the steps do not fit.
    void setSourceSteps (int slot, const int* starts, const float* values, int valueStride, int count, int numSamples);

    // The held steps of a slot whose last hand-over came as steps, or nullptr.
    const HeldSteps* getHeldSteps (int slot) const noexcept
    {
        if ((unsigned) slot >= (unsigned) slotSteps.size())
            return nullptr;
        const auto& steps = slotSteps[(size_t) slot];
        return steps.count > 0 ? &steps : nullptr;
    }

    // A slot's samples, written out from its held steps first when they are newer.
    const std::vector<float>& getSourceSamples (int slot) noexcept
    {
        if ((size_t) slot < slotSteps.size() && ! slotSteps[(size_t) slot].written)
            slotSteps[(size_t) slot].writeTo (slotBuffers[(size_t) slot]);
        return slotBuffers[(size_t) slot];
    }

    // Sum over the live connections to target of offset + amount x value at sample i.
    inline float getModulationAt (int target, int sampleIndex) const noexcept
    {
        if (getTargetObject (target) == nullptr || connections.empty())
            return 0.0f;

        float sum = 0.0f;
        const auto numBuffers = (int) slotBuffers.size();
        for (const auto& c : connections)
        {
            if (c.targetIndex != target || c.sourceIndex < 0 || c.sourceIndex >= numBuffers)
                continue;
            const auto& buffer = samplesOf (c.sourceIndex);
            if (sampleIndex < 0 || sampleIndex >= (int) buffer.size())
                continue;
            const auto value = mutedSources.get (c.sourceIndex) ? 0.0f : buffer[(size_t) sampleIndex];
            sum += c.offset + c.amount * value;
        }
        return sum;
    }

    float getCurrentValue (int slot) const noexcept { return currentValues.get (slot); }

    //==============================================================================
    // Readers (message thread)

    std::vector<Connection> getConnectionsSnapshot() const;
    Statistics getStatistics() const;
    // Runs reader with the snapshot while holding the snapshot lock.
    void withSnapshot (const std::function<void (const std::vector<Connection>&)>& reader) const;

    //==============================================================================
    // Mutes (message thread writes, audio thread reads)

    void setSourceMuted (int slot, bool muted) noexcept { mutedSources.set (slot, muted); }
    bool isSourceMuted (int slot) const noexcept { return mutedSources.get (slot); }

    // Called on the queuing thread after every queued edit (keep it cheap and idempotent).
    void setOnConnectionsChanged (std::function<void()> callback);
    // Called on the audio thread after every applied batch.
    void setOnRoutingChanged (std::function<void()> callback);

    //==============================================================================
    DisplayData* sharedData = nullptr;

    std::map<juce::String, int> slotIndexByName;
    std::vector<juce::String> slotNames;
    std::vector<SlotSource> slotSources;
    std::vector<std::vector<float>> slotBuffers;
    std::vector<HeldSteps> slotSteps;
    std::vector<ModulationTarget*> targets;
    int nextSlot = 0;
    RelaxedAtomicArray<float> currentValues;
    RelaxedAtomicArray<bool> mutedSources;
    std::vector<ModulationSource*> slotOwners;
    std::vector<int> lastStepIndex;
    std::vector<bool> decimated;
    std::vector<double> slotRates;
    double sampleRate = 44100.0;
    int blockSize = kDefaultSlotBufferSize;

private:
    struct PendingEdit
    {
        enum class Kind : std::uint8_t { add, remove, removeSource, clearAll, loadBegin, loadAdd };
        Kind kind = Kind::add;
        int source = -1;
        int target = -1;
        float amount = 0.0f;
        float offset = 0.0f;
    };

    void queueEdits (const PendingEdit* edits, int count);
    void applyToSnapshot (const PendingEdit& edit);
    void applyToLive (const PendingEdit& edit);
    void log (const juce::String& message) const;
    void growSlotVectors (int slot);
    void markBufferCurrent (int slot) noexcept;
    HeldSteps* stepsOf (int slot) noexcept
    {
        return (unsigned) slot < (unsigned) slotSteps.size() ? &slotSteps[(size_t) slot] : nullptr;
    }

    // Per-sample readers run on the audio thread that owns the slots: writing the buffer out
    // there keeps the reader's view of the block unchanged.
    const std::vector<float>& samplesOf (int slot) const noexcept
    {
        return const_cast<ModulationMatrix*> (this)->getSourceSamples (slot);
    }

    std::function<void()> onRoutingChanged;
    std::function<void()> onConnectionsChanged;

    std::vector<Connection> connections;  // live, audio side
    mutable juce::CriticalSection snapshotLock;
    std::vector<Connection> snapshot;     // published, message side

    juce::CriticalSection queueLock;
    std::vector<PendingEdit> pendingChanges;   // written under queueLock
    std::vector<PendingEdit> applyingChanges;  // audio side, swapped with pendingChanges
    std::atomic<bool> dirty { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMatrix)
};
} // namespace zyo
