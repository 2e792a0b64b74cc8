/*
 * Scans the bank folders into an in-memory index and keeps single entries in step when a preset is
 * saved or deleted. A scan records the banks, adds an entry for each readable preset of the shown
 * ones, gathers the metadata colours and writes the index to disk. Entries are found by their
 * path, and pointers to them belong to presetsData, so a fresh scan or a removal ends their life.
 * The methods that change the index hold the library lock while they work.
 */
#include "presets/PresetLibrary.h"

#include "presets/PresetFileIO.h"
#include "presets/PresetItemReader.h"
#include "presets/PresetPaths.h"
#include "presets/PresetServices.h"
#include "services/FolderListing.h"

#include <algorithm>

namespace zyo
{
void PresetLibrary::rescanPresets()
{
    // Held through all the disk work below, so another thread that wants the lock waits until the
    // scan ends.
    const juce::ScopedLock scopedLock (lock);

    static constexpr struct
    {
        int columnId;
        const char* name;
        const char* width;
    } columns[] { { 1, "Protected", "40" }, { 2, "Name", "180" },      { 3, "Author", "100" },
                  { 4, "OscType", "100" },  { 5, "FilterType", "110" }, { 6, "Date", "90" },
                  { 7, "Genre", "90" },     { 8, "Description", "300" } };

    for (const auto& column : columns)
    {
        auto* element = headers.createNewChildElement ("COLUMN");
        element->setAttribute ("columnId", column.columnId);
        element->setAttribute ("name", column.name);
        element->setAttribute ("width", column.width);
        element->setAttribute ("editable", "0");
    }

    // The banks are rebuilt from nothing, while headers and presetsData are appended to; calling
    // this twice without emptying those two would double their contents.
    banks.clear();

    const auto& root = PresetPaths::presetsRootFolder();
    const auto visibility = PresetServices::bankVisibility();

    // A bank folder that leads outside the library (a link) is not a bank.
    juce::Array<juce::File> bankFolders;

    if (root.isDirectory())
        for (const auto& folder : FolderListing::findChildFiles (root, juce::File::findDirectories, false, "*"))
            if (PresetPaths::isInsidePresetsRoot (folder))
                bankFolders.add (folder);

    for (const auto& folder : bankFolders)
    {
        const auto info = readBankInfo (folder);
        // Hidden banks are recorded too, before the test below, so getVisibleBanks can show them
        // once the visibility settings allow it.
        banks[folder.getFullPathName()] = info;

        if (isBankHidden (info, visibility))
            continue;

        // Linked folders are not entered: a link back up the tree would list the
        // library over and over.
        const auto files = FolderListing::findChildFiles (folder, juce::File::findFiles, true, "*." + PresetPaths::presetFileExtension);

        for (const auto& file : files)
        {
            // A single file can be a link that leads outside, even when its folder does not.
            if (! PresetPaths::isInsidePresetsRoot (file))
                continue;

            if (auto item = PresetItemReader::readPresetItem (file))
            {
                item->setAttribute ("Bank", info.displayName);
                presetsData.addChildElement (item.release());
            }
        }
    }

    // The root's file is merged first and then those of the banks in name order, so the result
    // does not hang on the order in which the disk lists folders. Hidden banks take part as well,
    // since bankFolders still holds them.
    MetadataColourMaps colours;

    if (root.isDirectory())
    {
        colours.mergeFrom (readMetadataFile (root.getChildFile (".metadata.miso")));

        // Case-blind name order; exact text breaks ties so the order is strict.
        auto sorted = bankFolders;
        std::sort (sorted.begin(), sorted.end(), [] (const juce::File& a, const juce::File& b)
        {
            const auto order = a.getFileName().compareIgnoreCase (b.getFileName());
            return order != 0 ? order < 0 : a.getFileName().compare (b.getFileName()) < 0;
        });

        for (const auto& folder : sorted)
            colours.mergeFrom (readMetadataFile (folder.getChildFile (".metadata.miso")));
    }

    authorColours = std::move (colours.authors);
    genreColours = std::move (colours.genres);

    if (root.isDirectory())
    {
        // A failed write is logged, and the index in memory stays usable.
        const auto written = PresetFileIO::writeXmlFile (presetsData, PresetPaths::indexFile());

        if (written.failed())
            PresetServices::log ("Cannot write the preset index: " + written.getErrorMessage());
    }
}

void PresetLibrary::rescanLibrary()
{
    // A juce::CriticalSection can be entered again by the same thread, so rescanPresets may lock
    // it too. Holding it across both steps keeps other holders of the lock from seeing the emptied
    // index.
    const juce::ScopedLock scopedLock (lock);
    presetsData.deleteAllChildElements();
    headers.deleteAllChildElements();
    rescanPresets();
}

std::vector<BankInfo> PresetLibrary::getVisibleBanks() const
{
    // The visibility is asked for at each call, so a changed setting counts without a new scan.
    // The banks come out ordered by folder path, the key of the map.
    const auto visibility = PresetServices::bankVisibility();
    std::vector<BankInfo> visible;

    for (const auto& [path, info] : banks)
        if (! isBankHidden (info, visibility))
            visible.push_back (info);

    return visible;
}

// Takes no lock itself; updateIndexEntry and removeIndexEntry call it with the lock held.
juce::XmlElement* PresetLibrary::findIndexEntry (const juce::String& path) const
{
    for (auto* item : presetsData.getChildIterator())
        if (item->getStringAttribute ("Path") == path)
            return item;

    return nullptr;
}

juce::XmlElement* PresetLibrary::updateIndexEntry (const juce::String& path)
{
    const juce::ScopedLock scopedLock (lock);

    auto* found = findIndexEntry (path);

    auto item = PresetItemReader::readPresetItem (juce::File (path));

    // A file that cannot be read leaves its old entry, if there is one, as it was.
    if (item == nullptr)
        return nullptr;

    // The contents are replaced inside the existing element, so its place in the index and
    // pointers to it stay valid.
    if (found != nullptr)
    {
        *found = *item;
        return found;
    }

    auto* added = item.release();
    presetsData.addChildElement (added);
    return added;
}

bool PresetLibrary::removeIndexEntry (const juce::String& path)
{
    const juce::ScopedLock scopedLock (lock);

    auto* found = findIndexEntry (path);

    // A protected entry stops here, which also keeps deletePreset from going on to the file.
    if (found == nullptr || found->getBoolAttribute ("Protected"))
        return false;

    presetsData.removeChildElement (found, true);
    return true;
}
} // namespace zyo
