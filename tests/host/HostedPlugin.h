#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo::test
{
// The bundle folder ZYO.vst3, two levels above its binary's folder.
inline juce::String hostedBundlePath()
{
    return juce::File (ZYO_VST3_BINARY_DIR).getParentDirectory().getParentDirectory().getFullPathName();
}

// The built plug-in, loaded the way a host does, through JUCE's own VST3 hosting.
inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, hostedBundlePath());
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// One block of silence through the plug-in, prepared and released as a host does.
inline void playOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    plugin.prepareToPlay (48000.0, 512);
    plugin.processBlock (buffer, midi);
    plugin.releaseResources();
}
} // namespace zyo::test
