#pragma once

#include "presets/BankInfo.h"

namespace zyo
{
// What the preset library reads of the application services, in one place.
class PresetServices
{
public:
    // The "Username" setting, read at the moment of the call.
    static juce::String usernameSetting();

    // The three "Show_..._Banks" settings, read at the moment of the call.
    static BankVisibility bankVisibility();

    // Author of presets the user saves: the setting, else the logon name, else "User".
    static juce::String authorNameFrom (const juce::String& usernameSetting);

    static void log (const juce::String& message);

private:
    PresetServices() = delete;
};
} // namespace zyo
