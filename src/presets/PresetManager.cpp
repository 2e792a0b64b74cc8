#include "presets/PresetManager.h"

#include "common/FloatTolerance.h"
#include "common/ParameterIds.h"
#include "presets/PresetFileIO.h"
#include "presets/PresetItemReader.h"
#include "presets/PresetModulation.h"
#include "presets/PresetPaths.h"
#include "presets/PresetServices.h"
#include "presets/PresetUpgrade.h"

#include <algorithm>

namespace zyo
{
const juce::String PresetManager::presetFileExtension { "noodle" };
const juce::String PresetManager::indexFileExtension { "bowl" };
const juce::String PresetManager::presetNameProperty { "presetName" };

namespace
{
const juce::Identifier presetType { "PRESET" };
const juce::Identifier parametersType { "PARAMETERS" };
const juce::Identifier modulationType { "MODULATION_SYSTEM" };
const juce::Identifier connectionsType { "MODULATION_CONNECTIONS" };

// The preset's own attributes, kept on the PRESET element in files and on the
// parameter state in memory.
const std::array<juce::Identifier, 6> presetAttributes { juce::Identifier ("presetName"), juce::Identifier ("Version"),
                                                         juce::Identifier ("Author"),     juce::Identifier ("Protected"),
                                                         juce::Identifier ("Description"), juce::Identifier ("Genre") };

const juce::XmlElement* childWithExactTag (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}

juce::ValueTree readPresetTree (const juce::File& file)
{
    if (auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

// Why a path cannot take a preset file the manager writes; empty when it can.
juce::String reasonPathIsNotWritable (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return "the path \"" + path + "\" is not a full path";

    const juce::File target (path);

    if (target.getFileExtension() != "." + PresetPaths::presetFileExtension)
        return "the file name does not end in ." + PresetPaths::presetFileExtension;

    if (! PresetPaths::isInsidePresetsRoot (target.getParentDirectory()))
        return target.getFullPathName() + " does not lie in a bank folder of " + PresetPaths::presetsRootFolder().getFullPathName();

    if (target.exists() && ! target.existsAsFile())
        return target.getFullPathName() + " is not a regular file";

    if (target.existsAsFile() && ! PresetPaths::isInsidePresetsRoot (target))
        return target.getFullPathName() + " leads outside the presets folder";

    return {};
}
} // namespace

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterState,
                              ModulationStateGetter modulationStateGetter,
                              ModulationStateSetter modulationStateSetter,
                              ParameterLockQuery parameterLockQuery)
    : apvts (parameterState)
{
    authorName = PresetServices::authorNameFrom (PresetServices::usernameSetting());

    rescanPresets();

    factoryFolder().createDirectory();
    userFolder().createDirectory();

    apvts.state.addListener (this);
    presetNameValue.referTo (apvts.state.getPropertyAsValue (presetNameProperty, nullptr));

    getModulationState = std::move (modulationStateGetter);
    setModulationState = std::move (modulationStateSetter);
    isParameterLocked = std::move (parameterLockQuery);
}

PresetManager::~PresetManager()
{
    apvts.state.removeListener (this);
}

const juce::File& PresetManager::presetsRootFolder() { return PresetPaths::presetsRootFolder(); }
const juce::File& PresetManager::factoryFolder() { return PresetPaths::factoryFolder(); }
const juce::File& PresetManager::userFolder() { return PresetPaths::userFolder(); }

//==============================================================================
void PresetManager::rescanPresets()
{
    const juce::ScopedLock lock (libraryLock);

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

    banks.clear();

    const auto& root = presetsRootFolder();
    const auto visibility = PresetServices::bankVisibility();

    // A bank folder that leads outside the library (a link) is not a bank.
    juce::Array<juce::File> bankFolders;

    if (root.isDirectory())
        for (const auto& folder : root.findChildFiles (juce::File::findDirectories, false, "*"))
            if (PresetPaths::isInsidePresetsRoot (folder))
                bankFolders.add (folder);

    for (const auto& folder : bankFolders)
    {
        const auto info = readBankInfo (folder);
        banks[folder.getFullPathName()] = info;

        if (isBankHidden (info, visibility))
            continue;

        // Linked folders are not entered: a link back up the tree would list the
        // library over and over.
        const auto files = folder.findChildFiles (juce::File::findFiles, true, "*." + presetFileExtension,
                                                  juce::File::FollowSymlinks::no);

        for (const auto& file : files)
        {
            if (! PresetPaths::isInsidePresetsRoot (file))
                continue;

            if (auto item = readPresetItem (file))
            {
                item->setAttribute ("Bank", info.displayName);
                presetsData.addChildElement (item.release());
            }
        }
    }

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
        const auto written = PresetFileIO::writeXmlFile (presetsData, PresetPaths::indexFile());

        if (written.failed())
            PresetServices::log ("Cannot write the preset index: " + written.getErrorMessage());
    }
}

void PresetManager::rescanLibrary()
{
    const juce::ScopedLock lock (libraryLock);
    presetsData.deleteAllChildElements();
    headers.deleteAllChildElements();
    rescanPresets();
    programListDirty = true;
}

bool PresetManager::isDemoBank (const BankInfo& bank) { return isDemoBankInfo (bank); }
bool PresetManager::isDevBank (const BankInfo& bank) { return isDevBankInfo (bank); }
bool PresetManager::isBetaBank (const BankInfo& bank) { return isBetaBankInfo (bank); }

std::vector<BankInfo> PresetManager::getVisibleBanks() const
{
    const auto visibility = PresetServices::bankVisibility();
    std::vector<BankInfo> visible;

    for (const auto& [path, info] : banks)
        if (! isBankHidden (info, visibility))
            visible.push_back (info);

    return visible;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetManager::readPresetItem (const juce::File& file)
{
    return PresetItemReader::readPresetItem (file);
}

juce::File PresetManager::presetFileForName (const juce::String& name)
{
    if (name.isEmpty())
        return {};

    const auto bank = name.endsWithChar (' ') ? PresetPaths::factoryBankName : PresetPaths::userBankName;
    return PresetPaths::presetFileInBank (bank, name.trimEnd());
}

juce::File PresetManager::presetFileInBank (const juce::String& bankFolderName, const juce::String& presetName)
{
    return PresetPaths::presetFileInBank (bankFolderName, presetName);
}

juce::File PresetManager::resolvePresetPath (const juce::String& path)
{
    return PresetPaths::resolvePresetPath (path);
}

void PresetManager::storeVoiceQuaternions()
{
    if (! readVoiceQuaternion)
        return;

    namespace ids = zyo::ids;
    static constexpr const char* bases[] { ids::ZYOSC_QUAT_L_, ids::ZYOSC_QUAT_I_, ids::ZYOSC_QUAT_J_, ids::ZYOSC_QUAT_K_ };

    for (int voice = 0; voice < numVoices; ++voice)
    {
        if (voices[(size_t) voice] == nullptr)
            continue;

        const auto q = readVoiceQuaternion (*voices[(size_t) voice]);
        const float components[] { q.l, q.i, q.j, q.k };

        for (size_t c = 0; c < 4; ++c)
        {
            if (auto* parameter = apvts.getParameter (ids::voiceParameterID (bases[c], voice)))
            {
                const auto normalised = parameter->convertTo0to1 (components[c]);

                if (normalised != parameter->getValue())
                    parameter->setValueNotifyingHost (normalised);
            }
        }
    }
}

juce::XmlElement* PresetManager::savePresetToFile (const juce::String& name, const juce::String& path,
                                                   bool storeVoiceQuaternionParameters)
{
    if (const auto refused = reasonPathIsNotWritable (path); refused.isNotEmpty())
    {
        PresetServices::log ("Preset \"" + name + "\" not saved: " + refused);
        return nullptr;
    }

    presetNameValue = name;
    const auto previousPresetPath = currentPresetPath;
    currentPresetPath = path;

    if (storeVoiceQuaternionParameters)
        storeVoiceQuaternions();

    auto& state = apvts.state;

    if (state.hasProperty ("Protected"))
    {
        if (! (bool) state.getProperty ("Protected"))
            state.setProperty ("Author", authorName, nullptr);
    }
    else if (! name.endsWithChar (' '))
    {
        state.setProperty ("Author", authorName, nullptr);
    }

    auto copy = apvts.copyState();
    const auto version = copy.getProperty ("Version", "0.1.0.0").toString();

    auto modulation = getModulationState ? getModulationState() : juce::ValueTree (modulationType);
    juce::ValueTree root;

    if (compareVersions (version, "1.2.0.0") < 0)
    {
        if (modulation.isValid())
            copy.appendChild (modulation.createCopy(), nullptr);

        root = copy;
    }
    else
    {
        root = juce::ValueTree (presetType);

        for (const auto& attribute : presetAttributes)
        {
            root.setProperty (attribute, copy.hasProperty (attribute) ? copy.getProperty (attribute) : juce::var (juce::String()),
                              nullptr);
            copy.removeProperty (attribute, nullptr);
        }

        root.appendChild (copy, nullptr);

        if (! modulation.isValid())
        {
            modulation = juce::ValueTree (modulationType);
            juce::ValueTree list (connectionsType);
            list.setProperty ("version", juce::String ("1.0"), nullptr);
            list.setProperty ("numConnections", 0, nullptr);
            modulation.appendChild (list, nullptr);
        }

        root.appendChild (modulation.createCopy(), nullptr);
    }

    root.removeProperty ("Path", nullptr);
    root.removeProperty ("Bank", nullptr);

    const auto xml = root.createXml();
    const auto written = xml != nullptr ? PresetFileIO::writeXmlFile (*xml, juce::File (path))
                                        : juce::Result::fail ("the state gives no XML");

    if (written.failed())
    {
        currentPresetPath = previousPresetPath;
        PresetServices::log ("Preset \"" + name + "\" not saved to " + path + ": " + written.getErrorMessage());
        return nullptr;
    }

    loadedPresetState = apvts.state.createCopy();

    // The routing just written is the preset's routing from now on, so the
    // modified check compares against it rather than the one of the last load.
    if (modulation.isValid())
        loadedModulationState = modulation.createCopy();

    modifiedCheckPending = false;
    presetModified = false;

    return updateIndexEntry (path);
}

juce::XmlElement* PresetManager::findIndexEntry (const juce::String& path) const
{
    for (auto* item : presetsData.getChildIterator())
        if (item->getStringAttribute ("Path") == path)
            return item;

    return nullptr;
}

juce::XmlElement* PresetManager::updateIndexEntry (const juce::String& path)
{
    const juce::ScopedLock lock (libraryLock);

    auto* found = findIndexEntry (path);

    auto item = readPresetItem (juce::File (path));

    if (item == nullptr)
        return nullptr;

    if (found != nullptr)
    {
        *found = *item;
        return found;
    }

    auto* added = item.release();
    presetsData.addChildElement (added);
    return added;
}

bool PresetManager::deletePreset (const juce::String& path)
{
    const juce::ScopedLock lock (libraryLock);

    auto* found = findIndexEntry (path);

    if (found == nullptr || found->getBoolAttribute ("Protected"))
        return false;

    presetsData.removeChildElement (found, true);
    programListDirty = true;

    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (PresetPaths::isUsablePresetFile (file))
    {
        if (! file.deleteFile())
            PresetServices::log ("Cannot delete the preset file " + file.getFullPathName());
    }
    else if (file.exists())
    {
        PresetServices::log ("Preset file not deleted, it lies outside the presets folder: " + path);
    }

    presetNameValue = juce::String();
    return true;
}

//==============================================================================
void PresetManager::setBankAndPath (juce::ValueTree& tree, const juce::File& file)
{
    tree.setProperty ("Bank", file.getParentDirectory().getFileName(), nullptr);
    tree.setProperty ("Path", file.getFullPathName(), nullptr);
}

bool PresetManager::applyPresetParameters (juce::ValueTree& tree) { return PresetUpgrade::applyPresetParameters (tree); }
int PresetManager::compareVersions (const juce::String& a, const juce::String& b) { return PresetUpgrade::compareVersions (a, b); }
void PresetManager::upgradeOldPreset (juce::ValueTree& tree) { PresetUpgrade::upgradeOldPreset (tree); }

void PresetManager::addDefaultParam (juce::ValueTree& tree, const juce::var& parameterId, const juce::var& value)
{
    PresetUpgrade::addDefaultParam (tree, parameterId, value);
}

bool PresetManager::loadModulationConnections (const juce::ValueTree& routing, const juce::ValueTree& parameterTree) const
{
    return PresetModulation::migrateConnections (routing, parameterTree, apvts);
}

void PresetManager::rewriteMigratedPreset (const juce::File& file, const juce::ValueTree& migratedModulation)
{
    if (! PresetPaths::isUsablePresetFile (file))
    {
        PresetServices::log ("Migrated routing not written back, the file is not a preset inside the presets folder: "
                             + file.getFullPathName());
        return;
    }

    auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);

    if (xml == nullptr)
        return;

    std::unique_ptr<juce::XmlElement> preset;

    if (xml->getTagName() == "PRESET")
    {
        preset = std::move (xml);
    }
    else if (xml->getTagName() == "PARAMETERS")
    {
        preset = std::make_unique<juce::XmlElement> ("PRESET");
        auto* parameters = new juce::XmlElement ("PARAMETERS");

        for (int i = 0; i < xml->getNumAttributes(); ++i)
        {
            preset->setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
            parameters->setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
        }

        for (auto* child : xml->getChildIterator())
            parameters->addChildElement (new juce::XmlElement (*child));

        preset->addChildElement (parameters);
    }
    else
    {
        return;
    }

    if (auto* old = childWithExactTag (*preset, "MODULATION_SYSTEM"))
        preset->removeChildElement (const_cast<juce::XmlElement*> (old), true);

    if (auto modulationXml = migratedModulation.createXml())
        preset->addChildElement (modulationXml.release());

    if (const auto written = PresetFileIO::writeXmlFile (*preset, file); written.failed())
        PresetServices::log ("Migrated routing not written back to " + file.getFullPathName() + ": "
                             + written.getErrorMessage());
}

juce::XmlElement* PresetManager::loadPreset (const juce::ValueTree& preset, const juce::String& path, const juce::File& file)
{
    juce::ValueTree params;
    juce::ValueTree modulation;

    if (preset.hasType (presetType))
    {
        const auto parametersChild = preset.getChildWithName (parametersType);

        if (! parametersChild.isValid())
            return nullptr;

        params = parametersChild.createCopy();

        for (const auto& attribute : presetAttributes)
            params.setProperty (attribute, preset.getProperty (attribute), nullptr);

        modulation = preset.getChildWithName (modulationType).createCopy();
    }
    else if (preset.hasType (parametersType))
    {
        params = preset.createCopy();
        modulation = params.getChildWithName (modulationType);

        if (modulation.isValid())
            params.removeChild (modulation, nullptr);
    }
    else
    {
        return nullptr;
    }

    if (! modulation.isValid())
        modulation = juce::ValueTree (modulationType);

    const bool fromFile = file != juce::File();

    if (fromFile)
    {
        const auto list = modulation.getChildWithName (connectionsType);

        if (list.isValid() && list.getProperty ("version", "1.0").toString() == "1.0"
            && loadModulationConnections (modulation, params) && file.existsAsFile())
            rewriteMigratedPreset (file, modulation);

        setBankAndPath (params, file);
    }
    else
    {
        params.setProperty ("Bank", PresetPaths::factoryBankName, nullptr);
        params.setProperty ("Path", path, nullptr);
    }

    applyPresetParameters (params);

    // A locked parameter is written with the value it already has, so the
    // replacement leaves it where it is.
    auto newState = params.createCopy();

    for (auto child : newState)
    {
        if (! child.hasType ("PARAM") || ! child.hasProperty ("id"))
            continue;

        const auto parameterId = child.getProperty ("id").toString();
        auto* parameter = apvts.getParameter (parameterId);

        if (parameter != nullptr && isParameterLocked && isParameterLocked (parameterId))
            child.setProperty ("value", (double) parameter->convertFrom0to1 (parameter->getValue()), nullptr);
    }

    apvts.replaceState (newState);

    modifiedCheckPending = true;
    presetModified = false;
    presetNameValue = apvts.state.getProperty (presetNameProperty).toString();

    if (setModulationState)
    {
        if (! isParameterLocked)
        {
            setModulationState (modulation);
        }
        else
        {
            const auto live = getModulationState ? getModulationState() : juce::ValueTree (modulationType);
            setModulationState (PresetModulation::mergeLockedConnections (modulation, live, isParameterLocked));
        }
    }

    loadedPresetState = apvts.state.createCopy();
    loadedModulationState = modulation.createCopy();

    checkModified();
    return nullptr;
}

//==============================================================================
bool PresetManager::parametersEqual (const juce::ValueTree& live, const juce::ValueTree& reference) const
{
    for (int i = 0; i < live.getNumProperties(); ++i)
    {
        const auto name = live.getPropertyName (i);

        if (! (live.getProperty (name) == reference.getProperty (name)))
            return false;
    }

    for (const auto& child : live)
    {
        const auto id = child.getProperty ("id").toString();

        if (id.containsChar ('@') || id.contains ("TRIGGER"))
            continue;

        auto* parameter = apvts.getParameter (id);

        if (parameter == nullptr)
            continue;

        const auto referenceChild = reference.getChildWithProperty ("id", id);
        const auto& range = parameter->getNormalisableRange();

        const auto liveValue = range.snapToLegalValue ((float) (double) child.getProperty ("value", 0.0));
        const auto referenceValue = range.snapToLegalValue ((float) (double) referenceChild.getProperty ("value", 0.0));

        if (! presetValuesEqual (liveValue, referenceValue))
            return false;
    }

    return true;
}

bool PresetManager::connectionsEqual (const juce::ValueTree& routing, const juce::ValueTree& reference)
{
    return PresetModulation::connectionsEqual (routing, reference);
}

bool PresetManager::checkModified()
{
    if (modifiedCheckPending.exchange (false))
    {
        if (! loadedPresetState.isValid())
            presetModified = true;
        else
            presetModified = ! (parametersEqual (apvts.state, loadedPresetState)
                                && (! getModulationState || connectionsEqual (getModulationState(), loadedModulationState)));
    }

    return presetModified;
}

//==============================================================================
void PresetManager::rebuildProgramList()
{
    const juce::ScopedLock lock (libraryLock);
    programList = buildProgramList (presetsData);
}

int PresetManager::getNumPrograms()
{
    const juce::ScopedLock lock (libraryLock);

    if (programListDirty.exchange (false))
        rebuildProgramList();

    return (int) programList.size();
}

juce::String PresetManager::getProgramName (int index)
{
    const juce::ScopedLock lock (libraryLock);

    if (programListDirty.exchange (false))
        rebuildProgramList();

    return juce::isPositiveAndBelow (index, programList.size()) ? programList[(size_t) index].name : juce::String();
}

void PresetManager::markProgramListDirty()
{
    programListDirty = true;
}

//==============================================================================
void PresetManager::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    modifiedCheckPending = true;
}

void PresetManager::valueTreeRedirected (juce::ValueTree& redirectedTree)
{
    presetNameValue.referTo (redirectedTree.getPropertyAsValue (presetNameProperty, nullptr));

    const auto file = PresetPaths::resolvePresetPath (currentPresetPath);

    if (file == juce::File())
    {
        if (loadedPresetState.isValid())
            loadedPresetState.removeAllProperties (nullptr);

        loadedModulationState = juce::ValueTree (modulationType);
    }
    else
    {
        const auto root = readPresetTree (file);

        if (root.hasType (presetType))
        {
            const auto parametersChild = root.getChildWithName (parametersType);

            if (parametersChild.isValid())
            {
                loadedPresetState = parametersChild.createCopy();

                for (const auto& attribute : presetAttributes)
                    loadedPresetState.setProperty (attribute, root.getProperty (attribute), nullptr);
            }

            const auto modulation = root.getChildWithName (modulationType);
            loadedModulationState = modulation.isValid() ? modulation.createCopy() : juce::ValueTree (modulationType);
        }
        else if (root.hasType (parametersType))
        {
            loadedPresetState = root.createCopy();
            const auto modulation = loadedPresetState.getChildWithName (modulationType);

            if (modulation.isValid())
            {
                loadedPresetState.removeChild (modulation, nullptr);
                loadedModulationState = modulation;
            }
            else
            {
                loadedModulationState = juce::ValueTree (modulationType);
            }
        }

        if (loadedPresetState.isValid())
        {
            setBankAndPath (loadedPresetState, file);
            applyPresetParameters (loadedPresetState);
        }
    }

    modifiedCheckPending = true;
}
} // namespace zyo
