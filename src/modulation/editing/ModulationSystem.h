#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include "common/CircularBuffer.h"
#include "modulation/ModulationContext.h"
#include "modulation/editing/ModulationSourceInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace juce { class AudioProcessorValueTreeState; }

namespace zyo
{
class ModulationSource;
class ModulationUIManager;

// One modulator output as the editor lists it, keyed by its source key "<kind>@0#<output>".
struct SourceOutputRecord
{
    juce::String sourceKey;
    juce::String moduleName;
    juce::String displayName;
    int outputIndex = 0;
    bool enabled = false;
    bool available = false;
    ModulationSource* modulator = nullptr;
    juce::Colour colour;
    CircularBuffer<float>* displayBuffer = nullptr;
    int order = 0;
};

// The processor-wide owner of modulation: the synth context and the voice contexts, the registry
// of modulator outputs, the editor's edit operations and the routing's saved state. Every
// operation runs on the message thread; the audio thread only runs the contexts.
class ModulationSystem : public juce::ChangeListener,
                         public juce::ChangeBroadcaster
{
public:
    struct SourceConnection
    {
        juce::String parameterID;
        juce::String displayName;
        float amount = 0.0f;
        float offset = 0.0f;
    };

    using ThemeColourProvider = std::function<std::vector<juce::Colour>()>;

    ModulationSystem();
    ~ModulationSystem() override;

    // Follows a theme registry: listens to its change messages and takes the current theme's
    // modulation-output colours from provider. Replaces an earlier source.
    void setThemeSource (juce::ChangeBroadcaster* themeBroadcaster, ThemeColourProvider provider);

    // Creates the context "voice_<n>" for voice n, makes it a child of the synth context and
    // appends it to voiceContexts (registration only).
    VoiceModulationContext* addVoiceContext (int voiceIndex);
    VoiceModulationContext* getVoiceContext (int voiceIndex) const noexcept;
    int getNumVoiceContexts() const noexcept { return (int) voiceContexts.size(); }

    // Stores the shared data, wires the first voice matrix and the UI manager (may be null) to this
    // system's change messages and rebuilds the registry from sourceInfos.
    void initialize (DisplayData* shared, ModulationUIManager* uiManager);

    //==============================================================================
    // Registration helpers, in the order the processor's registration uses them

    // The five kind descriptions (MPE, MLFO1, MLFO2, PIM2, DSLOPE1) from the theme's colours.
    void installSourceInfos (const std::vector<juce::Colour>& themeColours);

    // The context "voice_<n>" with the voice's target slots (one per modulatable parameter that
    // exists in parameters) and the shared data. The voice's modulators are registered after.
    VoiceModulationContext* registerVoice (int voiceIndex, juce::AudioProcessorValueTreeState& parameters,
                                           DisplayData* shared);

    // Hands the UI manager (may be null) this system and shared, initialises, refreshes the editor's
    // source list and gives every voice matrix onAnyConnectionChange (the preset's modified check).
    void completeRegistration (DisplayData* shared, ModulationUIManager* uiManager,
                               std::function<void()> onAnyConnectionChange);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::vector<juce::Colour> getSourceColourIndices (const juce::String& moduleName) const;
    static juce::String makeVoiceSourceId (const juce::String& moduleName, int voiceIndex, int outputIndex);
    std::pair<ModulationMatrix*, int> findSourceSlot (const juce::String& sourceKey) const;

    void setSourceMuted (const juce::String& sourceKey, bool muted);
    // Empties mutedSourceKeys (message thread) and clears the mute bit of every source slot of
    // every voice.
    void clearAllSourceMutes();
    // The voices' part alone: clears the mute bit of every source slot of every voice. Any thread.
    void clearSourceMuteBits();

    //==============================================================================
    // Edit operations

    bool isTargetModulated (const juce::String& parameterID, int voiceIndex) const;
    float getConnectionAmount (const juce::String& parameterID, const juce::String& sourceKey, int voiceIndex) const;
    // Sets the amount in every voice; 0 removes the connection.
    void setConnectionAmount (const juce::String& parameterID, const juce::String& sourceKey, float amount);
    std::vector<SourceConnection> getSourceConnections (const juce::String& sourceKey) const;
    void clearSourceConnections (const juce::String& sourceKey);

    // The value a parameter has under its modulation in one voice, for the editor's readouts:
    // the connection snapshot applied to the sources' latest published values (never the
    // audio thread's live routing). baseValue when the voice, matrix or target slot is missing.
    float getModulatedValue (const juce::String& parameterID, float baseValue, int contextIndex) const;

    // Display name of a parameter in connection lists (the ID itself when it has none).
    static juce::String getTargetDisplayName (const juce::String& parameterID);

    //==============================================================================
    // Saved state: the MODULATION_SYSTEM subtree

    juce::ValueTree saveModulationState() const;
    bool loadModulationConnections (const juce::ValueTree& tree);
    static juce::String retargetIdToVoice (const juce::String& id, int voiceIndex);

    //==============================================================================
    std::unique_ptr<SynthModulationContext> synthContext;
    std::vector<std::unique_ptr<VoiceModulationContext>> voiceContexts;
    DisplayData* sharedData = nullptr;
    std::map<juce::String, ModulationSourceInfo> sourceInfos;
    std::map<juce::String, SourceOutputRecord> registry;
    std::map<juce::String, bool> mutedSourceKeys;

private:
    void rebuildRegistry();
    const SourceOutputRecord* findUsableRecord (const juce::String& sourceKey) const;

    juce::ChangeBroadcaster* themeSource = nullptr;
    ThemeColourProvider themeColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSystem)
};
} // namespace zyo
