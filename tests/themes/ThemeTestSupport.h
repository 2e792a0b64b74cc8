#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "services/ZYOSingleton.h"
#include "themes/ThemeManager.h"

namespace zyo::test
{
// A themes folder in the test's temporary HOME and a registry built after it, so that the
// registry watches it. Files are written in place (truncate and write), like an editor's save.
class ThemeFolder
{
public:
    explicit ThemeFolder (bool create = true)
    {
        if (auto* existing = ThemeManager::getInstanceWithoutCreating())
            delete existing;

        folder().deleteRecursively();
        if (create)
            folder().createDirectory();
    }

    ~ThemeFolder()
    {
        if (auto* existing = ThemeManager::getInstanceWithoutCreating())
            delete existing;
        folder().deleteRecursively();
    }

    static juce::File folder() { return ThemeManager::getThemesFolder(); }

    static juce::File write (const juce::String& fileName, const juce::String& text)
    {
        const auto file = folder().getChildFile (fileName);
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        out.writeText (text, false, false, nullptr);
        out.flush();
        return file;
    }

    // A theme document: root attributes and body.
    static juce::String theme (const juce::String& rootAttributes, const juce::String& body = {})
    {
        return "<Theme " + rootAttributes + ">" + body + "</Theme>";
    }

    static ThemeManager& loaded()
    {
        auto& registry = ThemeManager::getInstance();
        registry.loadThemes();
        return registry;
    }

    static void setConfiguredTheme (const juce::String& name)
    {
        ZYOSingleton::getInstance()->config.themeName = name;
    }
};

// Counts the registry's change messages.
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
} // namespace zyo::test
