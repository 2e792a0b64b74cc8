/*
 * Condenses a preset file into a flat record for lists, without building a ValueTree or touching
 * the live state. readPresetItem parses the file, looks up two parameters by id, turns their
 * numbers into names and fills gaps from the bank folder's name. A file it cannot use yields null,
 * which PresetLibrary takes as a reason to leave the preset out of its index.
 */
#include "presets/PresetItemReader.h"

#include "presets/PresetFileIO.h"

namespace zyo
{
namespace
{
// The tag is matched without regard to case here. With no such child the lookups below find
// nothing and both type names keep their starting values.
const juce::XmlElement* parametersChild (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("PARAMETERS"))
            return child;

    return nullptr;
}

// Takes null for parameters, so the result of parametersChild can be passed on unchecked. The id
// must match with case, and the first match wins.
const juce::XmlElement* paramWithId (const juce::XmlElement* parameters, const char* id)
{
    if (parameters == nullptr)
        return nullptr;

    for (auto* child : parameters->getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return child;

    return nullptr;
}

// Leading decimal digits after optional white space and sign: "2.0" reads 2.
int leadingInt (const juce::XmlElement& param)
{
    return param.getStringAttribute ("value").getIntValue();
}
} // namespace

juce::String PresetItemReader::oscillatorTypeName (int index)
{
    switch (index)
    {
        // The bytes are marked as UTF-8 because a juce::String made from a plain char literal
        // expects ASCII.
        case 0: return juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93");
        case 1: return "VPS Oscillator";
        case 2: return "Noise";
        case 3: return "Dummy";
        default: return {};
    }
}

juce::String PresetItemReader::filterTypeName (int index)
{
    switch (index)
    {
        case 0: return "Ladder";
        case 1: return "Xpander";
        case 2: return "West Coast";
        case 3: return "Polyvoks";
        // Below 0 gives empty text and above 3 gives "Unknown": -1 becomes "", 7 becomes
        // "Unknown". Oscillator names are empty in both cases.
        default: return index < 0 ? juce::String() : juce::String ("Unknown");
    }
}

juce::String PresetItemReader::formatDate (juce::Time time)
{
    return juce::String (time.getDayOfMonth()) + " " + time.getMonthName (true) + " " + juce::String (time.getYear());
}

std::unique_ptr<juce::XmlElement> PresetItemReader::readPresetItem (const juce::File& file)
{
    // The extension must begin with "noodle" right after the dot, with case.
    if (file.getFileExtension().indexOf ("noodle") != 1)
        return nullptr;

    const auto bankName = file.getParentDirectory().getFileName();
    const auto root = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);

    if (root == nullptr)
        return nullptr;

    const auto* parameters = parametersChild (*root);

    // "Unknown" stands for a missing parameter. One that is present replaces it: "2.0" reads as 2
    // and gives "Noise", while 9 gives empty text.
    juce::String oscType ("Unknown");

    if (const auto* osc = paramWithId (parameters, "OSC_TYPE_"))
        oscType = oscillatorTypeName (leadingInt (*osc));

    juce::String filterType ("Ladder");

    if (const auto* filter = paramWithId (parameters, "FILTER_TYPE"))
        filterType = filterTypeName (leadingInt (*filter));

    // The file's own attribute beats the folder: Protected="0" makes a preset in the factory
    // folder unprotected. Without the attribute, the folder name decides.
    const bool isProtected = root->hasAttribute ("Protected") ? root->getBoolAttribute ("Protected")
                                                               : bankName.equalsIgnoreCase ("factory");

    auto item = std::make_unique<juce::XmlElement> ("ITEM");
    // The fallbacks serve absent attributes; one that is present but empty stays empty.
    item->setAttribute ("Name", root->getStringAttribute ("presetName", "default"));
    item->setAttribute ("Author", root->getStringAttribute ("Author", bankName));
    // A full scan replaces this folder name with the bank's display name.
    item->setAttribute ("Bank", bankName);
    item->setAttribute ("OscType", oscType);
    item->setAttribute ("FilterType", filterType);
    item->setAttribute ("Protected", isProtected ? "1" : "0");
    item->setAttribute ("Date", formatDate (file.getCreationTime()));
    item->setAttribute ("Description", root->getStringAttribute ("Description"));
    item->setAttribute ("Genre", root->getStringAttribute ("Genre"));
    // The path is the key by which PresetLibrary finds the entry again, compared as exact text.
    item->setAttribute ("Path", file.getFullPathName());
    return item;
}
} // namespace zyo
