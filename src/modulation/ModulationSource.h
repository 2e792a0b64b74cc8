#pragma once

#include <juce_core/juce_core.h>

#include "common/ParameterHandOver.h"
#include "modulation/ModulatableModule.h"
#include "modulation/ModulationInterfaces.h"

#include <vector>

namespace zyo
{
class ModulationContext;
class DisplayData;

// How the matrix and the registry see a modulator.
class IModulationProvider
{
public:
    virtual ~IModulationProvider() = default;
    virtual const float* getOutputBuffer() const = 0;
    virtual int getMatrixIndex() const = 0;
    virtual int getBufferSize() const = 0;
    virtual juce::String getName() const = 0;
    virtual double getModulationRate() const = 0;
};

// Base of the per-voice modulators. A subclass supplies computeOutputs (one value per output
// for one sample) and publishToDisplay; the base runs it at the modulation rate with sample
// and hold (or at the audio rate), fills one block buffer per output, writes them into the
// context's matrix and publishes the held values 120 times a second.
class ModulationSource : public IModulationProvider
{
public:
    static constexpr double kDefaultModulationRate = 512.0;
    static constexpr double kDisplayRate = 120.0;
    static constexpr double kFallbackDisplayPeriod = 367.5;
    static constexpr int kDefaultBufferSize = 512;

    ModulationSource (const juce::String& sourceName, int numOutputs);
    ~ModulationSource() override;

    const float* getOutputBuffer() const override;
    int getMatrixIndex() const override;
    int getBufferSize() const override;
    juce::String getName() const override { return sourceName; }
    double getModulationRate() const override { return modulationRate; }

    // Subclasses call this first, then reset their own state.
    virtual void prepareToPlay (int blockSize, double newSampleRate);
    virtual void processBlock (int numSamples);
    virtual float processSample (double newSampleRate, int sampleIndex);
    virtual bool respondsToNotes() const { return false; }
    virtual float computeFirstOutput (int sampleIndex);
    virtual void computeOutputs (float* outputs, int sampleIndex) = 0;
    virtual bool reservedFlag() const { return false; }
    virtual void publishToDisplay (const float* /*values*/) {}
    virtual bool shouldCompute (double newSampleRate);
    virtual void processBlockFullRate (int numSamples);
    virtual void processBlockDecimated (int numSamples);

    int getNumOutputs() const noexcept { return numOutputs; }

    // False: while stepping at the control rate, the source hands its context's matrix one value
    // per step and leaves outputBuffers alone. The voices' sources run this way.
    bool keepsFullRateOutputs = true;

    // Audio thread: applies every parameter change handed over since the last call. Each block
    // starts with it; tests call it to stand for the next block.
    void applyPendingParameters();
    ModulationContext* getContext() const noexcept { return sourceContext; }
    // Registration: the context that owns and runs this source.
    void setContext (ModulationContext* newContext) noexcept { sourceContext = newContext; }

    double modulationRate = kDefaultModulationRate;
    std::vector<float> heldValues;
    std::vector<float> sampleValues;
    bool bypassed = false;
    double sampleRate = 44100.0;
    double decimationCounter = 0.0;
    juce::String sourceName;
    int numOutputs = 0;
    int voiceIndex = -1;
    std::vector<std::vector<float>> outputBuffers;
    std::vector<int> matrixRows;
    DisplayData* sharedData = nullptr;
    bool publishEnabled = false;
    double displayTickCounter = 0.0;
    double displayRate = kDisplayRate;
    double displayPeriod = kFallbackDisplayPeriod;
    std::vector<float> scratch;
    // The block's control steps: where each starts and every output's value from there.
    std::vector<int> stepStarts;
    std::vector<float> stepValues;

protected:
    // Construction: the parameters whose listener calls hand over to the audio thread.
    void handOverParameters (const juce::StringArray& parameterIds);
    // Listener side, any thread: stores the change for the audio thread's next block.
    void postParameter (const juce::String& parameterID, float value) noexcept;
    // Audio thread: one handed-over change, applied at the start of a block.
    virtual void applyParameter (const juce::String& /*parameterID*/, float /*value*/) {}

    // Copies every registered output's buffer into the context's matrix.
    void writeOutputsToMatrix (int numSamples);

    // Pushes values[j] into this voice's display ring of row firstRow + j of the shared data's
    // modulation histories, for every output. Nothing without shared data or a voice.
    void publishToHistoryRows (const float* values, int firstRow) noexcept;

private:
    // Runs the control-rate counters over numSamples: beforeStep (i) and afterStep (i) around each
    // computation at sample i, display publications in between.
    template <typename BeforeStep, typename AfterStep>
    void runControlSteps (int numSamples, BeforeStep&& beforeStep, AfterStep&& afterStep);
    // The step hand-over; false (nothing done) when the block's steps would not fit.
    bool handOverSteps (int numSamples);

    ModulationContext* sourceContext = nullptr;
    ParameterHandOver parameterHandOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSource)
};

// A modulator whose own parameters are modulation targets. The context recognises it by type
// and binds its module side ("voice_<n>") at registration.
class ModulatableModulator : public ModulatableModule
{
public:
    virtual bool isModulatableModulator() const { return true; }
};
} // namespace zyo
