/*
 * Reads application settings and forwards log lines through ZYOSingleton, fetching the instance on
 * each call so that a null one gives fallback results.
 */
#include "presets/PresetServices.h"

#include "services/ZYOSingleton.h"

namespace zyo
{
juce::String PresetServices::usernameSetting()
{
    if (auto* singleton = ZYOSingleton::getInstance())
        return singleton->config.username;

    return {};
}

BankVisibility PresetServices::bankVisibility()
{
    // These initial values are what the caller gets when there is no singleton.
    BankVisibility visibility;

    if (auto* singleton = ZYOSingleton::getInstance())
    {
        visibility.showDemoBanks = singleton->config.showDemoBanks;
        visibility.showDevBanks = singleton->config.showDevBanks;
        visibility.showBetaBanks = singleton->config.showBetaBanks;
    }

    return visibility;
}

juce::String PresetServices::authorNameFrom (const juce::String& usernameSetting)
{
    if (usernameSetting.isNotEmpty())
        return usernameSetting;

    if (const auto logon = juce::SystemStats::getLogonName(); logon.isNotEmpty())
        return logon;

    // Reached when the logon name is empty too, so the author is never empty.
    return "User";
}

void PresetServices::log (const juce::String& message)
{
    // Without a singleton the message is dropped.
    if (auto* singleton = ZYOSingleton::getInstance())
        singleton->logMessage ("Presets: " + message);
}
} // namespace zyo
