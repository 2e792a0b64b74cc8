#include "presets/ParameterTreeValues.h"

#include <cmath>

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
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

void ParameterTreeValues::recordEveryParameterValue (juce::AudioProcessorValueTreeState& parameters)
{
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
