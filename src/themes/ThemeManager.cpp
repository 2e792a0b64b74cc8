#include "themes/ThemeManager.h"

#include "common/LazyInstance.h"
#include "services/ZYOPaths.h"
#include "services/ZYOSingleton.h"
#include "themes/FontResolver.h"
#include "themes/ThemeDiscovery.h"
#include "themes/ThemeFolderReader.h"
#include "themes/ThemeInheritance.h"
#include "themes/ThemeXmlReader.h"

#include <memory>

namespace zyo
{
namespace
{
const char* const kBuiltInName = "Dracula";
// How often a waiting reload looks whether it may start.
constexpr int kReloadTickMilliseconds = 50;

LazyInstance<ThemeManager>& holder()
{
    static LazyInstance<ThemeManager> instance;
    return instance;
}
} // namespace

ThemeManager& ThemeManager::getInstance()
{
    auto* instance = holder().get ([] { return new ThemeManager(); });
    jassert (instance != nullptr);
    return *instance;
}

ThemeManager* ThemeManager::getInstanceWithoutCreating() noexcept
{
    return holder().peek();
}

ThemeManager::ThemeManager()
{
    // Made here, on the message thread, once every member exists; the reader's thread only copies it.
    weakThis = this;

    FontResolver::ensureFallbackFont();
    watcher.addFolder (getThemesFolder());
    watcher.addListener (this);
}

ThemeManager::~ThemeManager()
{
    stopTimer();
    reader.reset(); // waits for a read in progress; what it posted finds no registry
    watcher.removeListener (this);
    watcher.removeFolder();
    masterReference.clear();
    holder().clearIfCurrent (this);
}

juce::File ThemeManager::getThemesFolder()
{
    return ZYOPaths::themesFolder();
}

//==============================================================================
void ThemeManager::loadThemes()
{
    applyThemes (discoverThemes (getThemesFolder()));
}

void ThemeManager::applyThemes (DiscoveredThemes found)
{
    themes.clear();
    failedThemes.clear();
    themeFiles = found.files;

    if (found.parents.count (kBuiltInName) == 0)
        found.parents[kBuiltInName] = createDefaultTheme().parents;

    auto plan = planThemeLoad (found.parents);

    // A file that takes the built-in theme's name and then fails does not take the built-in
    // theme with it: the built-in one loads in its place, and the file's failure stays recorded.
    if (const auto failed = plan.failures.find (kBuiltInName); failed != plan.failures.end())
    {
        const auto reason = failed->second;
        found.documents.erase (kBuiltInName);
        themeFiles.erase (kBuiltInName);
        found.parents[kBuiltInName] = createDefaultTheme().parents;
        plan = planThemeLoad (found.parents);
        plan.failures[kBuiltInName] = reason;
    }

    for (const auto& [name, error] : plan.failures)
        failedThemes[name] = { name, error };

    for (const auto& name : plan.loadOrder)
    {
        const auto document = found.documents.find (name);
        auto record = document != found.documents.end() ? parseThemeXml (*document->second) : createDefaultTheme();

        inheritFromParents (record, themes);

        auto& stored = themes[name] = std::move (record);

        const auto path = themeFiles.find (name);
        if (path != themeFiles.end())
            stored.filePath = path->second;
    }

    found.documents.clear();
    selectCurrentTheme();
}

void ThemeManager::selectCurrentTheme()
{
    juce::String candidate = kBuiltInName;

    if (auto* singleton = ZYOSingleton::getInstance())
    {
        const auto& configured = singleton->config.themeName;
        if (configured.isNotEmpty() && themes.count (configured) > 0)
            candidate = configured;
    }

    if (themes.count (candidate) > 0)
        makeCurrent (candidate);
    else if (! themes.empty())
        makeCurrent (themes.begin()->first);
}

void ThemeManager::setTheme (const juce::String& themeName)
{
    const auto found = themes.find (themeName);

    if (found == themes.end() || found->second.hidden)
        return;

    chosenTheme = themeName;
    makeCurrent (themeName);
}

void ThemeManager::makeCurrent (const juce::String& themeName)
{
    const auto found = themes.find (themeName);

    if (found == themes.end() || found->second.hidden)
        return;

    currentTheme = found->second;
    sendChangeMessage();
}

ThemeFont ThemeManager::getFont (const juce::String& key) const
{
    const auto found = currentTheme.fonts.find (key);
    return found != currentTheme.fonts.end() ? found->second : ThemeFont {};
}

//==============================================================================
ThemeData ThemeManager::parseThemeXml (const juce::XmlElement& root)
{
    return ThemeXmlReader (colorDefinitions).read (root);
}

juce::Colour ThemeManager::parseColour (const juce::String& text) const
{
    return ThemeXmlReader::parseColour (text, colorDefinitions);
}

//==============================================================================
void ThemeManager::fileChanged (const juce::File& file, FolderWatcher::FileSystemEvent event)
{
    // Saves in place, saves by rename (a new file moved over the old one), new and deleted files
    // all change what a load finds; so does the folder itself appearing or going, and so may
    // anything when the watcher lost events.
    const auto aboutTheFolder = event == FolderWatcher::folderCreated || event == FolderWatcher::folderDeleted
                                || event == FolderWatcher::eventsLost;
    if (! aboutTheFolder && ! file.hasFileExtension (".xml"))
        return;

    reloads.request();
    if (! isTimerRunning())
        startTimer (kReloadTickMilliseconds);
}

void ThemeManager::timerCallback()
{
    if (reloads.startIfDue())
    {
        if (reader == nullptr)
            reader = std::make_unique<ThemeFolderReader> ([registry = weakThis] (std::shared_ptr<DiscoveredThemes> found)
            {
                juce::MessageManager::callAsync ([registry, found]
                {
                    if (auto* self = registry.get())
                        self->finishReload (*found);
                });
            });

        reader->read (getThemesFolder());
    }
    else if (reloads.isIdle())
    {
        stopTimer();
    }
}

void ThemeManager::finishReload (DiscoveredThemes& found)
{
    // The selection rule first, then the theme the user chose, whenever it is back.
    applyThemes (std::move (found));

    if (chosenTheme.isNotEmpty())
        makeCurrent (chosenTheme);

    reloads.finished();
}

} // namespace zyo
