#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "presets/BankInfo.h"
#include "presets/MetadataColourMaps.h"
#include "presets/PresetFileStore.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetListEntry.h"
#include "presets/PresetProgramList.h"

namespace zyo
{
// The preset library of one processor, as the processor, the host and the browser
// see it: the current preset and the two baselines behind the modified mark, over
// the scanned library (PresetLibrary), the host program list (PresetProgramList)
// and the preset files (PresetFileStore). Message thread, except the program-list
// queries, which may come from any host thread.
class PresetManager : public juce::ValueTree::Listener
{
public:
    using ModulationStateGetter = std::function<juce::ValueTree()>;
    using ModulationStateSetter = std::function<void (const juce::ValueTree&)>;
    using ParameterLockQuery = std::function<bool (const juce::String&)>;
    using VoiceQuaternionReader = PresetFileStore::VoiceQuaternionReader;

    static constexpr int numVoices = 8;
    static const juce::String presetFileExtension;   // "noodle"
    static const juce::String indexFileExtension;    // "bowl"
    static const juce::String presetNameProperty;    // "presetName"

    // Creates the Factory and User folders, scans the library and starts
    // listening to the parameter state, which must outlive the manager.
    PresetManager (juce::AudioProcessorValueTreeState& parameterState,
                   ModulationStateGetter modulationStateGetter,
                   ModulationStateSetter modulationStateSetter,
                   ParameterLockQuery parameterLockQuery);
    ~PresetManager() override;

    static const juce::File& presetsRootFolder();
    static const juce::File& factoryFolder();
    static const juce::File& userFolder();

    //==============================================================================
    // Library scan. rescanPresets only appends; rescanLibrary empties the index and
    // the columns, scans and marks the program list, all under the library lock.
    void rescanPresets();
    void rescanLibrary();

    static bool isDemoBank (const BankInfo& bank);
    static bool isDevBank (const BankInfo& bank);
    static bool isBetaBank (const BankInfo& bank);
    std::vector<BankInfo> getVisibleBanks() const;
    // The author and genre colours of the last scan, as one record.
    MetadataColourMaps getMetadataColours() const { return library.getMetadataColours(); }

    //==============================================================================
    // Preset files.
    // Writes the live state to path (which must name a ".noodle" file in a bank
    // folder of the library) and renews the baseline and the index entry. Null
    // when the write was refused or failed (the log says why; nothing else
    // changes) or when the written file gives no summary and no entry exists.
    juce::XmlElement* savePresetToFile (const juce::String& name, const juce::String& path, bool storeVoiceQuaternions);
    static std::unique_ptr<juce::XmlElement> readPresetItem (const juce::File& file);

    // The preset file of a name: Factory when it ends with a space, else User;
    // an empty File when the name cannot be one file-name component.
    static juce::File presetFileForName (const juce::String& name);
    // The file for a preset name in a bank folder; empty File when either name
    // cannot be one file-name component.
    static juce::File presetFileInBank (const juce::String& bankFolderName, const juce::String& presetName);
    // A path from a preset, the index or a host state, as an existing preset file
    // inside the library (Windows paths are mapped by bank and name); else empty.
    static juce::File resolvePresetPath (const juce::String& path);

    // Removes the index entry of an unprotected preset and deletes its file when
    // it lies inside the library. False when nothing was removed.
    bool deletePreset (const juce::String& path);
    // The current preset's file is gone: the name is cleared in the live state and in the
    // baseline alike, so the modified mark stays what it was.
    void forgetCurrentPresetName();

    //==============================================================================
    // Loading.
    juce::XmlElement* loadPreset (const juce::ValueTree& preset, const juce::String& path, const juce::File& file);
    // Converts a routing of version "1.0" in place; the processor's state reader
    // passes older routings through it.
    bool loadModulationConnections (const juce::ValueTree& routing, const juce::ValueTree& parameterTree) const;

    static void setBankAndPath (juce::ValueTree& tree, const juce::File& file);
    static bool applyPresetParameters (juce::ValueTree& tree);
    static int compareVersions (const juce::String& a, const juce::String& b);
    static void addDefaultParam (juce::ValueTree& tree, const juce::var& parameterId, const juce::var& value);
    static void upgradeOldPreset (juce::ValueTree& tree);

    //==============================================================================
    // Comparison and the modified mark.
    bool parametersEqual (const juce::ValueTree& live, const juce::ValueTree& reference) const;
    static bool connectionsEqual (const juce::ValueTree& routing, const juce::ValueTree& reference);
    // Runs the check when one is pending and returns the mark; liveState, when given, stands for
    // the live state (a copy taken under the parameter state's lock, off the message thread).
    bool checkModified();
    bool checkModified (const juce::ValueTree& liveState);
    // A host state has just replaced the live state; restoredState is a copy of the tree that
    // went live. Saved as unmodified (or without the mark, by an older build), those parameters
    // and the live routing become the loaded preset's, so it reads as unmodified until something
    // changes. Saved as modified, it reads as modified and is compared with the preset file as the
    // restore re-read it, or with nothing when that file could not be read.
    void markRestoredState (bool savedAsModified, const juce::ValueTree& restoredState);

    //==============================================================================
    // Host program list, safe from any thread.
    void rebuildProgramList();
    int getNumPrograms();
    juce::String getProgramName (int index);
    void markProgramListDirty();
    juce::CriticalSection& getLibraryLock() const noexcept { return library.getLock(); }

    //==============================================================================
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeRedirected (juce::ValueTree& redirectedTree) override;

    //==============================================================================
private:
    PresetLibrary library;
    PresetProgramList programs { library.presetsData, library.getLock() };

public:
    // The library's and the program list's data under their usual names. Guarded by
    // the library lock: programList, presetsData (also headers).
    std::vector<PresetListEntry>& programList { programs.programList };
    std::atomic<bool>& programListDirty { programs.programListDirty };
    std::map<juce::String, BankInfo>& banks { library.banks };
    std::map<juce::String, juce::String>& authorColours { library.authorColours };
    std::map<juce::String, juce::String>& genreColours { library.genreColours };
    juce::XmlElement& presetsData { library.presetsData };
    juce::XmlElement& headers { library.headers };
    ModulationStateGetter getModulationState;
    ModulationStateSetter setModulationState;
    ParameterLockQuery isParameterLocked;
    juce::ValueTree loadedModulationState;
    juce::String authorName;
    std::atomic<bool> modifiedCheckPending { false };
    bool presetModified = false;
    // Each voice's rotation by index, set by the processor; read when a save stores them.
    VoiceQuaternionReader readVoiceQuaternion;
    juce::Value presetNameValue;
    juce::String currentPresetPath;
    juce::AudioProcessorValueTreeState& apvts;
    juce::ValueTree loadedPresetState;
    bool browserEditActive = false;
    juce::String browserEditPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace zyo
