#include "processor/ZYOAudioProcessor.h"

ZYOAudioProcessor::ZYOAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    undoManager.setMaxNumberOfStoredUnits (500, 30);
    parameters.state.setProperty ("presetName", juce::String(), nullptr);
    parameters.state.setProperty ("Version", "1.2.6.4", nullptr);
}

ZYOAudioProcessor::~ZYOAudioProcessor() = default;

void ZYOAudioProcessor::prepareToPlay (double, int) {}

bool ZYOAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void ZYOAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* ZYOAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void ZYOAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZYOAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (parameters.state.getType()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
