/*
 * Moves presets between files and the live parameter state and tells whether the live state still
 * matches the preset. A load or save leaves reference copies of the parameters and the routing.
 * Changes in the live tree merely raise a pending flag, and checkModified later compares against
 * the references and caches the answer. Replacing the state triggers valueTreeRedirected, which
 * rebuilds the references from the file at currentPresetPath. Scanning, index and program list are
 * handed to the library and programs members.
 */
#include "presets/PresetManager.h"

#include "common/FloatTolerance.h"
#include "common/ParameterIds.h"
#include "presets/ParameterTreeValues.h"
#include "presets/PresetFileIO.h"
#include "presets/PresetItemReader.h"
#include "presets/PresetModulation.h"
#include "presets/PresetPaths.h"
#include "presets/PresetServices.h"
#include "presets/PresetUpgrade.h"

namespace zyo
{
const juce::String PresetManager::presetFileExtension { "noodle" };
const juce::String PresetManager::indexFileExtension { "bowl" };
const juce::String PresetManager::presetNameProperty { "presetName" };

namespace
{
using PresetFileStore::modulationType;
const juce::Identifier connectionsType { "MODULATION_CONNECTIONS" };
} // namespace

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterState,
                              ModulationStateGetter modulationStateGetter,
                              ModulationStateSetter modulationStateSetter,
                              ParameterLockQuery parameterLockQuery)
    : apvts (parameterState)
{
    authorName = PresetServices::authorNameFrom (PresetServices::usernameSetting());

    // The two banks the library keeps exist before the first scan, so a first start
    // lists them as every later one does.
    factoryFolder().createDirectory();
    userFolder().createDirectory();

    rescanPresets();

    apvts.state.addListener (this);
    // From here on, assigning presetNameValue writes the name into the live state. The link is to
    // this one tree, so valueTreeRedirected has to renew it when the state is replaced.
    presetNameValue.referTo (apvts.state.getPropertyAsValue (presetNameProperty, nullptr));

    // Each of the three callbacks may be empty and is tested before use.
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
void PresetManager::rescanPresets() { library.rescanPresets(); }

void PresetManager::rescanLibrary()
{
    library.rescanLibrary();
    // The program list is built from the index, so a new index makes it stale.
    programs.markDirty();
}

bool PresetManager::isDemoBank (const BankInfo& bank) { return isDemoBankInfo (bank); }
bool PresetManager::isDevBank (const BankInfo& bank) { return isDevBankInfo (bank); }
bool PresetManager::isBetaBank (const BankInfo& bank) { return isBetaBankInfo (bank); }

std::vector<BankInfo> PresetManager::getVisibleBanks() const { return library.getVisibleBanks(); }

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetManager::readPresetItem (const juce::File& file)
{
    return PresetItemReader::readPresetItem (file);
}

juce::File PresetManager::presetFileForName (const juce::String& name)
{
    if (name.isEmpty())
        return {};

    // A trailing space in the name marks a factory preset and is not part of the file name: "Init
    // " leads to "Init" in the factory bank, "Init" to the same name in the user bank.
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

juce::XmlElement* PresetManager::savePresetToFile (const juce::String& name, const juce::String& path,
                                                   bool storeVoiceQuaternionParameters)
{
    // Comes before any change, so a refused path leaves the live state and the current path alone.
    if (const auto refused = PresetFileStore::reasonPathIsNotWritable (path); refused.isNotEmpty())
    {
        PresetServices::log ("Preset \"" + name + "\" not saved: " + refused);
        return nullptr;
    }

    presetNameValue = name;
    const auto previousPresetPath = currentPresetPath;
    currentPresetPath = path;

    // Has to come before copyState below, or the file would hold the rotations of an earlier
    // moment.
    if (storeVoiceQuaternionParameters)
        PresetFileStore::storeVoiceQuaternions (apvts, numVoices, readVoiceQuaternion);

    auto& state = apvts.state;

    // The author is stamped on unprotected presets. Where the state has no Protected property, the
    // name decides: "Init " with its trailing space keeps the author it has, "Init" gets
    // authorName.
    if (state.hasProperty ("Protected"))
    {
        if (! (bool) state.getProperty ("Protected"))
            state.setProperty ("Author", authorName, nullptr);
    }
    else if (! name.endsWithChar (' '))
    {
        state.setProperty ("Author", authorName, nullptr);
    }

    const auto modulation = getModulationState ? getModulationState() : juce::ValueTree (modulationType);
    // copyState first brings the tree up to date with the parameters and then returns a detached
    // copy, which composePreset is free to take apart.
    const auto root = PresetFileStore::composePreset (apvts.copyState(), modulation);

    const auto xml = root.createXml();
    const auto written = xml != nullptr ? PresetFileIO::writeXmlFile (*xml, juce::File (path))
                                        : juce::Result::fail ("the state gives no XML");

    if (written.failed())
    {
        // Nothing new was stored at path, so the path of the earlier preset counts again;
        // valueTreeRedirected reads its reference from there.
        currentPresetPath = previousPresetPath;
        PresetServices::log ("Preset \"" + name + "\" not saved to " + path + ": " + written.getErrorMessage());
        return nullptr;
    }

    // Taken after copyState, so the reference holds the same parameter values as the file.
    loadedPresetState = apvts.state.createCopy();

    // The routing just written is the preset's routing from now on, so the
    // modified check compares against it rather than the one of the last load.
    if (const auto savedRouting = root.getChildWithName (modulationType); savedRouting.isValid())
        loadedModulationState = savedRouting.createCopy();

    // The property changes made during the save raised this flag through the listener. It is
    // cleared last, as state and references now agree.
    modifiedCheckPending = false;
    presetModified = false;

    // The entry belongs to the library. It is null if the file just written cannot be read back.
    return library.updateIndexEntry (path);
}

bool PresetManager::deletePreset (const juce::String& path)
{
    // The index decides first: an unknown or protected path ends here with the file untouched.
    if (! library.removeIndexEntry (path))
        return false;

    programs.markDirty();

    // juce::File expects a full path, so any other text becomes an empty File instead.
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

    // Reached whether or not a file was removed: true tells that the index entry is gone, and a
    // file that stayed is reported in the log.
    forgetCurrentPresetName();
    return true;
}

// The name is emptied in the live state and in the reference alike, because parametersEqual
// compares properties too and a differing name would count as a modification.
void PresetManager::forgetCurrentPresetName()
{
    presetNameValue = juce::String();

    if (loadedPresetState.isValid())
        loadedPresetState.setProperty (presetNameProperty, juce::String(), nullptr);
}

//==============================================================================
void PresetManager::setBankAndPath (juce::ValueTree& tree, const juce::File& file)
{
    // Both properties become part of the state that is compared, so a reference read from a file
    // must be given them as well.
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

// A const ValueTree is still a handle to a shared node. When this returns true, loadPreset writes
// that same routing tree back to the preset file.
bool PresetManager::loadModulationConnections (const juce::ValueTree& routing, const juce::ValueTree& parameterTree) const
{
    return PresetModulation::migrateConnections (routing, parameterTree, apvts);
}

// Prepares the whole preset on detached copies, then replaces the live parameters, then the
// routing, and takes the references last. The return value is null on success as well as on
// refusal, so it says nothing about the outcome.
juce::XmlElement* PresetManager::loadPreset (const juce::ValueTree& preset, const juce::String& path, const juce::File& file)
{
    auto parts = PresetFileStore::splitPreset (preset);

    // Two cases are refused: a tree of a foreign type, and a PRESET without PARAMETERS. Nothing
    // live has changed at this point.
    if (! parts.has_value() || ! parts->parameters.isValid())
        return nullptr;

    auto& params = parts->parameters;
    auto& modulation = parts->modulation;

    // Before the routing's conversion, which reads these values too.
    ParameterTreeValues::giveNonFiniteValuesTheirDefaults (params, apvts);

    const bool fromFile = file != juce::File();

    if (fromFile)
    {
        const auto list = modulation.getChildWithName (connectionsType);

        // The order of the tests matters. A list without a version counts as "1.0"; the conversion
        // runs for such a list even if the file is gone, and the file is rewritten when the
        // conversion returns true and the file exists.
        if (list.isValid() && list.getProperty ("version", "1.0").toString() == "1.0"
            && loadModulationConnections (modulation, params) && file.existsAsFile())
            PresetFileStore::rewriteMigratedPreset (file, modulation);

        setBankAndPath (params, file);
    }
    else
    {
        // Without a file the preset counts as one of the factory bank, and path is kept as given.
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

        // The tree holds plain values while getValue gives 0 to 1, hence the conversion: 0.5 on a
        // linear range of 0 to 200 is written as 100.
        if (parameter != nullptr && isParameterLocked && isParameterLocked (parameterId))
            child.setProperty ("value", (double) parameter->convertFrom0to1 (parameter->getValue()), nullptr);
    }

    // This also calls valueTreeRedirected, which sets the references from the file at
    // currentPresetPath. They are set again further down from the preset loaded here.
    apvts.replaceState (newState);
    ParameterTreeValues::recordEveryParameterValue (apvts);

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
            // With a lock query present, the live routing is needed as well, so that connections
            // under a lock can be merged with the preset's.
            const auto live = getModulationState ? getModulationState() : juce::ValueTree (modulationType);
            setModulationState (PresetModulation::mergeLockedConnections (modulation, live, isParameterLocked));
        }
    }

    // Copied from the state after the replacement, so values kept by a lock are part of the
    // reference and do not make the preset look modified.
    loadedPresetState = apvts.state.createCopy();
    loadedModulationState = modulation.createCopy();

    checkModified();
    return nullptr;
}

//==============================================================================
bool PresetManager::parametersEqual (const juce::ValueTree& live, const juce::ValueTree& reference) const
{
    // Walks the live properties alone, so one that exists just in the reference goes unnoticed. A
    // live property the reference lacks is compared with a void value.
    for (int i = 0; i < live.getNumProperties(); ++i)
    {
        const auto name = live.getPropertyName (i);

        if (! (live.getProperty (name) == reference.getProperty (name)))
            return false;
    }

    for (const auto& child : live)
    {
        const auto id = child.getProperty ("id").toString();

        // These ids are left out, so a change in them does not mark the preset as modified.
        if (id.containsChar ('@') || id.contains ("TRIGGER"))
            continue;

        auto* parameter = apvts.getParameter (id);

        // Also passes over children without an id or with an id no parameter has.
        if (parameter == nullptr)
            continue;

        const auto referenceChild = reference.getChildWithProperty ("id", id);
        const auto& range = parameter->getNormalisableRange();

        // Both sides are snapped to the range before comparing, so differences smaller than a step
        // vanish: with a step of 0.25 from 0 to 1, 0.26 and 0.25 are both 0.25. A parameter
        // missing from the reference is compared as 0.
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
    return checkModified (apvts.state);
}

bool PresetManager::checkModified (const juce::ValueTree& liveState)
{
    // Reads and clears the flag in one step, before comparing. A change that arrives during the
    // comparison raises it again and is picked up by the next call; with the flag down, the cached
    // answer is returned.
    if (modifiedCheckPending.exchange (false))
    {
        // With no reference to compare against, the state counts as modified.
        if (! loadedPresetState.isValid())
            presetModified = true;
        else
            presetModified = ! (parametersEqual (liveState, loadedPresetState)
                                && (! getModulationState || connectionsEqual (getModulationState(), loadedModulationState)));
    }

    return presetModified;
}

void PresetManager::markRestoredState (bool savedAsModified, const juce::ValueTree& restoredState)
{
    // A state saved unmodified becomes its own reference. For one saved as modified the references
    // stay as they are, so the difference from the preset is not lost. The routing is fetched
    // live, so it must be restored before this call.
    if (! savedAsModified)
    {
        loadedPresetState = restoredState.createCopy();
        loadedModulationState = getModulationState ? getModulationState().createCopy() : juce::ValueTree (modulationType);
    }

    // savedAsModified holds until the next checkModified, which replaces it with the result of a
    // comparison.
    modifiedCheckPending = true;
    presetModified = savedAsModified;
}

//==============================================================================
void PresetManager::rebuildProgramList() { programs.rebuild(); }
int PresetManager::getNumPrograms() { return programs.getNumPrograms(); }
juce::String PresetManager::getProgramName (int index) { return programs.getProgramName (index); }
void PresetManager::markProgramListDirty() { programs.markDirty(); }

//==============================================================================
void PresetManager::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // Just raises the flag, as a full comparison for each property change would be costly while
    // many parameters move.
    modifiedCheckPending = true;
}

void PresetManager::valueTreeRedirected (juce::ValueTree& redirectedTree)
{
    // The name link still points into the replaced tree; without this, a rename would no longer
    // reach the live state.
    presetNameValue.referTo (redirectedTree.getPropertyAsValue (presetNameProperty, nullptr));

    const auto file = PresetPaths::resolvePresetPath (currentPresetPath);
    const auto parts = file != juce::File() ? PresetFileStore::splitPreset (PresetFileStore::readPresetTree (file))
                                            : std::nullopt;

    // Without a readable preset file there is nothing to compare with: an earlier preset's
    // values would stand in for it.
    if (! parts.has_value() || ! parts->parameters.isValid())
    {
        loadedPresetState = juce::ValueTree();
        loadedModulationState = juce::ValueTree (modulationType);
    }
    else
    {
        loadedPresetState = parts->parameters;
        loadedModulationState = parts->modulation;
        // The same preparation, in the same order, as loadPreset gives a preset. Without it, an
        // upgraded or corrected value, or the Bank and Path properties, would make an untouched
        // preset look modified.
        ParameterTreeValues::giveNonFiniteValuesTheirDefaults (loadedPresetState, apvts);
        setBankAndPath (loadedPresetState, file);
        applyPresetParameters (loadedPresetState);
    }

    modifiedCheckPending = true;
}
} // namespace zyo
