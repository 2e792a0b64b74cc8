/*
 * Turns a bank folder into a BankInfo by reading its XML side file, then answers from the tags
 * which banks the settings hide. The helpers accept a null parent or list, so absent sections
 * yield empty fields without checks in readBankInfo. Tags are lower-cased on reading, and the
 * class tests rely on that.
 */
#include "presets/BankInfo.h"

#include "presets/PresetFileIO.h"

#include <limits>

namespace zyo
{
namespace
{
// Only the first child with the tag counts, even if it is empty and a later one has text.
juce::String firstChildText (const juce::XmlElement* parent, const char* tag)
{
    if (parent == nullptr)
        return {};

    // getChildByName compares tags exactly, which the side file's format asks for.
    for (auto* child : parent->getChildIterator())
        if (child->getTagName() == tag)
            return child->getAllSubText().trim();

    return {};
}

const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}

// Optional sign, then digits up to the first other character; saturates at the
// 32-bit limits; no digits gives 0.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = value * 10 + (juce::int64) (p.getAndAdvance() - '0');

        // Capping inside the loop keeps the next multiplication within 64 bits however many digits
        // follow. The cap is one above the int maximum so that "-2147483648" survives the
        // negation; the positive case is cut to 2147483647 by the final limit.
        if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
            value = (juce::int64) std::numeric_limits<int>::max() + 1;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

// Keeps file order and duplicates, and drops entries that are blank after trimming.
juce::StringArray childTexts (const juce::XmlElement* list, const char* tag, bool lowerCase)
{
    juce::StringArray result;

    if (list == nullptr)
        return result;

    for (auto* child : list->getChildIterator())
    {
        if (child->getTagName() != tag)
            continue;

        auto text = child->getAllSubText().trim();

        // StringArray::contains is case-sensitive by default, so a tag written "Demo" matches the
        // "demo" test only because of this step.
        if (lowerCase)
            text = text.toLowerCase();

        if (text.isNotEmpty())
            result.add (text);
    }

    return result;
}
} // namespace

BankInfo readBankInfo (const juce::File& bankFolder)
{
    BankInfo info;
    info.path = bankFolder.getFullPathName();
    info.name = bankFolder.getFileName();

    const auto sideFile = bankFolder.getChildFile (".bankinfo.bowl");

    // A file that yields no XML, or has another root tag, leaves the struct's defaults in place,
    // including order 999.
    if (auto root = PresetFileIO::readXmlFile (sideFile, PresetFileIO::maxSideFileBytes);
        root != nullptr && root->getTagName() == "BankInfo")
    {
        info.displayName = firstChildText (root.get(), "DisplayName");
        info.description = firstChildText (root.get(), "Description");

        const auto orderText = firstChildText (root.get(), "Order");
        // 999 stands for a missing or blank Order only. Text without leading digits, such as
        // "abc", gives 0, and "12abc" gives 12.
        info.order = orderText.isEmpty() ? 999 : leadingInteger (orderText);

        info.authors = childTexts (firstChild (*root, "Authors"), "Author", false);
        info.tags = childTexts (firstChild (*root, "Tags"), "Tag", true);

        const auto* metadata = firstChild (*root, "Metadata");
        info.minPluginVersion = firstChildText (metadata, "MinPluginVersion");
        info.maxPluginVersion = firstChildText (metadata, "MaxPluginVersion");
        info.createdDate = firstChildText (metadata, "CreatedDate");
        info.modifiedDate = firstChildText (metadata, "ModifiedDate");
        info.color = firstChildText (metadata, "Color");
        info.icon = firstChildText (metadata, "Icon");
    }

    info.path = bankFolder.getFullPathName();
    info.name = bankFolder.getFileName();

    // Also covers a side file whose DisplayName is blank.
    if (info.displayName.isEmpty())
        info.displayName = info.name;

    return info;
}

bool isDemoBankInfo (const BankInfo& bank)
{
    return bank.tags.contains ("demo") || bank.tags.contains ("tutorial");
}

bool isDevBankInfo (const BankInfo& bank)
{
    return bank.tags.contains ("dev");
}

bool isBetaBankInfo (const BankInfo& bank)
{
    return bank.tags.contains ("beta") || bank.tags.contains ("experimental");
}

// Each class needs its own switch: a bank tagged both "demo" and "beta" stays hidden until both
// are shown. A bank with none of these tags is not hidden.
bool isBankHidden (const BankInfo& bank, const BankVisibility& visibility)
{
    return (isDemoBankInfo (bank) && ! visibility.showDemoBanks)
        || (isDevBankInfo (bank) && ! visibility.showDevBanks)
        || (isBetaBankInfo (bank) && ! visibility.showBetaBanks);
}
} // namespace zyo
