#include "engine/ModulationAccess.h"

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

    std::fill (sums, sums + numSamples, target->offset);
    const auto* mutes = target->mutedSources;
    for (const auto& input : target->inputs)
    {
        const auto* buffer = input.sourceBuffer;
        if (buffer == nullptr || (mutes != nullptr && mutes->get (input.sourceIndex)))
            continue;
        // A sample past the end of the source's buffer gets nothing from it.
        const auto count = juce::jlimit (0, numSamples, (int) buffer->size() - start);
        const auto* values = buffer->data() + start;
        const auto amount = input.amount;
        for (int i = 0; i < count; ++i)
            sums[i] += amount * values[i];
    }
    return target;
}
} // namespace zyo
