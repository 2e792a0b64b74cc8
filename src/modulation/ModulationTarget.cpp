#include "modulation/ModulationTarget.h"

#include <algorithm>

namespace zyo
{
void ModulationTarget::setSourceAmount (const std::vector<float>* buffer, float amount, int sourceIndex)
{
    for (auto& input : inputs)
    {
        if (input.sourceIndex == sourceIndex)
        {
            input.sourceBuffer = buffer;
            input.amount = amount;
            return;
        }
    }
    inputs.push_back ({ buffer, amount, sourceIndex });
}

void ModulationTarget::removeInputsFrom (int sourceIndex)
{
    inputs.erase (std::remove_if (inputs.begin(), inputs.end(),
                                  [sourceIndex] (const Input& input) { return input.sourceIndex == sourceIndex; }),
                  inputs.end());
}
} // namespace zyo
