#pragma once

#include <juce_core/juce_core.h>

#include "common/RelaxedAtomicArray.h"
#include "modulation/HeldSteps.h"

#include <vector>

namespace zyo
{
// The inputs feeding one target slot, and the mapping of a base value plus the summed
// modulation onto the parameter's range. Inputs are changed only by the audio-side batch
// of the owning matrix; evaluation runs per sample on the audio thread.
class ModulationTarget
{
public:
    struct Input
    {
        std::vector<float>* sourceBuffer = nullptr;
        float amount = 0.0f;
        int sourceIndex = -1;
        // The source slot's held steps; the buffer is written out from them on a first read.
        HeldSteps* steps = nullptr;

        const std::vector<float>& samples() const noexcept
        {
            if (steps != nullptr && ! steps->written)
                steps->writeTo (*sourceBuffer);
            return *sourceBuffer;
        }
    };

    ModulationTarget() = default;

    // Replaces the buffer and amount of the input of sourceIndex, or appends a new input.
    void setSourceAmount (std::vector<float>* buffer, float amount, int sourceIndex, HeldSteps* steps = nullptr);
    void removeInputsFrom (int sourceIndex);

    // Base plus the inputs' sum at sample i, mapped and clamped; base unchanged when the sum is 0.
    inline float getModulatedValue (float base, int sampleIndex) const noexcept
    {
        float sum = offset;
        const auto* mutes = mutedSources;
        for (const auto& input : inputs)
        {
            const auto* buffer = input.sourceBuffer;
            if (buffer == nullptr || (int) buffer->size() <= sampleIndex)
                continue;
            if (mutes != nullptr && mutes->get (input.sourceIndex))
                continue;
            sum += input.amount * input.samples()[(size_t) sampleIndex];
        }

        if (sum == 0.0f)
            return base;
        return applySum (base, sum);
    }

    // Steps shared with the block-rate evaluation: map base + sum and clamp to the range.
    float applySum (float base, float sum) const noexcept
    {
        float value;
        if (linear)
        {
            value = base + sum * linearScale;
        }
        else
        {
            const auto normalised = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (juce::jlimit (range.start, range.end, base)));
            value = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised + sum));
        }
        return juce::jlimit (minValue, maxValue, value);
    }

    std::vector<Input> inputs;
    float offset = 0.0f;
    int slotIndex = -1;
    juce::NormalisableRange<float> range;
    bool modeFlag = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float linearScale = 1.0f;
    float inverseSkew = 1.0f;
    bool linear = true;
    const RelaxedAtomicArray<bool>* mutedSources = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationTarget)
};
} // namespace zyo
