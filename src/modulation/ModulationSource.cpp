#include "modulation/ModulationSource.h"

#include "common/ParameterIds.h"

#include "common/DisplayData.h"
#include "modulation/HeldSteps.h"
#include "modulation/ModulationContext.h"
#include "services/ZYOSingleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zyo
{
namespace
{
constexpr int kMinModulationSampleRate = 256;
constexpr int kMaxModulationSampleRate = 2048;

double modulationSampleRateSetting()
{
    if (auto* singleton = ZYOSingleton::getInstance())
        return (double) juce::jlimit (kMinModulationSampleRate, kMaxModulationSampleRate,
                                      singleton->config.modulationSampleRate);
    return ModulationSource::kDefaultModulationRate;
}
} // namespace

namespace
{
constexpr double kNeverReached = std::numeric_limits<double>::infinity();

// How many steps of +1.0 take counter to limit or beyond, at most maxSteps (maxSteps when the
// limit is not reached within them), provided every partial sum on the way is exact: counter is
// a multiple of the spacing of doubles at the largest value reached. 0 when that is not certain.
int stepsUntilLimit (double counter, double limit, int maxSteps) noexcept
{
    if (maxSteps < 1 || ! (counter >= 0.0) || ! (counter < 1.0e15))
        return 0;

    // The spacing of doubles at the largest value reached is 2^(e - 53), e being the binary
    // exponent of that value (as frexp gives it; the value is at least 3, a normal number, so the
    // exponent field holds it). counter is a multiple of the spacing when counter / spacing, exact
    // for a power of two and below 2^53 here, is whole: read from the bits instead of a remainder,
    // whose cost grows with the quotient.
    const auto top = counter + (double) maxSteps + 2.0;
    std::uint64_t bits = 0;
    std::memcpy (&bits, &top, sizeof (bits));
    const auto exponent = (int) ((bits >> 52) & 0x7ff) - 1022;
    const auto scaleBits = (std::uint64_t) (1023 + std::numeric_limits<double>::digits - exponent) << 52;
    double scale = 0.0;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    const auto inSpacings = counter * scale;
    if ((double) (std::int64_t) inSpacings != inSpacings)
        return 0;

    if (! (limit - counter <= (double) maxSteps))
        return maxSteps;

    // counter + k is exact here, so these comparisons settle the first k with counter + k >= limit.
    auto steps = juce::jmax (1, (int) std::ceil (limit - counter));
    while (steps > 1 && counter + (double) (steps - 1) >= limit)
        --steps;
    while (steps < maxSteps && counter + (double) steps < limit)
        ++steps;
    return steps;
}
} // namespace

ModulationSource::ModulationSource (const juce::String& name, int outputs)
    : sourceName (name),
      numOutputs (juce::jmax (0, outputs))
{
    heldValues.assign ((size_t) numOutputs, 0.0f);
    sampleValues.assign ((size_t) numOutputs, 0.0f);
    scratch.assign ((size_t) numOutputs, 0.0f);
    outputBuffers.assign ((size_t) numOutputs, std::vector<float> ((size_t) kDefaultBufferSize, 0.0f));
    matrixRows.assign ((size_t) numOutputs, -1);
}

ModulationSource::~ModulationSource() = default;

const float* ModulationSource::getOutputBuffer() const
{
    if (numOutputs == 0 || outputBuffers.empty())
        return nullptr;
    return outputBuffers.front().data();
}

int ModulationSource::getMatrixIndex() const
{
    if (numOutputs == 0 || matrixRows.empty())
        return -1;
    return matrixRows.front();
}

int ModulationSource::getBufferSize() const
{
    return outputBuffers.empty() ? 0 : (int) outputBuffers.front().size();
}

//==============================================================================
void ModulationSource::prepareToPlay (int blockSize, double newSampleRate)
{
    sampleRate = newSampleRate;
    modulationRate = juce::jmin (0.1 * newSampleRate, modulationSampleRateSetting());
    decimationCounter = 0.0;
    displayTickCounter = 0.0;
    displayPeriod = (newSampleRate > 0.0 && displayRate > 0.0) ? newSampleRate / displayRate : kFallbackDisplayPeriod;

    for (auto& buffer : outputBuffers)
        buffer.resize ((size_t) juce::jmax (0, blockSize), 0.0f);
    heldValues.resize ((size_t) numOutputs, 0.0f);
    sampleValues.resize ((size_t) numOutputs, 0.0f);
    scratch.resize ((size_t) numOutputs, 0.0f);

    const auto mostSteps = HeldSteps::mostPerBlock (modulationRate, blockSize, newSampleRate);
    stepStarts.reserve (mostSteps);
    stepValues.reserve (mostSteps * (size_t) numOutputs);
}

bool ModulationSource::shouldCompute (double newSampleRate)
{
    if (modulationRate <= 0.0 || newSampleRate <= modulationRate)
        return true;

    decimationCounter += 1.0;
    const auto ratio = newSampleRate / modulationRate;
    if (decimationCounter >= ratio)
    {
        decimationCounter -= ratio;
        return true;
    }
    return false;
}

void ModulationSource::handOverParameters (const juce::StringArray& parameterIds)
{
    parameterHandOver.setParameters (parameterIds, [] (const juce::String& id) { return ids::isTriggerParameter (id); });
}

void ModulationSource::postParameter (const juce::String& parameterID, float value) noexcept
{
    parameterHandOver.post (parameterID, value);
}

void ModulationSource::applyPendingParameters()
{
    parameterHandOver.take ([this] (const juce::String& id, float value) { applyParameter (id, value); });
}

void ModulationSource::processBlock (int numSamples)
{
    applyPendingParameters();

    if (bypassed)
        return;

    if (modulationRate > 0.0 && modulationRate < sampleRate)
    {
        if (! keepsFullRateOutputs && handOverSteps (numSamples))
            return;
        processBlockDecimated (numSamples);
    }
    else
    {
        processBlockFullRate (numSamples);
    }

    writeOutputsToMatrix (numSamples);
}

void ModulationSource::processBlockFullRate (int numSamples)
{
    scratch.resize ((size_t) numOutputs, 0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        displayTickCounter += 1.0;
        computeOutputs (scratch.data(), i);

        for (int j = 0; j < numOutputs && j < (int) outputBuffers.size(); ++j)
        {
            auto& buffer = outputBuffers[(size_t) j];
            if (i < (int) buffer.size())
                buffer[(size_t) i] = scratch[(size_t) j];
        }

        if (publishEnabled && displayTickCounter >= displayPeriod)
        {
            displayTickCounter -= displayPeriod;
            publishToDisplay (scratch.data());
        }
    }
}

template <typename BeforeStep, typename AfterStep>
void ModulationSource::runControlSteps (int numSamples, BeforeStep&& beforeStep, AfterStep&& afterStep)
{
    const auto ratio = sampleRate / modulationRate;

    // The two counters live in registers through the loop (the calls out could alias the
    // members otherwise) and are stored back before each call and at the end.
    auto decimation = decimationCounter;
    auto displayTick = displayTickCounter;
    const auto period = displayPeriod;
    const auto publishing = publishEnabled;

    for (int i = 0; i < numSamples; ++i)
    {
        // Jump straight to the next sample where a counter reaches its limit, when adding the
        // skipped ones one by one is provably exact (then both ways give the same doubles).
        const auto remaining = numSamples - i;
        auto steps = stepsUntilLimit (decimation, ratio, remaining);
        if (steps > 0)
        {
            const auto displaySteps = stepsUntilLimit (displayTick, publishing ? period : kNeverReached, remaining);
            steps = displaySteps > 0 ? juce::jmin (steps, displaySteps) : 0;
        }
        steps = juce::jmax (1, steps);
        i += steps - 1;
        decimation += (double) steps;
        displayTick += (double) steps;

        if (decimation >= ratio)
        {
            beforeStep (i);
            decimation -= ratio;
            decimationCounter = decimation;
            displayTickCounter = displayTick;
            computeOutputs (scratch.data(), i);
            std::copy (scratch.begin(), scratch.end(), heldValues.begin());
            afterStep (i);
        }

        if (publishing && displayTick >= period)
        {
            displayTick -= period;
            decimationCounter = decimation;
            displayTickCounter = displayTick;
            publishToDisplay (heldValues.data());
        }
    }
    decimationCounter = decimation;
    displayTickCounter = displayTick;
}

void ModulationSource::processBlockDecimated (int numSamples)
{
    scratch.resize ((size_t) numOutputs, 0.0f);
    heldValues.resize ((size_t) numOutputs, 0.0f);
    sampleValues.resize ((size_t) numOutputs, 0.0f);
    if (numSamples < 1)
        return;

    const auto numBuffers = juce::jmin (numOutputs, (int) outputBuffers.size());

    // Between two control-rate steps every output holds one value: fill each such run in one go
    // instead of writing every output at every sample.
    int runStart = 0;
    const auto fillHeldRun = [&] (int runEnd)
    {
        for (int j = 0; j < numBuffers; ++j)
        {
            auto& buffer = outputBuffers[(size_t) j];
            const auto end = juce::jmin (runEnd, (int) buffer.size());
            if (runStart < end)
                std::fill (buffer.begin() + runStart, buffer.begin() + end, heldValues[(size_t) j]);
        }
        runStart = runEnd;
    };

    runControlSteps (numSamples, fillHeldRun, [] (int) {});
    fillHeldRun (numSamples);
}

bool ModulationSource::handOverSteps (int numSamples)
{
    auto* matrix = sourceContext != nullptr ? sourceContext->getMatrix() : nullptr;
    if (matrix == nullptr || numSamples < 1 || (int) heldValues.size() != numOutputs
        || (int) scratch.size() != numOutputs)
        return false;

    // The first run, plus one for every control period the block reaches into.
    const auto ratio = sampleRate / modulationRate;
    const auto mostSteps = (size_t) std::floor ((decimationCounter + (double) numSamples) / ratio) + 2;
    if (mostSteps > stepStarts.capacity() || mostSteps * (size_t) numOutputs > stepValues.capacity())
        return false;

    stepStarts.assign (1, 0);
    stepValues.assign (heldValues.begin(), heldValues.end());
    runControlSteps (numSamples, [] (int) {},
                     [this] (int i)
                     {
                         // A step at the first sample replaces the held run it would start with.
                         if (i == 0)
                         {
                             std::copy (heldValues.begin(), heldValues.end(), stepValues.begin());
                             return;
                         }
                         stepStarts.push_back (i);
                         stepValues.insert (stepValues.end(), heldValues.begin(), heldValues.end());
                     });

    const auto count = (int) stepStarts.size();
    for (int j = 0; j < numOutputs && j < (int) matrixRows.size(); ++j)
        if (matrixRows[(size_t) j] >= 0)
            matrix->setSourceSteps (matrixRows[(size_t) j], stepStarts.data(), stepValues.data() + j, numOutputs,
                                    count, numSamples);
    return true;
}

float ModulationSource::processSample (double newSampleRate, int sampleIndex)
{
    heldValues.resize ((size_t) numOutputs, 0.0f);
    sampleValues.resize ((size_t) numOutputs, 0.0f);
    displayTickCounter += 1.0;

    if (sampleIndex == 0)
        applyPendingParameters();

    if (shouldCompute (newSampleRate))
    {
        computeOutputs (sampleValues.data(), sampleIndex);
        std::copy (sampleValues.begin(), sampleValues.end(), heldValues.begin());
    }
    else
    {
        std::copy (heldValues.begin(), heldValues.end(), sampleValues.begin());
    }

    if (publishEnabled && displayTickCounter >= displayPeriod)
    {
        displayTickCounter -= displayPeriod;
        publishToDisplay (heldValues.data());
    }
    return sampleValues.empty() ? 0.0f : sampleValues.front();
}

float ModulationSource::computeFirstOutput (int sampleIndex)
{
    scratch.resize ((size_t) numOutputs, 0.0f);
    if (numOutputs == 0)
        return 0.0f;
    computeOutputs (scratch.data(), sampleIndex);
    return scratch.front();
}

void ModulationSource::publishToHistoryRows (const float* values, int firstRow) noexcept
{
    if (sharedData == nullptr || voiceIndex < 0 || values == nullptr)
        return;
    for (int j = 0; j < numOutputs; ++j)
        if (auto* ring = sharedData->getModulationHistory (firstRow + j, voiceIndex))
            ring->push (values[j]);
}

void ModulationSource::writeOutputsToMatrix (int numSamples)
{
    if (sourceContext == nullptr || sourceContext->getMatrix() == nullptr)
        return;

    auto* matrix = sourceContext->getMatrix();
    for (int j = 0; j < numOutputs && j < (int) matrixRows.size() && j < (int) outputBuffers.size(); ++j)
    {
        const auto row = matrixRows[(size_t) j];
        if (row < 0)
            continue;
        const auto& buffer = outputBuffers[(size_t) j];
        matrix->setSourceBlock (row, buffer.data(), juce::jmin (numSamples, (int) buffer.size()), 0);
    }
}
} // namespace zyo
