#include "engine/ModulationAccess.h"

#include "modulation/ModulationTarget.h"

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
} // namespace zyo
