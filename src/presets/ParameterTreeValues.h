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

    // Every parameter of the processor gets a "PARAM" child in parameterTree that carries a value
    // (the last child of an ID counts, as in the parameter state): its default where the tree
    // names it without one or not at all. An earlier child of the ID without a value takes the
    // one that counts. Done on a tree before it replaces the live state, so that the framework has
    // no child to fill in: its state's timer would write the value later, on the message thread.
    static void giveEveryParameterAValue (juce::ValueTree& parameterTree,
                                          const juce::AudioProcessorValueTreeState& parameters);

    // Every parameter takes the value stored for it in storedState, a tree that
    // giveEveryParameterAValue has filled in (the last child of an ID counts). After a restore: the
    // framework sets a parameter from the new tree only when the stored value means something else
    // than what the parameter holds, so an on/off parameter a host left at 0.386 stays there
    // against a stored "0", and the host goes on reading 0.386. storedState is a copy of what
    // went live: from the replacement on, the state's timer may write into the live tree.
    static void giveEveryParameterItsStoredValue (juce::AudioProcessorValueTreeState& parameters,
                                                  const juce::ValueTree& storedState);

    // Every "PARAM" child of the live state that has no value gets the value its parameter
    // holds. Called after the state is replaced on the message thread: the framework leaves a
    // child without a value for a parameter the new tree did not carry and that already sat at
    // its default. The first time that parameter changes, the state's timer writes its value into
    // the child outside the framework's guard, so the state's own listener compares it with the
    // parameter again: a host that changed the parameter in between (automating it on the audio
    // thread) has the message thread set it back to the older value, calling the host and every
    // listener under the parameter's lock, which the audio thread takes for each change.
    static void recordEveryParameterValue (juce::AudioProcessorValueTreeState& parameters);

    // The parameter's default value in plain units.
    static float defaultPlainValue (const juce::RangedAudioParameter& parameter);

private:
    ParameterTreeValues() = delete;
};
} // namespace zyo
