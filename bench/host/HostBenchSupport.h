#pragma once

#include "../TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

namespace zyo::bench
{
// The bundle to load: ZYO_BENCH_VST3 when set (to compare two builds with one host), else the
// one built beside this program.
inline juce::String bundlePath()
{
    if (const char* path = std::getenv ("ZYO_BENCH_VST3"); path != nullptr && *path != 0)
        return juce::String (juce::CharPointer_UTF8 (path));
    return juce::File (ZYO_VST3_BINARY_DIR).getParentDirectory().getParentDirectory().getFullPathName();
}

inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::VST3PluginFormat& format, double rate, int block)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*found[0], rate, block, error);
}
} // namespace zyo::bench
