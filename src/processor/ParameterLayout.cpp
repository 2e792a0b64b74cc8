#include "processor/ZYOAudioProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout ZYOAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "ZYOSC_FREQ", 0 }, "Frequency",
                                                             juce::NormalisableRange<float> (20.0f, 2000.0f), 440.0f));
    return layout;
}
