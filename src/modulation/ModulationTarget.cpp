/*
 * Both edits of a target's input list key on the source index: setting overwrites the matching
 * entry in place or appends one, so repeated calls never stack a source twice, and removal keeps
 * the others' order.
 */
#include "modulation/ModulationTarget.h"

#include <algorithm>

namespace zyo
{
void ModulationTarget::setSourceAmount (std::vector<float>* buffer, float amount, int sourceIndex, HeldSteps* steps)
{
    for (auto& input : inputs)
    {
        if (input.sourceIndex == sourceIndex)
        {
            input.sourceBuffer = buffer;
            input.amount = amount;
            input.steps = steps;
            return;
        }
    }
    inputs.push_back ({ buffer, amount, sourceIndex, steps });
}

void ModulationTarget::removeInputsFrom (int sourceIndex)
{
    inputs.erase (std::remove_if (inputs.begin(), inputs.end(),
                                  [sourceIndex] (const Input& input) { return input.sourceIndex == sourceIndex; }),
                  inputs.end());
}
} // namespace zyo
