#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// One bank folder of the preset library, as its ".bankinfo.bowl" side file
// describes it (or the defaults when it has none).
struct BankInfo
{
    juce::String path;
    juce::String name;
    juce::String displayName;
    juce::String description;
    juce::StringArray tags;
    juce::StringArray authors;
    int order = 999;
    juce::String minPluginVersion;
    juce::String maxPluginVersion;
    juce::String createdDate;
    juce::String modifiedDate;
    juce::String color;
    juce::String icon;
};

// Which hidden bank classes the settings let through.
struct BankVisibility
{
    bool showDemoBanks = false;
    bool showDevBanks = false;
    bool showBetaBanks = false;
};

BankInfo readBankInfo (const juce::File& bankFolder);

bool isDemoBankInfo (const BankInfo& bank);
bool isDevBankInfo (const BankInfo& bank);
bool isBetaBankInfo (const BankInfo& bank);
bool isBankHidden (const BankInfo& bank, const BankVisibility& visibility);
} // namespace zyo
