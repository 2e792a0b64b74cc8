/*
 * Fills in, repairs and applies the values of "PARAM" children, matching them to the processor's
 * parameters by ID. Trees hold plain units while parameters report normalised 0 to 1 values, so
 * each transfer converts. Where an ID occurs twice the last child decides, through
 * childrenThatCount. All tree writes pass a null undo manager and so cannot be undone.
 */
#include "presets/ParameterTreeValues.h"

#include <cmath>
#include <map>

namespace zyo
{
namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
} // namespace

float ParameterTreeValues::defaultPlainValue (const juce::RangedAudioParameter& parameter)
{
    // getDefaultValue() is normalised: on a linear 0 to 200 range a default of 0.5 becomes 100.
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

namespace
{
// The child of each parameter ID that the parameter state binds: the last one.
std::map<juce::String, juce::ValueTree> childrenThatCount (const juce::ValueTree& parameterTree)
{
    // A ValueTree is a handle to a shared node, so writing through a map entry changes the child
    // in the tree itself. Later children overwrite earlier ones under the same ID.
    std::map<juce::String, juce::ValueTree> children;
    for (const auto& child : parameterTree)
        if (child.hasType (paramType))
            children[child.getProperty (idProperty).toString()] = child;
    return children;
}
} // namespace

void ParameterTreeValues::giveEveryParameterAValue (juce::ValueTree& parameterTree,
                                                    const juce::AudioProcessorValueTreeState& parameters)
{
    auto stored = childrenThatCount (parameterTree);

    for (auto* parameter : parameters.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        // operator[] inserts an invalid tree for an unknown ID. Because child is a reference, the
        // node created below also lands in the map, where the second loop looks it up.
        auto& child = stored[ranged->getParameterID()];
        if (! child.isValid())
        {
            child = juce::ValueTree (paramType);
            child.setProperty (idProperty, ranged->getParameterID(), nullptr);
            parameterTree.appendChild (child, nullptr);
        }

        // Checks only that a value is present; a non-finite one is left for
        // giveNonFiniteValuesTheirDefaults.
        if (! child.hasProperty (valueProperty))
            child.setProperty (valueProperty, (double) defaultPlainValue (*ranged), nullptr);
    }

    // Only earlier duplicates and unknown IDs can still lack a value here. If the first "X" has
    // none and the last holds 0.7, the first receives 0.7; children naming no parameter stay as
    // they are.
    for (auto child : parameterTree)
    {
        if (! child.hasType (paramType) || child.hasProperty (valueProperty))
            continue;

        const auto id = child.getProperty (idProperty).toString();
        if (parameters.getParameter (id) != nullptr)
            child.setProperty (valueProperty, stored[id].getProperty (valueProperty), nullptr);
    }
}

void ParameterTreeValues::giveEveryParameterItsStoredValue (juce::AudioProcessorValueTreeState& parameters,
                                                            const juce::ValueTree& storedState)
{
    const auto stored = childrenThatCount (storedState);

    for (auto* parameter : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto found = stored.find (ranged->getParameterID());
        const auto plain = found != stored.end() && found->second.hasProperty (valueProperty)
                               ? (float) (double) found->second.getProperty (valueProperty)
                               : defaultPlainValue (*ranged);
        const auto value = ranged->convertTo0to1 (plain);

        // Compares normalised values, as the host sees them, so a parameter already in place
        // causes no notification.
        if (ranged->getValue() != value)
            ranged->setValueNotifyingHost (value);
    }
}

void ParameterTreeValues::recordEveryParameterValue (juce::AudioProcessorValueTreeState& parameters)
{
    // The loop variable is a handle, so setting the property reaches the live state. Existing
    // values are not refreshed, even if the parameter has moved on.
    for (auto child : parameters.state)
    {
        if (! child.hasType (paramType) || child.hasProperty (valueProperty))
            continue;

        if (const auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, (double) parameter->convertFrom0to1 (parameter->getValue()), nullptr);
    }
}

void ParameterTreeValues::giveNonFiniteValuesTheirDefaults (juce::ValueTree& parameterTree,
                                                            const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : parameterTree)
    {
        // The test runs after conversion to double, so text that is no number at all reads as 0
        // and counts as finite.
        if (! child.hasType (paramType) || ! child.hasProperty (valueProperty)
            || std::isfinite ((double) child.getProperty (valueProperty)))
            continue;

        if (const auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, (double) defaultPlainValue (*parameter), nullptr);
        else
            child.removeProperty (valueProperty, nullptr);
    }
}
} // namespace zyo
