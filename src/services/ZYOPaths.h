#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Where ZYO keeps its files. Settings, logs, filter banks, presets and themes live in
// quorlex/ZYO under the user's documents folder (the common documents folder
// is /opt on Linux and not writable by users); caches live in the user
// application-data folder.
class ZYOPaths
{
public:
    ZYOPaths() = delete;

    static juce::File rootFolder();             // <documents>/quorlex/ZYO
    static juce::File configFile();             // <root>/conf.etti
    static juce::File logsFolder();             // <root>/Logs
    static juce::File filterBanksFolder();      // <root>/FilterBanks
    static juce::File presetsFolder();          // <root>/Presets
    static juce::File themesFolder();           // <root>/Themes (read only: never created here)
    static juce::File applicationDataFolder();  // the user application-data folder
};
} // namespace zyo
