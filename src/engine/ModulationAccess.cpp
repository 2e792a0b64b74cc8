/*
 * Tells whether a destination is modulated and adds up its inputs over a run of samples. Both
 * functions find the target through the context's matrix and treat a missing context, matrix or
 * target as unmodulated. The sums hold only the offset and the weighted sources; the caller maps
 * each one to a value with the returned target.
 */
#include "engine/ModulationAccess.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include "modulation/ModulationTarget.h"

#include <algorithm>

namespace zyo
{
bool isDestinationModulated (ModulationContext* context, int destination)
{
    if (context == nullptr || destination < 0)
        return false;

    const auto* matrix = context->getMatrix();
    const auto* target = matrix != nullptr ? matrix->getTargetObject (destination) : nullptr;
    return target != nullptr && (! target->inputs.empty() || target->offset != 0.0f);
}

const ModulationTarget* fillModulationSums (ModulationContext* context, int destination, float* sums, int start,
                                            int numSamples) noexcept
{
    if (context == nullptr || destination < 0 || numSamples <= 0)
        return nullptr;
    const auto* matrix = context->getMatrix();
    const auto* target = matrix != nullptr ? matrix->getTargetObject (destination) : nullptr;
    if (target == nullptr)
        return nullptr;

    // The offset is the starting value, so a target without inputs still yields a constant sum.
    juce::FloatVectorOperations::fill (sums, target->offset, numSamples);
    const auto* mutes = target->mutedSources;
    for (const auto& input : target->inputs)
    {
        if (input.sourceBuffer == nullptr || (mutes != nullptr && mutes->get (input.sourceIndex)))
            continue;
        const auto amount = input.amount;

        // A source that steps at the control rate adds one product per held step.
        if (input.steps != nullptr && input.steps->covers (start, numSamples))
        {
            // Each run is multiplied once: amount 0.5 and a held value of 0.8 add 0.4 to every
            // sample from first up to, not including, end.
            input.steps->forEachRun (start, numSamples, [sums, amount] (int first, int end, float value) noexcept
                                     {
                                         const auto product = amount * value;
                                         for (int i = first; i < end; ++i)
                                             sums[i] += product;
                                     });
            continue;
        }

        // A sample past the end of the source's buffer gets nothing from it.
        const auto& buffer = input.samples();
        // With 64 buffered values, start 48 and numSamples 32, count is 16; a start past the
        // buffer gives 0 and the loop is skipped.
        const auto count = juce::jlimit (0, numSamples, (int) buffer.size() - start);
        const auto* values = buffer.data() + start;
        for (int i = 0; i < count; ++i)
            sums[i] += amount * values[i];
    }
    return target;
}
} // namespace zyo
