/*
 * Routes modulation source slots to target slots and keeps that routing twice: a snapshot for
 * editors, guarded by a lock, and a live list with per-target inputs for the audio thread. An edit
 * goes through queueEdits, which changes the snapshot at once and queues the same edit;
 * applyPendingChanges later replays the queue on the live side. Sources deliver values as blocks,
 * single samples or held steps into slot buffers whose addresses are handed to the targets. Slots
 * are to be registered first, then prepare sizes the storage, and after that edits and source
 * values can flow.
 */
#include "modulation/ModulationMatrix.h"

#include <juce_data_structures/juce_data_structures.h>

#include "common/DisplayData.h"
#include "services/ThreadSafeLogger.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
using Connection = ModulationMatrix::Connection;

// The remaining entries keep their order and the list keeps its capacity, so the live list can be
// edited this way without allocating.
void eraseConnections (std::vector<Connection>& list, int source, int target)
{
    list.erase (std::remove_if (list.begin(), list.end(),
                                [source, target] (const Connection& c)
                                { return c.sourceIndex == source && c.targetIndex == target; }),
                list.end());
}

void eraseSourceConnections (std::vector<Connection>& list, int source)
{
    list.erase (std::remove_if (list.begin(), list.end(),
                                [source] (const Connection& c) { return c.sourceIndex == source; }),
                list.end());
}
} // namespace

ModulationMatrix::ModulationMatrix()
{
    connections.reserve ((size_t) kInitialConnectionCapacity);
    snapshot.reserve ((size_t) kInitialConnectionCapacity);
    // Both queues get the same room because applyPendingChanges swaps them, so either one may be
    // the next to receive edits.
    pendingChanges.reserve (64);
    applyingChanges.reserve (64);
}

// The matrix owns its targets through raw pointers. Indices that belong to source slots hold
// nullptr here, which delete ignores.
ModulationMatrix::~ModulationMatrix()
{
    for (auto* target : targets)
        delete target;
}

//==============================================================================
int ModulationMatrix::getSlotIndex (const juce::String& slotName) const
{
    const auto it = slotIndexByName.find (slotName);
    return it != slotIndexByName.end() ? it->second : -1;
}

juce::String ModulationMatrix::getSlotName (int slot) const
{
    // The unsigned cast turns a negative slot into a huge number, so one comparison rejects both
    // ends of the range and gives an empty name.
    return (unsigned) slot < (unsigned) slotNames.size() ? slotNames[(size_t) slot] : juce::String();
}

// Sources and targets draw their numbers from the same counter, so these two tables are indexed by
// slot of either kind and have to cover both.
void ModulationMatrix::growSlotVectors (int slot)
{
    const auto needed = (size_t) slot + 1;
    if (slotNames.size() < needed)
        slotNames.resize (needed);
    if (slotSources.size() < needed)
        slotSources.resize (needed);
}

// Registers a target under a unique name and returns its slot. A name that is already known
// returns its existing slot, and the range, flag and owner of the repeated call are ignored.
int ModulationMatrix::addTargetSlot (const juce::String& slotName, const juce::NormalisableRange<float>& range,
                                     bool modeFlag, ModulationSource* owner)
{
    const auto existing = getSlotIndex (slotName);
    if (existing >= 0)
        return existing;

    const auto slot = nextSlot++;
    slotIndexByName[slotName] = slot;
    growSlotVectors (slot);
    slotNames[(size_t) slot] = slotName;

    // The table is indexed by slot number, so the numbers taken by sources in between stay as
    // nullptr gaps that readers have to check.
    if (targets.size() < (size_t) slot + 1)
        targets.resize ((size_t) slot + 1, nullptr);

    auto* target = new ModulationTarget();
    target->slotIndex = slot;
    target->range = range;
    target->modeFlag = modeFlag;
    target->minValue = range.start;
    target->maxValue = range.end;
    target->linearScale = range.end - range.start;
    // Kept as a reciprocal next to the range limits: a skew of 0.5 gives 2, a skew of 1 gives 1
    // and also marks the target as linear.
    target->inverseSkew = 1.0f / range.skew;
    target->linear = (range.skew == 1.0f);
    // The target refers to the matrix's own mute table instead of a copy, so it must not outlive
    // the matrix.
    target->mutedSources = &mutedSources;
    targets[(size_t) slot] = target;

    if (slotOwners.size() < (size_t) slot + 1)
        slotOwners.resize ((size_t) slot + 1, nullptr);
    slotOwners[(size_t) slot] = owner;
    return slot;
}

// Registers one source output and returns its slot. Calling it again with the same name keeps the
// first source and output index, but takes over the new rate and may enlarge the buffer.
int ModulationMatrix::addSourceSlot (const juce::String& slotName, ModulationSource* source, int outputIndex,
                                     double rate, int bufferLength)
{
    auto slot = getSlotIndex (slotName);
    if (slot < 0)
    {
        slot = nextSlot++;
        slotIndexByName[slotName] = slot;
        growSlotVectors (slot);
        slotNames[(size_t) slot] = slotName;
        slotSources[(size_t) slot] = { source, outputIndex, slotName };

        // Growing this outer vector can move its elements, and applyToLive hands their addresses
        // to targets. Source slots therefore have to be registered before connections are applied.
        if (slotBuffers.size() < (size_t) slot + 1)
            slotBuffers.resize ((size_t) slot + 1);
        if (slotSteps.size() < (size_t) slot + 1)
            slotSteps.resize ((size_t) slot + 1);
        currentValues.growTo (slot + 1, 0.0f);
        mutedSources.growTo (slot + 1, false);
        slotBuffers[(size_t) slot].assign ((size_t) juce::jmax (0, bufferLength), 0.0f);

        if (lastStepIndex.size() < (size_t) slot + 1)
            lastStepIndex.resize ((size_t) slot + 1, -1);
        if (decimated.size() < (size_t) slot + 1)
            decimated.resize ((size_t) slot + 1, false);
        if (slotRates.size() < (size_t) slot + 1)
            slotRates.resize ((size_t) slot + 1, 0.0);
    }

    slotRates[(size_t) slot] = rate;
    // A rate of 0 means not decimated, as does 4000 or more; a source at 1000 is treated as
    // decimated.
    decimated[(size_t) slot] = rate > 0.0 && rate < 4000.0;
    auto& buffer = slotBuffers[(size_t) slot];
    // The buffer is enlarged here but not shrunk, so a repeated registration with a smaller length
    // leaves it as it is.
    if ((int) buffer.size() < bufferLength)
        buffer.resize ((size_t) bufferLength, 0.0f);
    return slot;
}

// Sizes storage for the block length and clears held steps and current values, while the routing
// stays in place. It allocates and touches what the audio thread reads, so it must run while no
// audio is processed and after the slots are registered.
void ModulationMatrix::prepare (int newBlockSize, double newSampleRate)
{
    blockSize = newBlockSize;
    // Resizing may move the samples, but the vector object keeps its address, which is what the
    // targets were given.
    for (auto& buffer : slotBuffers)
        buffer.resize ((size_t) juce::jmax (0, newBlockSize), 0.0f);

    // Room for the steps of a whole block; the buffer takes over from steps that do not fit.
    slotSteps.resize (slotBuffers.size());
    for (size_t slot = 0; slot < slotSteps.size(); ++slot)
    {
        auto& steps = slotSteps[slot];
        const auto rate = slot < slotRates.size() ? slotRates[slot] : 0.0;
        const auto mostSteps = HeldSteps::mostPerBlock (rate, newBlockSize, newSampleRate);
        steps.starts.reserve (mostSteps);
        steps.values.reserve (mostSteps);
        steps.count = 0;
        // Together with a count of 0 this says that no steps are waiting, so markBufferCurrent
        // will not spread steps from before the call over the buffer.
        steps.written = true;
    }

    if (nextSlot > 0)
    {
        // nextSlot is one past the highest slot of either kind, so these tables can be indexed
        // with a source number even when targets were registered in between.
        const auto count = (size_t) nextSlot;
        currentValues.resize (nextSlot, 0.0f);
        mutedSources.resize (nextSlot, false);
        lastStepIndex.resize (count, -1);
        decimated.resize (count, false);
        slotRates.resize (count, 0.0);
    }
    sampleRate = newSampleRate;
    currentValues.fill (0.0f);

    // A target holds at most one input per source slot and the routing at most one connection
    // per (source, target): reserve both now, so applying edits on the audio thread never grows
    // a vector.
    const auto numSourceSlots = (int) slotBuffers.size();
    int numTargetSlots = 0;
    for (auto* target : targets)
    {
        if (target != nullptr)
        {
            target->inputs.reserve ((size_t) numSourceSlots);
            ++numTargetSlots;
        }
    }
    // The source figure is the highest source slot plus one, so it is an upper bound. With targets
    // in slots 0 to 2 and sources in 3 and 4 it is 5, which gives room for 5 x 3 = 15 connections,
    // or the initial capacity if that is larger.
    const auto mostConnections = (size_t) juce::jmax (kInitialConnectionCapacity, numSourceSlots * numTargetSlots);
    if (connections.capacity() < mostConnections)
        connections.reserve (mostConnections);
}

//==============================================================================
void ModulationMatrix::log (const juce::String& message) const
{
    if (sharedData != nullptr && sharedData->logger != nullptr)
        sharedData->logger->log (message);
}

// The common path of every edit. The batch is queued under one hold of the lock, so the audio
// thread takes it whole or not at all and cannot meet a half-loaded routing.
void ModulationMatrix::queueEdits (const PendingEdit* edits, int count)
{
    if (count <= 0)
        return;

    {
        // Both sides see the same edits in the same order: the snapshot is changed while the
        // queue lock is held, so no other queuing thread can interleave.
        const juce::ScopedLock queueScope (queueLock);
        for (int i = 0; i < count; ++i)
            pendingChanges.push_back (edits[i]);

        {
            // Taken inside the queue lock. Code that needs both locks has to keep this order, or
            // two threads could wait for each other.
            const juce::ScopedLock snapshotScope (snapshotLock);
            for (int i = 0; i < count; ++i)
                applyToSnapshot (edits[i]);
        }

        // Set while the queue lock is held, just as applyPendingChanges clears it under that lock.
        // Otherwise a clear could wipe out the mark of edits that were queued but not yet taken.
        dirty.exchange (true);
    }

    // Called on the editing thread once both locks are released, so a slow listener does not make
    // the audio thread's try-lock fail.
    if (onConnectionsChanged)
        onConnectionsChanged();
}

// The caller must hold snapshotLock. Logging and allocating are acceptable on this side because it
// runs on the editing thread, unlike applyToLive.
void ModulationMatrix::applyToSnapshot (const PendingEdit& edit)
{
    using Kind = PendingEdit::Kind;
    switch (edit.kind)
    {
        case Kind::add:
        {
            if (snapshot.size() == snapshot.capacity())
            {
                const auto newCapacity = snapshot.size() + (size_t) kConnectionCapacityStep;
                snapshot.reserve (newCapacity);
                log ("ModMatrix: Reserving new capacity for connections vector: " + juce::String ((int) newCapacity));
            }
            // Erasing first keeps one entry per pair, so adding an existing pair replaces its
            // amount and moves it to the end: A, B becomes B, A when A is added again.
            eraseConnections (snapshot, edit.source, edit.target);
            snapshot.push_back ({ edit.source, edit.target, edit.amount, edit.offset });
            log ("ModMatrix: Added connection: " + getSlotName (edit.source) + " -> " + getSlotName (edit.target)
                 + " (amount: " + juce::String (edit.amount) + ")");
            break;
        }
        case Kind::remove:
            eraseConnections (snapshot, edit.source, edit.target);
            break;
        case Kind::removeSource:
            eraseSourceConnections (snapshot, edit.source);
            break;
        case Kind::clearAll:
            snapshot.clear();
            log ("ModMatrix: All modulation connections cleared");
            break;
        // For this kind the source field carries the number of connections that follow and the
        // target field carries the voice index; neither is a slot.
        case Kind::loadBegin:
            snapshot.clear();
            if (snapshot.capacity() < (size_t) edit.source + (size_t) kConnectionCapacityStep)
                snapshot.reserve ((size_t) edit.source + (size_t) kConnectionCapacityStep);
            log ("ModMatrix: Loaded " + juce::String (edit.source) + " connections for voice "
                 + juce::String (edit.target));
            break;
        case Kind::loadAdd:
            // Relies on loadBegin having emptied the list and reserved room for the whole batch,
            // so it neither searches for an earlier pair nor checks the capacity.
            snapshot.push_back ({ edit.source, edit.target, edit.amount, edit.offset });
            break;
    }
}

// Replays one edit on the audio side. It has to treat the connection list and the targets' inputs
// together, because the inputs are what a target was given to work with while the list answers
// per-connection questions.
void ModulationMatrix::applyToLive (const PendingEdit& edit)
{
    using Kind = PendingEdit::Kind;
    switch (edit.kind)
    {
        case Kind::add:
        {
            if (connections.size() == connections.capacity())
                connections.reserve (connections.size() + (size_t) kConnectionCapacityStep);
            eraseConnections (connections, edit.source, edit.target);
            auto* target = getTargetObject (edit.target);
            // The old input goes before the new one is set, so a repeated add replaces the
            // source's contribution instead of leaving the earlier input beside it.
            if (target != nullptr)
                target->removeInputsFrom (edit.source);
            connections.push_back ({ edit.source, edit.target, edit.amount, edit.offset });
            if (target != nullptr)
            {
                // The source index needs no check here because addConnection has already compared
                // it with slotBuffers, which does not shrink.
                target->setSourceAmount (&slotBuffers[(size_t) edit.source], edit.amount, edit.source,
                                         stepsOf (edit.source));
                target->offset = edit.offset;
            }
            break;
        }
        case Kind::remove:
            eraseConnections (connections, edit.source, edit.target);
            if (auto* target = getTargetObject (edit.target))
                target->removeInputsFrom (edit.source);
            break;
        case Kind::removeSource:
            // The inputs must be removed before the list is changed, since the connections are
            // what tells which targets this source feeds.
            for (const auto& c : connections)
                if (c.sourceIndex == edit.source)
                    if (auto* target = getTargetObject (c.targetIndex))
                        target->removeInputsFrom (edit.source);
            eraseSourceConnections (connections, edit.source);
            break;
        case Kind::clearAll:
        case Kind::loadBegin:
            connections.clear();
            // Walks the targets rather than the connections, so inputs and offsets are reset even
            // on a target that has no entry in the list.
            for (auto* target : targets)
            {
                if (target != nullptr)
                {
                    target->inputs.clear();
                    target->offset = 0.0f;
                }
            }
            // The source field is the coming number of connections. Reserving once here spares the
            // loadAdd edits from growing the vector one after another.
            if (edit.kind == Kind::loadBegin
                && connections.capacity() < (size_t) edit.source + (size_t) kConnectionCapacityStep)
                connections.reserve ((size_t) edit.source + (size_t) kConnectionCapacityStep);
            break;
        case Kind::loadAdd:
            connections.push_back ({ edit.source, edit.target, edit.amount, edit.offset });
            if (auto* target = getTargetObject (edit.target))
            {
                // loadConnections passes its list on without checking slots, so the bound is
                // tested here before an address is taken.
                if ((unsigned) edit.source < (unsigned) slotBuffers.size())
                    target->setSourceAmount (&slotBuffers[(size_t) edit.source], edit.amount, edit.source,
                                             stepsOf (edit.source));
                target->offset = edit.offset;
            }
            break;
    }
}

//==============================================================================
void ModulationMatrix::addConnection (int source, int target, float amount, float offset)
{
    // A pair that names no source buffer or no target object is dropped silently: nothing is
    // queued and no callback runs.
    if (source < 0 || target < 0 || source >= (int) slotBuffers.size() || target >= (int) targets.size()
        || targets[(size_t) target] == nullptr)
        return;
    // A non-finite amount would poison every sample of the target.
    if (! std::isfinite (amount) || ! std::isfinite (offset))
        return;

    PendingEdit edit;
    edit.kind = PendingEdit::Kind::add;
    edit.source = source;
    edit.target = target;
    edit.amount = amount;
    edit.offset = offset;
    queueEdits (&edit, 1);
}

// The pair is not checked. Removing one that does not exist changes no connection, yet the edit is
// still queued and the change callback still runs.
void ModulationMatrix::removeConnection (int source, int target)
{
    PendingEdit edit;
    edit.kind = PendingEdit::Kind::remove;
    edit.source = source;
    edit.target = target;
    queueEdits (&edit, 1);
}

void ModulationMatrix::removeSourceConnections (int source)
{
    PendingEdit edit;
    edit.kind = PendingEdit::Kind::removeSource;
    edit.source = source;
    queueEdits (&edit, 1);
}

void ModulationMatrix::clearAllConnections()
{
    PendingEdit edit;
    edit.kind = PendingEdit::Kind::clearAll;
    queueEdits (&edit, 1);
}

// Replaces the whole routing with the list. The opening loadBegin edit is sent even for an empty
// list, so loading nothing clears the routing.
void ModulationMatrix::loadConnections (const std::vector<Connection>& list, int voiceIndex)
{
    std::vector<PendingEdit> edits;
    edits.reserve (list.size() + 1);

    PendingEdit begin;
    begin.kind = PendingEdit::Kind::loadBegin;
    begin.source = (int) list.size();
    begin.target = voiceIndex;
    edits.push_back (begin);

    for (const auto& c : list)
    {
        PendingEdit add;
        add.kind = PendingEdit::Kind::loadAdd;
        add.source = c.sourceIndex;
        add.target = c.targetIndex;
        add.amount = c.amount;
        add.offset = c.offset;
        edits.push_back (add);
    }
    queueEdits (edits.data(), (int) edits.size());
}

// Reads the voice number out of the slot names, taking the first one met that has text before an
// '@' and assuming the others belong to the same voice. A name such as "x@3#1" is cut to "3" and
// gives 3; without such a name the result is 0.
int ModulationMatrix::findVoiceIndex() const
{
    for (const auto& entry : slotIndexByName)
    {
        const auto& slotName = entry.first;
        const auto at = slotName.indexOfChar ('@');
        if (at <= 0)
            continue;

        auto rest = slotName.substring (at + 1);
        const auto hash = rest.indexOfChar ('#');
        if (hash > 0)
            rest = rest.substring (0, hash);

        int value = 0;
        bool negative = false;
        auto p = rest.getCharPointer();
        if (*p == '-' || *p == '+')
        {
            negative = *p == '-';
            ++p;
        }
        // Stops at the first character that is not a digit, so "12b" gives 12 and a text without
        // digits gives 0.
        while (*p >= '0' && *p <= '9')
        {
            value = value * 10 + (int) (*p - '0');
            ++p;
        }
        return negative ? -value : value;
    }
    return 0;
}

// Turns saved connections into slot numbers and replaces the routing with them. Returns how many
// were accepted; other child types, unknown slots and unusable numbers are skipped without
// stopping the load.
int ModulationMatrix::loadConnectionsTree (const juce::ValueTree& connectionsTree)
{
    const auto voice = findVoiceIndex();
    std::vector<Connection> list;

    for (int i = 0; i < connectionsTree.getNumChildren(); ++i)
    {
        const auto child = connectionsTree.getChild (i);
        if (! child.hasType ("CONNECTION"))
            continue;

        // The saved ids may carry another voice's number. Rewriting it to this matrix's voice lets
        // one saved routing be loaded into each voice.
        const auto sourceId = retargetSlotName (child.getProperty ("sourceId").toString(), voice);
        const auto targetId = retargetSlotName (child.getProperty ("targetId").toString(), voice);
        const auto source = getSlotIndex (sourceId);
        const auto target = getSlotIndex (targetId);
        if (source < 0 || target < 0)
            continue;

        const auto amount = (float) (double) child.getProperty ("amount", 0.0);
        const auto offset = (float) (double) child.getProperty ("offset", 0.0);
        // Only finite values below the sanity bound reach the routing.
        if (! std::isfinite (amount) || ! std::isfinite (offset) || std::abs (amount) >= 1.0e30f
            || std::abs (offset) >= 1.0e30f)
            continue;

        list.push_back ({ source, target, amount, offset });
    }

    // Also runs when no entry was accepted, in which case the previous routing is cleared.
    loadConnections (list, voice);
    return (int) list.size();
}

// Replaces the digits after the first '@' and keeps the rest: "x@2#0" for voice 5 becomes "x@5#0".
// An id without '@' is returned unchanged.
juce::String ModulationMatrix::retargetSlotName (const juce::String& id, int voiceIndex)
{
    const auto at = id.indexOfChar ('@');
    if (at < 0)
        return id;

    auto end = at + 1;
    while (end < id.length() && juce::CharacterFunctions::isDigit (id[end]))
        ++end;
    return id.substring (0, at) + "@" + juce::String (voiceIndex) + id.substring (end);
}

//==============================================================================
bool ModulationMatrix::applyPendingChanges()
{
    // The usual case is that nothing was edited, and then the block costs one atomic load and no
    // lock.
    if (! dirty.load (std::memory_order_acquire))
        return false;

    {
        // Never wait for an editor: if it is queuing right now, take the batch next block.
        const juce::ScopedTryLock queueScope (queueLock);
        // The dirty flag is left set, so the next call tries again and no edit is lost.
        if (! queueScope.isLocked())
            return false;

        // Swapping exchanges the storage in constant time, so the lock is held briefly and the
        // edits are applied after its release. Editors continue with the queue emptied last time,
        // including its capacity.
        std::swap (pendingChanges, applyingChanges);
        dirty.exchange (false);
    }

    if (applyingChanges.empty())
        return false;

    for (const auto& edit : applyingChanges)
        applyToLive (edit);
    applyingChanges.clear();

    // Runs on the thread that applied the edits, which is the audio thread in normal use, so the
    // callback must not block or allocate.
    if (onRoutingChanged)
        onRoutingChanged();
    return true;
}

//==============================================================================
void ModulationMatrix::setSourceBlock (int slot, const float* data, int count, int start)
{
    if (slot < 0 || slot >= (int) slotBuffers.size())
        return;

    auto& buffer = slotBuffers[(size_t) slot];
    if (buffer.empty())
        buffer.assign ((size_t) kDefaultSlotBufferSize, 0.0f);
    if (count < 1 || data == nullptr)
        return;
    // Must come before the copy. Steps still waiting from an earlier hand-over would otherwise be
    // written later, over the new samples.
    markBufferCurrent (slot);

    start = juce::jmax (0, start);
    // The end of the written range counts, not the number of samples: 64 samples from position 32
    // need a buffer of 96.
    if ((int) buffer.size() < start + count)
        buffer.resize ((size_t) (start + count), 0.0f);

    std::copy (data, data + count, buffer.begin() + start);
    // Block-rate readers see one value per slot, and the last sample is the newest.
    currentValues.set (slot, data[count - 1]);
}

void ModulationMatrix::setSourceValue (int slot, float value, int sampleIndex, double sampleRateHz)
{
    if (slot < 0 || slot >= (int) slotBuffers.size())
        return;

    markBufferCurrent (slot);
    auto& buffer = slotBuffers[(size_t) slot];
    if (buffer.empty())
        buffer.assign ((size_t) kDefaultSlotBufferSize, 0.0f);

    // Every slot keeps a full-rate layout: a decimated source hands over its held value at
    // every sample, so per-sample readers and getModulationAt read position i alike. The step
    // index is still tracked for the slot's bookkeeping.
    if ((size_t) slot < decimated.size() && decimated[(size_t) slot])
    {
        const auto rate = slotRates[(size_t) slot];
        // The index tells which step of the slower source a sample falls in: rate 1000 at 48000 Hz
        // puts sample 100 at 1000 x 100 / 48000 = 2.08, so step 2. Rates at or above 0.8 of the
        // sample rate are not tracked.
        if (rate > 0.0 && sampleRateHz > 0.0 && rate < 0.8 * sampleRateHz)
            lastStepIndex[(size_t) slot] = juce::jmax (0, (int) std::floor (rate * sampleIndex / sampleRateHz));
    }

    // An index outside the buffer writes no sample and does not grow the buffer, but the current
    // value below is still updated.
    if (sampleIndex >= 0 && sampleIndex < (int) buffer.size())
        buffer[(size_t) sampleIndex] = value;
    currentValues.set (slot, value);
}

// Has to run before samples are written to a slot directly. It makes the buffer the valid form of
// the slot's data and drops the held steps.
void ModulationMatrix::markBufferCurrent (int slot) noexcept
{
    if ((size_t) slot >= slotSteps.size())
        return;
    // Samples written now go over whatever an earlier hand-over left as steps.
    auto& steps = slotSteps[(size_t) slot];
    // The steps are written out rather than discarded because the caller may overwrite just part
    // of the block, and the remainder must still show the held values.
    if (! steps.written)
        steps.writeTo (slotBuffers[(size_t) slot]);
    steps.count = 0;
}

// Takes a block as runs of constant value, where step k lasts from starts[k] up to the next start
// or the block's end; starts must ascend. Normally the steps are stored and the buffer is left
// unwritten, which saves filling it. With a stride of 2, step 3 reads values[6], so several
// outputs can share one array.
void ModulationMatrix::setSourceSteps (int slot, const int* starts, const float* values, int valueStride, int count,
                                       int numSamples)
{
    if (slot < 0 || slot >= (int) slotBuffers.size() || count < 1 || numSamples < 1 || starts == nullptr
        || values == nullptr)
        return;

    auto& steps = slotSteps[(size_t) slot];
    // The capacity reserved by prepare is the limit, so storing steps does not allocate. A first
    // step that starts after 0 would leave the opening samples without a value, so it takes the
    // buffer path too.
    if ((size_t) count > steps.starts.capacity() || starts[0] != 0)
    {
        // More steps than prepared for: the buffer takes the block as before.
        markBufferCurrent (slot);
        auto& buffer = slotBuffers[(size_t) slot];
        if ((int) buffer.size() < numSamples)
            buffer.resize ((size_t) numSamples, 0.0f);
        for (int k = 0; k < count; ++k)
        {
            // With starts 0, 20 and 45 in a block of 64, the runs are 0 to 19, 20 to 44 and 45 to
            // 63. Ends beyond the block are cut to its length.
            const auto end = juce::jmin (k + 1 < count ? starts[k + 1] : numSamples, numSamples);
            std::fill (buffer.begin() + juce::jlimit (0, numSamples, starts[k]), buffer.begin() + end,
                       values[(size_t) k * (size_t) valueStride]);
        }
        currentValues.set (slot, values[(size_t) (count - 1) * (size_t) valueStride]);
        return;
    }

    auto& buffer = slotBuffers[(size_t) slot];
    // The samples are not filled in yet, but the room is made now so that a later write of the
    // steps finds the whole block.
    if ((int) buffer.size() < numSamples)
        buffer.resize ((size_t) numSamples, 0.0f);

    steps.starts.resize ((size_t) count);
    steps.values.resize ((size_t) count);
    for (int k = 0; k < count; ++k)
    {
        steps.starts[(size_t) k] = starts[k];
        steps.values[(size_t) k] = values[(size_t) k * (size_t) valueStride];
    }
    steps.count = count;
    steps.length = numSamples;
    // Marks the buffer as out of date, which makes markBufferCurrent write the steps before other
    // samples go in.
    steps.written = false;
    currentValues.set (slot, steps.values[(size_t) count - 1]);
}

//==============================================================================
std::vector<ModulationMatrix::Connection> ModulationMatrix::getConnectionsSnapshot() const
{
    // The copy is made before the lock is released, so the caller can keep it while edits go on.
    const juce::ScopedLock scope (snapshotLock);
    return snapshot;
}

// Spares the copy, but the reader runs with snapshotLock held. It should be short, because a
// waiting editor holds queueLock and so puts off the audio thread's edits, and it must not keep
// the reference.
void ModulationMatrix::withSnapshot (const std::function<void (const std::vector<Connection>&)>& reader) const
{
    const juce::ScopedLock scope (snapshotLock);
    reader (snapshot);
}

// Counts distinct ends of the published connections: 1 to 5, 1 to 6 and 2 to 5 give three
// connections, two active sources and two active targets. Edits the audio thread has not applied
// yet are included.
ModulationMatrix::Statistics ModulationMatrix::getStatistics() const
{
    Statistics stats;
    const juce::ScopedLock scope (snapshotLock);
    stats.numConnections = (int) snapshot.size();

    std::vector<int> sources;
    for (const auto& c : snapshot)
        if (std::find (sources.begin(), sources.end(), c.sourceIndex) == sources.end())
            sources.push_back (c.sourceIndex);
    stats.numActiveSources = (int) sources.size();

    // Target activity as the published routing describes it.
    std::vector<int> activeTargets;
    for (const auto& c : snapshot)
        if (getTargetObject (c.targetIndex) != nullptr
            && std::find (activeTargets.begin(), activeTargets.end(), c.targetIndex) == activeTargets.end())
            activeTargets.push_back (c.targetIndex);
    stats.numActiveTargets = (int) activeTargets.size();

    // Slot totals come from registration, so they also include slots that nothing is connected to.
    for (const auto& entry : slotIndexByName)
    {
        const auto slot = (size_t) entry.second;
        if (slot < slotSources.size() && slotSources[slot].source != nullptr)
            ++stats.numSourceSlots;
        if (slot < targets.size() && targets[slot] != nullptr)
            ++stats.numTargetSlots;
    }
    return stats;
}

// Stored without a lock, so it should be set before other threads can queue edits. It reports
// queued edits, not applied ones.
void ModulationMatrix::setOnConnectionsChanged (std::function<void()> callback)
{
    onConnectionsChanged = std::move (callback);
}

// Has to be set while no audio is running, because applyPendingChanges reads the callback without
// a lock.
void ModulationMatrix::setOnRoutingChanged (std::function<void()> callback)
{
    onRoutingChanged = std::move (callback);
}
} // namespace zyo
