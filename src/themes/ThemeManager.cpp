#include "themes/ThemeManager.h"

#include "common/LazyInstance.h"
#include "services/TextFileReader.h"
#include "services/ZYOPaths.h"
#include "services/ZYOSingleton.h"
#include "themes/FontResolver.h"
#include "themes/ThemeInheritance.h"
#include "themes/ThemeXmlReader.h"

#include <memory>

namespace zyo
{
namespace
{
// Theme files are outside input: a cap keeps a stray huge file from exhausting memory.
constexpr juce::int64 kMaxThemeFileBytes = 1024 * 1024;
const char* const kBuiltInName = "Dracula";

LazyInstance<ThemeManager>& holder()
{
    static LazyInstance<ThemeManager> instance;
    return instance;
}

// The document of a theme file, or null when it is not a regular file within the cap, declares a
// document type (no DTD or entity is ever expanded) or does not parse.
std::unique_ptr<juce::XmlElement> readThemeDocument (const juce::File& file)
{
    juce::String text;
    if (! TextFileReader::read (file, kMaxThemeFileBytes, text))
        return {};

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};

    return juce::parseXML (text);
}

struct Discovery
{
    std::map<juce::String, juce::StringArray> parents;
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> documents;
};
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
    FontResolver::ensureFallbackFont();
    watcher.addFolder (getThemesFolder());
    watcher.addListener (this);
}

ThemeManager::~ThemeManager()
{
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
    themes.clear();
    failedThemes.clear();
    themeFiles.clear();

    Discovery found;
    const auto folder = getThemesFolder();

    if (folder.isDirectory())
    {
        // Sorted, so that of two files declaring one name the later one wins on every system.
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
        files.sort();

        for (const auto& file : files)
        {
            if (! file.hasFileExtension (".xml"))
                continue;

            auto document = readThemeDocument (file);
            if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("Theme"))
                continue;

            const auto name = document->getStringAttribute ("name");
            if (name.isEmpty())
                continue;

            juce::StringArray parents;
            parents.addTokens (document->getStringAttribute ("inheritsFrom"), ",", {});
            parents.trim();
            parents.removeEmptyStrings();

            found.parents[name] = parents;
            found.documents[name] = std::move (document);
            themeFiles[name] = file.getFullPathName();
        }
    }

    if (found.parents.count (kBuiltInName) == 0)
        found.parents[kBuiltInName] = createDefaultTheme().parents;

    const auto plan = planThemeLoad (found.parents);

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
        setTheme (candidate);
    else if (! themes.empty())
        setTheme (themes.begin()->first);
}

void ThemeManager::setTheme (const juce::String& themeName)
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

void ThemeManager::fileChanged (const juce::File& file, FolderWatcher::FileSystemEvent event)
{
    if (event != FolderWatcher::fileUpdated || ! file.hasFileExtension (".xml"))
        return;

    juce::MessageManager::callAsync ([registry = juce::WeakReference<ThemeManager> (this)]
    {
        if (auto* self = registry.get())
        {
            const auto previous = self->currentTheme.name;
            self->loadThemes();
            self->setTheme (previous);
        }
    });
}

} // namespace zyo
