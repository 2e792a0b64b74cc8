/*
 * Derives every path afresh from the user's documents or application-data folder; nothing is
 * cached, created or checked on disk, so a caller that writes must make the folder first, as
 * ZYOSingleton::openLogs does.
 */
#include "services/ZYOPaths.h"

namespace zyo
{
juce::File ZYOPaths::rootFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("quorlex")
        .getChildFile ("ZYO");
}

// These five share rootFolder, so a change there moves them together.
juce::File ZYOPaths::configFile()          { return rootFolder().getChildFile ("conf.etti"); }
juce::File ZYOPaths::logsFolder()          { return rootFolder().getChildFile ("Logs"); }
juce::File ZYOPaths::filterBanksFolder()   { return rootFolder().getChildFile ("FilterBanks"); }
juce::File ZYOPaths::presetsFolder()       { return rootFolder().getChildFile ("Presets"); }
juce::File ZYOPaths::themesFolder()        { return rootFolder().getChildFile ("Themes"); }

juce::File ZYOPaths::applicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
} // namespace zyo
