#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo
{
// Parameter values as preset files and host states carry them ("PARAM" children with "id"
// and "value"), checked before they reach a parameter or a comparison.
class ParameterTreeValues
{
public:
    // Every "PARAM" child whose value is not a finite number ("nan", "inf", "1e999") takes its
    // parameter's default in plain units; one that names no parameter loses the value. A
    // parameter given a NaN would hold it (the range's limits let it through), and a
    // comparison against it never finds the two equal.
    static void giveNonFiniteValuesTheirDefaults (juce::ValueTree& parameterTree,
                                                  const juce::AudioProcessorValueTreeState& parameters);

    // The parameter's default value in plain units.
    static float defaultPlainValue (const juce::RangedAudioParameter& parameter);

private:
    ParameterTreeValues() = delete;
};
} // namespace zyo
