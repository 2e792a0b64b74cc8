#pragma once

#include "support/HeadlessProcessor.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/ModulationContext.h"
#include "modulation/ModulationSource.h"
#include "modulation/editing/ModulationSourceInfo.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationTargetInfo.h"
#include "modulation/editing/ModulationUIManager.h"
#include "processor/SharedDataObject.h"

#include <memory>
#include <vector>

namespace zyo::test
{
// A modulator whose outputs are constants set by the test (output j = values[j]), counting
// how often it computed.
class ConstantModulator : public ModulationSource,
                          public ITriggerable
{
public:
    ConstantModulator (const juce::String& name, int outputs) : ModulationSource (name, outputs), values ((size_t) outputs, 0.0f) {}

    void computeOutputs (float* outputs, int sampleIndex) override
    {
        ++computeCount;
        lastComputedSample = sampleIndex;
        for (int j = 0; j < numOutputs; ++j)
            outputs[j] = values[(size_t) j];
    }

    void publishToDisplay (const float* v) override
    {
        ++publishCount;
        publishTicks.push_back (tickCount);
        lastPublished.assign (v, v + numOutputs);
    }

    float processSample (double rate, int index) override
    {
        ++tickCount;
        return ModulationSource::processSample (rate, index);
    }

    void trigger (float) override {}
    void release (float) override {}

    std::vector<float> values;
    int computeCount = 0;
    int lastComputedSample = -1;
    int publishCount = 0;
    long tickCount = 0;
    std::vector<long> publishTicks;
    std::vector<float> lastPublished;
};

// A modulator whose own parameters are targets (as the LFO and the others are).
class ModulatableConstantModulator : public ConstantModulator,
                                     public ModulatableModulator
{
public:
    using ConstantModulator::ConstantModulator;
    void updateModulationIndices() override
    {
        ++indexUpdates;
        findDestinationIndex ("LFO1_RATE", rateSlot);
    }
    int rateSlot = -1;
    int indexUpdates = 0;
};

// A processor with one float parameter per modulation target, ranged as the descriptor says.
class TargetParameterProcessor : public zyo::test::HeadlessProcessor
{
public:
    explicit TargetParameterProcessor (const juce::StringArray& leaveOut = {})
        : parameters (*this, nullptr, "PARAMETERS", makeLayout (leaveOut))
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const juce::StringArray& leaveOut)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& info : registerModulationTargets())
        {
            if (leaveOut.contains (info.parameterID))
                continue;
            // Frequencies get a skewed range, as real cutoff knobs do.
            juce::NormalisableRange<float> range (info.minimum, info.maximum);
            if (info.parameterID == "XPANDER_FREQ")
                range.setSkewForCentre (1000.0f);
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { info.parameterID, 1 },
                                                                     info.parameterID, range, info.minimum));
        }
        return layout;
    }

    juce::AudioProcessorValueTreeState parameters;
};

// The modulation world of the processor, built the way registration builds it, with constant
// modulators in place of the real kinds.
struct ModulationRig
{
    static constexpr int kNumVoices = 8;

    explicit ModulationRig (const juce::StringArray& leaveOut = {}, std::vector<juce::Colour> theme = {})
        : processor (leaveOut), shared (16)
    {
        system.setThemeSource (nullptr, [theme] { return theme; });
        system.installSourceInfos (theme);

        for (int v = 0; v < kNumVoices; ++v)
        {
            auto* context = system.registerVoice (v, processor.parameters, &shared);

            const std::pair<const char*, int> kinds[] = { { "MPE", 7 }, { "MLFO1", 2 }, { "MLFO2", 2 },
                                                          { "PIM2", 4 }, { "DSLOPE1", 4 } };
            for (const auto& kind : kinds)
            {
                auto modulator = std::make_unique<ConstantModulator> (juce::String (kind.first) + "@" + juce::String (v),
                                                                      kind.second);
                modulator->sharedData = &shared;
                modulator->publishEnabled = true;
                modulators[(size_t) v].push_back (modulator.get());
                context->registerModulator (std::move (modulator));
            }
        }

        shared.modulationSystem = &system;
        system.completeRegistration (&shared, shared.modulationUIManager.get(), [this] { modifiedCheckPending.store (true); });
    }

    ModulationMatrix& matrix (int voice) { return *system.getVoiceContext (voice)->getMatrix(); }
    ConstantModulator& modulator (int voice, int kind) { return *modulators[(size_t) voice][(size_t) kind]; }

    // What the audio thread does at the start of a block, for every voice.
    void applyOnAudioSide()
    {
        for (int v = 0; v < kNumVoices; ++v)
            matrix (v).applyPendingChanges();
    }

    TargetParameterProcessor processor;
    ModulationSystem system;   // outlives shared, whose UI manager listens to it
    SharedDataObject shared;
    std::array<std::vector<ConstantModulator*>, kNumVoices> modulators;
    std::atomic<bool> modifiedCheckPending { false };
};
} // namespace zyo::test
