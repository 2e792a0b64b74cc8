#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include "themes/FolderWatcher.h"
#include "themes/ReloadThrottle.h"
#include "themes/ThemeData.h"

#include <map>
#include <memory>

namespace zyo
{
class ThemeFolderReader;
struct DiscoveredThemes;

// The process-wide theme registry: every theme loaded from the themes folder plus the built-in
// "Dracula", the current theme, and a watcher that reloads the themes when a theme file is saved,
// created, renamed or deleted, the themes folder itself appears or goes, or the watcher lost
// events (the kernel's queue overflowed). Message thread only
// (reloads read and parse the files on a thread of their own, and apply them here). A change of
// the current theme is broadcast (asynchronously, coalesced) to the ChangeListeners; that message
// is the only way a theme change reaches other code.
// The registry is deleted at JUCE's shutdown (its threads stop then); a later request builds a
// fresh one.
class ThemeManager : public juce::ChangeBroadcaster,
                     public FolderWatcher::Listener,
                     private juce::Timer,
                     private juce::DeletedAtShutdown
{
public:
    struct FailedTheme
    {
        juce::String name;
        juce::String error;
    };

    // The registry, built on first use (which starts watching the themes folder); never null.
    static ThemeManager& getInstance();
    // The registry when it exists, else null; never builds one.
    static ThemeManager* getInstanceWithoutCreating() noexcept;

    ~ThemeManager() override;

    // <documents>/quorlex/ZYO/Themes; the program never creates or writes it.
    static juce::File getThemesFolder();

    // Re-reads every theme file, merges parents into children and selects the current theme:
    // the Theme_Name setting when it names a loaded theme, else "Dracula", else the first name.
    // The built-in "Dracula" is loaded whenever no file's theme of that name loads.
    void loadThemes();

    // Makes a loaded, visible theme current and sends a change message (also for the theme that
    // is already current). Unknown and hidden names are ignored. An accepted name is the user's
    // choice from then on: a reload after file changes makes it current again whenever it loads.
    void setTheme (const juce::String& themeName);

    // The current theme's font under key (exact), else {"default", 14, plain}.
    ThemeFont getFont (const juce::String& key) const;

    const ThemeData& getCurrentTheme() const noexcept { return currentTheme; }

    // One theme document into a record (colour definitions are this file's only).
    ThemeData parseThemeXml (const juce::XmlElement& root);
    // A colour attribute's text by the theme colour syntax, against the file being read.
    juce::Colour parseColour (const juce::String& text) const;
    // The built-in "Dracula", built from scratch on every call.
    static ThemeData createDefaultTheme();

    // Asks for a reload when a theme file or the themes folder changed.
    void fileChanged (const juce::File& file, FolderWatcher::FileSystemEvent event) override;

    // Spaces out the reloads that file changes ask for (tests give it a clock of their own).
    static constexpr double kReloadGapMilliseconds = 500.0;
    ReloadThrottle reloads { kReloadGapMilliseconds };

    std::map<juce::String, ThemeData> themes;
    std::map<juce::String, FailedTheme> failedThemes;
    // A copy of the current theme; read it, never keep references into it across a change message.
    ThemeData currentTheme;
    FolderWatcher watcher;
    std::map<juce::String, juce::String> themeFiles;
    std::map<juce::String, juce::Colour> colorDefinitions;

private:
    ThemeManager();

    void applyThemes (DiscoveredThemes found);
    void selectCurrentTheme();
    // setTheme without making the name the user's choice.
    void makeCurrent (const juce::String& themeName);
    void timerCallback() override;
    void finishReload (DiscoveredThemes& found);

    juce::String chosenTheme;
    juce::WeakReference<ThemeManager> weakThis;
    std::unique_ptr<ThemeFolderReader> reader;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ThemeManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeManager)
};

} // namespace zyo
