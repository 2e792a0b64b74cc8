#pragma once

#include <juce_core/juce_core.h>

#include "modulation/ModulationMatrix.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zyo
{
class ITriggerable;
class ModulationSource;
class DisplayData;

// A named set of modulators around one ModulationMatrix: runs its modulators once per block
// into the matrix and answers the sound modules' per-sample questions. The synth-wide context
// lists the voice contexts as children; each voice context points back to it as its parent.
class ModulationContext
{
public:
    explicit ModulationContext (const juce::String& contextName);
    virtual ~ModulationContext();

    virtual void prepareToPlay (int blockSize, double sampleRate);
    virtual void processBlock (int numSamples, double sampleRate);
    virtual void processSamples (int numSamples, double sampleRate);
    virtual void setParentMatrix (ModulationMatrix*) {}
    virtual void processSampleStep (int sampleIndex, double sampleRate);
    virtual void endSample() {}

    // Audio thread, once per block: applies queued edits, then runs the modulators.
    void processModulators (int numSamples, double sampleRate);

    // Registration only (message thread, before audio): takes ownership of source, binds it
    // and gives each of its outputs a slot named "<source name>#<output>".
    void registerModulator (std::unique_ptr<ModulationSource> source);

    //==============================================================================
    // Per-sample readers (audio thread, no locks)

    // The target's modulated value of base at sample i; base when target has no target object.
    inline float getModulatedValue (int target, float base, int sampleIndex) const noexcept
    {
        if (matrix == nullptr)
            return base;
        if (const auto* t = matrix->getTargetObject (target))
            return t->getModulatedValue (base, sampleIndex);
        return base;
    }

    // Per-connection sum of this matrix plus the parent's own sum for the same target.
    inline float getModulationAt (int target, int sampleIndex) const noexcept
    {
        auto sum = getOwnModulationAt (target, sampleIndex);
        if (parent != nullptr)
            sum += parent->getOwnModulationAt (target, sampleIndex);
        return sum;
    }

    inline float getOwnModulationAt (int target, int sampleIndex) const noexcept
    {
        return matrix != nullptr ? matrix->getModulationAt (target, sampleIndex) : 0.0f;
    }

    // Block-rate form over the sources' current values.
    float getBlockModulatedValue (int target, float base) const noexcept;
    // Current value x amount + offset of the first live connection (source, target), or 0.
    float getConnectionContribution (int source, int target) const noexcept;

    // Message thread: offset + amount x current value summed over the snapshot, plus the parent's.
    float getTotalModulation (int target) const;

    //==============================================================================
    ModulationMatrix* getMatrix() const noexcept { return matrix.get(); }
    const juce::String& getName() const noexcept { return name; }
    const std::vector<std::unique_ptr<ModulationSource>>& getModulators() const noexcept { return modulators; }
    void markRoutingDirty() noexcept { routingDirty.store (true, std::memory_order_release); }

    DisplayData* sharedData = nullptr;
    juce::String name;
    std::unique_ptr<ModulationMatrix> matrix;
    std::vector<std::unique_ptr<ModulationSource>> modulators;
    std::vector<ModulationContext*> children;
    ModulationContext* parent = nullptr;
    bool perSampleMode = false;
    bool prepared = false;
    std::atomic<bool> modulatableChecked { false };
    std::atomic<bool> hasModulatableModulator { false };
    std::vector<ModulationSource*> blockRateModulators;
    std::vector<ModulationSource*> perSampleModulators;
    std::atomic<bool> routingDirty { true };

protected:
    void logWarning (const juce::String& message) const;

private:
    void scanForModulatableModulators();
    void rebuildModulatorLists();
    void writeBlockOutputs (ModulationSource& source, int numSamples);
    void runPerSample (const std::vector<ModulationSource*>& list, int numSamples, double sampleRate);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationContext)
};

// The per-voice context "voice_<n>" that each voice drives.
class VoiceModulationContext : public ModulationContext
{
public:
    VoiceModulationContext (const juce::String& contextName, int voice);

    // Refills triggerables with the modulators that are ITriggerable, in modulator order.
    // Called by the processor's prepareToPlay (message thread, no audio running).
    void refreshTriggerables();

    std::vector<ITriggerable*> triggerables;
    int noteNumber = -1;
    int voiceIndex = 0;
};

// The synth-wide context "synth"; holds no modulators, only the voice contexts as children.
class SynthModulationContext : public ModulationContext
{
public:
    SynthModulationContext() : ModulationContext ("synth") {}
    explicit SynthModulationContext (const juce::String& contextName) : ModulationContext (contextName) {}
};
} // namespace zyo
