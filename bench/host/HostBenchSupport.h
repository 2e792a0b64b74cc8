#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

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

// The plug-in reads and writes its user folders in a temporary HOME, and asks the network
// nothing; removed with everything in it when the program ends.
class TemporaryHome
{
public:
    explicit TemporaryHome (const std::string& name)
        : home (std::filesystem::temp_directory_path() / (name + "-" + std::to_string (::getpid())))
    {
        std::filesystem::create_directories (home);
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        ::setenv ("ZYO_DISABLE_UPDATE_CHECK", "1", 1);
    }

    ~TemporaryHome()
    {
        std::error_code error;
        std::filesystem::remove_all (home, error);
    }

private:
    std::filesystem::path home;
};
} // namespace zyo::bench
