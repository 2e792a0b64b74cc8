#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/PresetTestSupport.h"
#include "services/ZYOSingleton.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "themes/LookAndFeelSet.h"
#include "themes/ThemeManager.h"

namespace zyo::test
{
// One preset file of a test library.
struct PresetSpec
{
    PresetSpec (juce::String bankName, juce::String presetName, juce::String authorName = {}, juce::String genreName = {},
                juce::String descriptionText = {}, int oscillator = 0, int filter = 0, juce::String protectedAttribute = {},
                float ladderCutoff = 1000.0f)
        : bank (std::move (bankName)), name (std::move (presetName)), author (std::move (authorName)),
          genre (std::move (genreName)), description (std::move (descriptionText)), oscType (oscillator),
          filterType (filter), protectedFlag (std::move (protectedAttribute)), cutoff (ladderCutoff)
    {
    }

    juce::String bank;
    juce::String name;
    juce::String author;
    juce::String genre;
    juce::String description;
    int oscType;
    int filterType;
    juce::String protectedFlag;   // "1", "0" or empty for none
    float cutoff;
};

inline juce::String presetFileText (const PresetSpec& spec)
{
    juce::XmlElement root ("PRESET");
    root.setAttribute ("presetName", spec.name);
    root.setAttribute ("Version", "1.2.6.4");
    root.setAttribute ("Author", spec.author);

    if (spec.protectedFlag.isNotEmpty())
        root.setAttribute ("Protected", spec.protectedFlag);

    root.setAttribute ("Description", spec.description);
    root.setAttribute ("Genre", spec.genre);

    auto* parameters = root.createNewChildElement ("PARAMETERS");
    const std::pair<const char*, double> values[] { { "OSC_TYPE_", spec.oscType },
                                                     { "FILTER_TYPE", spec.filterType },
                                                     { "LADDER_FREQ", spec.cutoff } };

    for (const auto& [id, value] : values)
    {
        auto* param = parameters->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    auto* modulation = root.createNewChildElement ("MODULATION_SYSTEM");
    auto* connections = modulation->createNewChildElement ("MODULATION_CONNECTIONS");
    connections->setAttribute ("version", "1.1");
    connections->setAttribute ("numConnections", 0);
    return root.toString();
}

inline juce::File presetFile (const PresetSpec& spec)
{
    return presetsRoot().getChildFile (spec.bank).getChildFile (spec.name.trimEnd() + ".noodle");
}

inline juce::File writePreset (const PresetSpec& spec)
{
    const auto file = presetFile (spec);
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    // Written in place: a name at the length limit leaves no room for a temporary file's name.
    juce::FileOutputStream out (file);
    out.writeText (presetFileText (spec), false, false, nullptr);
    return file;
}

// A library on disk, a processor with its preset manager, and nothing else.
class BrowserTest : public PresetFolderTest
{
protected:
    // Writes the specs, then builds the rig, whose manager scans them.
    void makeLibrary (const std::vector<PresetSpec>& specs)
    {
        for (const auto& spec : specs)
            writePreset (spec);

        rig = std::make_unique<PresetRig>();
    }

    PresetManager& manager() { return *rig->manager; }

    juce::XmlElement* itemNamed (const juce::String& name)
    {
        for (auto* item : manager().presetsData.getChildIterator())
            if (item->getStringAttribute ("Name") == name)
                return item;

        return nullptr;
    }

    // Loads a preset the way a row selection does.
    void loadPreset (const juce::File& file)
    {
        auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        manager().currentPresetPath = file.getFullPathName();
        manager().loadPreset (juce::ValueTree::fromXml (*xml), file.getFullPathName(), file);
    }

    std::unique_ptr<PresetRig> rig;
};

// The built-in theme's look-and-feels in the singleton's slots, for as long as
// this lives. Declare it before the components that use them.
struct ThemedLookAndFeels
{
    ThemedLookAndFeels()
    {
        ThemeManager::getInstance().loadThemes();
        buildLookAndFeelSet (*ZYOSingleton::getInstance());
    }

    ~ThemedLookAndFeels() { ZYOSingleton::getInstance()->deleteLookAndFeels(); }
};
} // namespace zyo::test
