/*
 * Owns a set of modulation sources and the matrix they feed, and decides how each one is run.
 * Registration gives a source its context, name and matrix rows, and prepareToPlay reserves the
 * working lists. Each block then applies pending matrix changes, re-sorts the sources if the
 * routing changed, runs independent sources as whole blocks and runs the ones modulated by others
 * sample by sample. Children follow after their parent, with access to its matrix. The value
 * queries add up connection amounts and offsets for a single target.
 */
#include "modulation/ModulationContext.h"

#include "common/DisplayData.h"
#include "modulation/ModulationSource.h"
#include "services/ThreadSafeLogger.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
// The routing callback captures this and walks the children, so it relies on the matrix not
// outliving the context. The lists start out dirty, which makes the first prepared block build
// them.
ModulationContext::ModulationContext (const juce::String& contextName)
    : name (contextName),
      matrix (std::make_unique<ModulationMatrix>())
{
    routingDirty.store (true);
    matrix->setOnRoutingChanged ([this]
                                 {
                                     markRoutingDirty();
                                     for (auto* child : children)
                                         if (child != nullptr)
                                             child->markRoutingDirty();
                                 });
}

ModulationContext::~ModulationContext()
{
    // A child that goes first leaves its parent's list, so the parent never reads a dead child.
    if (parent != nullptr)
    {
        auto& siblings = parent->children;
        siblings.erase (std::remove (siblings.begin(), siblings.end(), this), siblings.end());
        parent = nullptr;
    }

    // Children are not owned. Their back pointer is cleared so that a child destroyed later does
    // not touch this context's list.
    for (auto* child : children)
        if (child != nullptr && child->parent == this)
            child->parent = nullptr;
    children.clear();
    // The two run lists hold raw pointers into modulators, so they are emptied before the sources
    // are destroyed.
    blockRateModulators.clear();
    perSampleModulators.clear();
    modulators.clear();
    matrix.reset();
}

void ModulationContext::logWarning (const juce::String& message) const
{
    // The message is dropped when there is no shared data or no logger.
    if (sharedData != nullptr && sharedData->logger != nullptr)
        sharedData->logger->log (message);
}

//==============================================================================
void ModulationContext::scanForModulatableModulators()
{
    bool found = false;
    for (const auto& modulator : modulators)
    {
        if (dynamic_cast<ModulatableModulator*> (modulator.get()) != nullptr)
        {
            found = true;
            break;
        }
    }
    // The result is stored before the checked flag, so a reader that sees the flag set also sees
    // the matching result. registerModulator clears the flag to force a new scan.
    hasModulatableModulator.store (found);
    modulatableChecked.store (true);
}

void ModulationContext::prepareToPlay (int blockSize, double sampleRate)
{
    if (matrix != nullptr)
        matrix->prepare (blockSize, sampleRate);

    for (auto& modulator : modulators)
        modulator->prepareToPlay (blockSize, sampleRate);
    for (auto* child : children)
        if (child != nullptr)
            child->prepareToPlay (blockSize, sampleRate);

    // The scan walks the sources with dynamic_cast, so its result is kept until another source is
    // registered.
    if (! modulatableChecked.load())
        scanForModulatableModulators();

    if (hasModulatableModulator.load())
        perSampleMode = true;
    // From here on processModulators uses the sorted lists instead of its fallback path.
    prepared = true;

    // The rebuilt lists never hold more than every modulator: no growth on the audio thread.
    blockRateModulators.reserve (modulators.size());
    perSampleModulators.reserve (modulators.size());
}

void ModulationContext::processBlock (int numSamples, double sampleRate)
{
    // This context's sources run first, so a child that reads the parent matrix finds this block's
    // values there.
    processModulators (numSamples, sampleRate);
    for (auto* child : children)
    {
        if (child == nullptr)
            continue;
        // The pointer is handed over on each block, before the child starts its own processing.
        child->setParentMatrix (matrix.get());
        child->processBlock (numSamples, sampleRate);
    }
}

void ModulationContext::processSamples (int numSamples, double sampleRate)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // All sources complete one sample before endSample closes it, and the next sample begins
        // after that.
        processSampleStep (i, sampleRate);
        endSample();
    }
}

void ModulationContext::processSampleStep (int sampleIndex, double sampleRate)
{
    for (auto& modulator : modulators)
    {
        // Each value goes to the matrix before the next source runs, so registration order decides
        // which sources come later within the same sample.
        modulator->processSample (sampleRate, sampleIndex);
        if (matrix == nullptr)
            continue;
        // The row and value lists can be shorter than numOutputs, so both sizes are checked. A row
        // of -1 marks an output without a matrix slot.
        for (int j = 0; j < modulator->numOutputs && j < (int) modulator->matrixRows.size(); ++j)
        {
            const auto row = modulator->matrixRows[(size_t) j];
            if (row >= 0 && j < (int) modulator->sampleValues.size())
                matrix->setSourceValue (row, modulator->sampleValues[(size_t) j], sampleIndex, sampleRate);
        }
    }
}

//==============================================================================
void ModulationContext::rebuildModulatorLists()
{
    blockRateModulators.clear();
    perSampleModulators.clear();

    for (auto& owned : modulators)
    {
        auto* modulator = owned.get();
        bool modulatedByAnother = false;

        // Sources that cannot be modulated skip the connection search and go straight to the block
        // list.
        if (matrix != nullptr && dynamic_cast<ModulatableModulator*> (modulator) != nullptr)
        {
            for (const auto& c : matrix->getLiveConnections())
            {
                const auto target = (size_t) c.targetIndex;
                const auto source = (size_t) c.sourceIndex;
                // Slot indices may be negative or beyond the table, so they are checked before the
                // lookup. Only connections that end on a parameter of this modulator count.
                if (c.targetIndex < 0 || target >= matrix->slotOwners.size()
                    || matrix->slotOwners[target] != modulator)
                    continue;
                if (c.sourceIndex < 0 || source >= matrix->slotSources.size())
                    continue;
                const auto* from = matrix->slotSources[source].source;
                // A source that modulates only itself stays in the block list. With LFO 1 feeding
                // LFO 2, LFO 1 runs as a block and LFO 2 per sample; if each feeds the other, both
                // run per sample.
                if (from != nullptr && from != modulator)
                {
                    modulatedByAnother = true;
                    break;
                }
            }
        }

        if (modulatedByAnother)
            perSampleModulators.push_back (modulator);
        else
            blockRateModulators.push_back (modulator);
    }
    routingDirty.store (false);
}

// Expects a matrix, which the caller has checked. Outputs without a row or buffer are logged and
// skipped, and the others continue.
void ModulationContext::writeBlockOutputs (ModulationSource& source, int numSamples)
{
    for (int m = 0; m < source.numOutputs; ++m)
    {
        const auto row = m < (int) source.matrixRows.size() ? source.matrixRows[(size_t) m] : -1;
        if (row < 0)
        {
            logWarning ("WARNING: Invalid matrix index for " + source.getName() + "#" + juce::String (m)
                        + " (index=" + juce::String (row) + ")");
            continue;
        }

        if (m < (int) source.outputBuffers.size() && ! source.outputBuffers[(size_t) m].empty())
        {
            // A source bound to this context has just copied its block here itself.
            if (source.getContext() == this && ! source.bypassed)
                continue;

            const auto& buffer = source.outputBuffers[(size_t) m];
            // The copy length is limited to the buffer, which can hold fewer values than the block
            // has samples when the source runs at a lower rate.
            matrix->setSourceBlock (row, buffer.data(), juce::jmin (numSamples, (int) buffer.size()), 0);
        }
        else
        {
            logWarning ("WARNING: Null buffer for " + source.getName() + "#" + juce::String (m));
        }
    }
}

void ModulationContext::runPerSample (const std::vector<ModulationSource*>& list, int numSamples, double sampleRate)
{
    // Samples form the outer loop so that sources that modulate each other advance together. With
    // the loops swapped, the first source would finish its block before the second had produced a
    // value.
    for (int i = 0; i < numSamples; ++i)
    {
        for (auto* modulator : list)
        {
            modulator->processSample (sampleRate, i);
            if (matrix == nullptr)
                continue;
            for (int j = 0; j < modulator->numOutputs && j < (int) modulator->matrixRows.size(); ++j)
            {
                const auto row = modulator->matrixRows[(size_t) j];
                if (row >= 0 && j < (int) modulator->sampleValues.size())
                    matrix->setSourceValue (row, modulator->sampleValues[(size_t) j], i, sampleRate);
            }
        }
        endSample();
    }
}

void ModulationContext::processModulators (int numSamples, double sampleRate)
{
    // Pending changes go in first, so that the lists and the sources below work with the
    // connections valid for this block.
    if (matrix != nullptr)
        matrix->applyPendingChanges();

    // Without prepareToPlay the run lists have no reserved space, so this path walks modulators
    // directly: whole blocks if none can be modulated, otherwise sample by sample.
    if (! prepared)
    {
        if (! perSampleMode)
        {
            if (! modulatableChecked.load())
                scanForModulatableModulators();
            if (! hasModulatableModulator.load())
            {
                for (auto& modulator : modulators)
                    modulator->processBlock (numSamples);
                return;
            }
        }
        processSamples (numSamples, sampleRate);
        return;
    }

    // Sorting is repeated only after a routing change, as it compares each modulatable source with
    // the live connections.
    if (routingDirty.load())
        rebuildModulatorLists();

    // Block sources go first, so their output for the whole block is in the matrix before the
    // per-sample sources begin.
    for (auto* modulator : blockRateModulators)
    {
        modulator->processBlock (numSamples);
        if (matrix != nullptr)
            writeBlockOutputs (*modulator, numSamples);
    }

    if (! perSampleModulators.empty() && numSamples >= 1)
        runPerSample (perSampleModulators, numSamples, sampleRate);
}

//==============================================================================
float ModulationContext::getBlockModulatedValue (int target, float base) const noexcept
{
    if (matrix == nullptr)
        return base;
    const auto* targetObject = matrix->getTargetObject (target);
    const auto& live = matrix->getLiveConnections();
    if (targetObject == nullptr || live.empty())
        return base;
    // A target that nothing feeds (the usual case for a modulator's own parameters) needs no walk
    // over the connections: the same test as the engine's routing check.
    if (targetObject->inputs.empty() && targetObject->offset == 0.0f)
        return base;

    float sum = 0.0f;
    for (const auto& c : live)
    {
        if (c.targetIndex != target)
            continue;
        float value = 0.0f;
        // A muted or invalid source counts as 0, yet its connection still adds the offset.
        if (c.sourceIndex >= 0 && c.sourceIndex < matrix->currentValues.size() && ! matrix->isSourceMuted (c.sourceIndex))
            value = matrix->getCurrentValue (c.sourceIndex);
        // With offset 0.1, amount 0.5 and a source value of 0.4 a connection adds 0.3. Several
        // connections to one target are summed before applySum combines them with the base.
        sum += c.offset + c.amount * value;
    }

    // A zero sum returns the base untouched, without a pass through applySum that could alter it.
    if (sum == 0.0f)
        return base;
    return targetObject->applySum (base, sum);
}

float ModulationContext::getConnectionContribution (int source, int target) const noexcept
{
    if (matrix == nullptr)
        return 0.0f;
    // Returns the first live connection that joins the pair. A result of 0 can also come from a
    // connection whose parts add up to 0.
    for (const auto& c : matrix->getLiveConnections())
        if (c.sourceIndex == source && c.targetIndex == target)
            return matrix->getCurrentValue (source) * c.amount + c.offset;
    return 0.0f;
}

float ModulationContext::getTotalModulation (int target) const
{
    if (matrix == nullptr)
        return 0.0f;

    float sum = 0.0f;
    // Walks a snapshot of the connections, unlike the block query, which uses the live list.
    for (const auto& c : matrix->getConnectionsSnapshot())
    {
        if (c.targetIndex != target)
            continue;
        const auto value = c.sourceIndex >= 0 ? matrix->getCurrentValue (c.sourceIndex) : 0.0f;
        sum += c.offset + c.amount * value;
    }
    // The same target index is passed up, and each parent adds its own parent's total in turn.
    if (parent != nullptr)
        sum += parent->getTotalModulation (target);
    return sum;
}

//==============================================================================
void ModulationContext::registerModulator (std::unique_ptr<ModulationSource> source)
{
    // Takes ownership of the source. A null pointer is ignored.
    if (source == nullptr)
        return;

    source->setContext (this);
    if (auto* voiceContext = dynamic_cast<VoiceModulationContext*> (this))
        source->voiceIndex = voiceContext->voiceIndex;

    if (auto* modulatable = dynamic_cast<ModulatableModulator*> (source.get()))
    {
        modulatable->context = this;
        // The part after the last underscore becomes the voice suffix: a context named "x_3" gives
        // "voice_3", and a name without an underscore is used whole.
        const auto underscore = name.lastIndexOfChar ('_');
        modulatable->name = "voice_" + (underscore >= 0 ? name.substring (underscore + 1) : name);
        // Context and name must be set by now, because the lookup builds destination names such as
        // "LFO1_RATE@3" from them.
        modulatable->updateModulationIndices();
    }

    if (matrix != nullptr)
    {
        for (int k = 0; k < source->numOutputs; ++k)
        {
            const auto slotName = source->getName() + "#" + juce::String (k);
            const auto rate = source->getModulationRate();

            int length;
            // Without a known rate the buffer is sized for one value per audio sample. Otherwise
            // it holds the values of one block plus two spare: 1000 Hz with 512 samples at 48000
            // Hz gives ceil(10.67) + 2 = 13, and never fewer than 4.
            if (rate <= 0.0 || matrix->sampleRate <= 0.0)
                length = juce::jmax (source->getBufferSize(), matrix->blockSize);
            else
                length = juce::jmax ((int) std::ceil (rate * matrix->blockSize / matrix->sampleRate) + 2,
                                     source->getBufferSize(), 4);

            const auto slot = matrix->addSourceSlot (slotName, source.get(), k, rate, length);
            // New entries start at -1, which the processing loops read as "no row".
            if ((int) source->matrixRows.size() <= k)
                source->matrixRows.resize ((size_t) k + 1, -1);
            source->matrixRows[(size_t) k] = slot;
        }
    }

    // The move empties source, so everything that reads it has to come before this line.
    modulators.push_back (std::move (source));
    modulatableChecked.store (false);
}

//==============================================================================
VoiceModulationContext::VoiceModulationContext (const juce::String& contextName, int voice)
    : ModulationContext (contextName),
      voiceIndex (voice)
{
}

// Collects the sources that react to notes, so that dynamic_cast is not needed for each note. The
// pointers are borrowed from modulators, so the list must be refreshed whenever that set changes.
void VoiceModulationContext::refreshTriggerables()
{
    triggerables.clear();
    for (auto& modulator : modulators)
        if (auto* triggerable = dynamic_cast<ITriggerable*> (modulator.get()))
            triggerables.push_back (triggerable);
}
} // namespace zyo
