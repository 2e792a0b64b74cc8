/*
 * Keeps the editor's view of the modulation routing and applies edits to the matrices of all
 * voices. Source descriptions are expanded by rebuildRegistry into one record per output, keyed
 * with voice 0, and an edit turns such a key into the matching id for each voice before looking up
 * slots. Voice 0 stands for the whole set when routing is listed or saved, which works because
 * edits and loads go to every voice that has a matrix. The expected order is source descriptions
 * and voices first, then completeRegistration, since the registry is built from both. Listeners
 * learn of edits through change messages.
 */
#include "modulation/editing/ModulationSystem.h"

#include "common/DisplayData.h"
#include "modulation/ModulationSource.h"
#include "modulation/editing/ModulationTargetInfo.h"
#include "modulation/editing/ModulationUIManager.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
const juce::Colour kMagenta { 0xffff00ff };
// These names are written into saved state and matched when it is loaded, so renaming one makes
// existing state unreadable.
const juce::Identifier kModulationSystemType { "MODULATION_SYSTEM" };
const juce::Identifier kConnectionsType { "MODULATION_CONNECTIONS" };
const juce::Identifier kConnectionType { "CONNECTION" };
const juce::Identifier kVoiceType { "VOICE" };
const char* const kStateVersion = "1.1";
} // namespace

// The synth context exists from the start so that addVoiceContext can link voices to it as they
// arrive.
ModulationSystem::ModulationSystem()
    : synthContext (std::make_unique<SynthModulationContext> ("synth"))
{
}

ModulationSystem::~ModulationSystem()
{
    if (themeSource != nullptr)
        themeSource->removeChangeListener (this);

    // The synth context and the voice contexts point at each other with raw pointers. Both
    // directions are cut before either side is destroyed, so no destructor can follow a link to a
    // dead context.
    if (synthContext != nullptr)
        synthContext->children.clear();
    for (auto& context : voiceContexts)
        if (context != nullptr)
            context->parent = nullptr;

    // The registry goes before the voice contexts because its records hold raw pointers to
    // modulators that voice 0 owns.
    mutedSourceKeys.clear();
    registry.clear();
    sourceInfos.clear();
    voiceContexts.clear();
    synthContext.reset();
}

// Replaces the theme broadcaster and the colour provider together. The broadcaster is not owned,
// so it must outlive this object or be replaced with null first. Records already in the registry
// keep their colours until the next theme change or rebuildRegistry.
void ModulationSystem::setThemeSource (juce::ChangeBroadcaster* themeBroadcaster, ThemeColourProvider provider)
{
    if (themeSource != nullptr)
        themeSource->removeChangeListener (this);

    themeSource = themeBroadcaster;
    themeColours = std::move (provider);

    if (themeSource != nullptr)
        themeSource->addChangeListener (this);
}

// Voices have to be added in the order 0, 1, 2 and so on. The context is stored at the next free
// position, while slot ids carry voiceIndex, and the other methods use the position in
// voiceContexts as the voice number in those ids.
VoiceModulationContext* ModulationSystem::addVoiceContext (int voiceIndex)
{
    auto context = std::make_unique<VoiceModulationContext> ("voice_" + juce::String (voiceIndex), voiceIndex);
    auto* raw = context.get();

    if (synthContext != nullptr)
    {
        auto& children = synthContext->children;
        if (std::find (children.begin(), children.end(), raw) == children.end())
        {
            children.push_back (raw);
            raw->parent = synthContext.get();
        }
    }
    voiceContexts.push_back (std::move (context));
    // The raw pointer stays valid when voiceContexts grows, because the vector moves only the
    // owning pointers and not the contexts themselves.
    return raw;
}

VoiceModulationContext* ModulationSystem::getVoiceContext (int voiceIndex) const noexcept
{
    if (voiceIndex < 0 || voiceIndex >= (int) voiceContexts.size())
        return nullptr;
    return voiceContexts[(size_t) voiceIndex].get();
}

//==============================================================================
void ModulationSystem::initialize (DisplayData* shared, ModulationUIManager* uiManager)
{
    sharedData = shared;

    // Only voice 0 gets a handler here, so an edit applied to all voices is reported once rather
    // than once per voice. completeRegistration afterwards hands its own handler to the matrices,
    // including this one.
    if (! voiceContexts.empty() && voiceContexts.front() != nullptr && voiceContexts.front()->getMatrix() != nullptr)
        voiceContexts.front()->getMatrix()->setOnConnectionsChanged ([this] { sendChangeMessage(); });

    if (uiManager != nullptr)
        addChangeListener (uiManager);

    // Runs after sharedData is set, since the records take their display rings from it. A later
    // change to the voices or descriptions needs another rebuild.
    rebuildRegistry();
}

// Adds or replaces the description of each kind. It does not touch the registry, so it has to run
// before rebuildRegistry for the kinds to appear there.
void ModulationSystem::installSourceInfos (const std::vector<juce::Colour>& colours)
{
    for (auto& info : modulation_kinds::createModulationSourceInfos (colours))
    {
        // Copied before the move, because the key must not be read from an info that has already
        // been moved from.
        const auto kind = info.name;
        sourceInfos[kind] = std::move (info);
    }
}

// Creates the context, registers the voice's targets and passes on the display data. The
// modulators of voice 0 must also be in place before completeRegistration, because rebuildRegistry
// marks an output as available only if it finds its modulator.
VoiceModulationContext* ModulationSystem::registerVoice (int voiceIndex, juce::AudioProcessorValueTreeState& parameters,
                                                        DisplayData* shared)
{
    auto* context = addVoiceContext (voiceIndex);
    if (auto* matrix = context->getMatrix())
    {
        registerVoiceTargets (*matrix, voiceIndex, parameters);
        matrix->sharedData = shared;
    }
    context->sharedData = shared;
    return context;
}

void ModulationSystem::completeRegistration (DisplayData* shared, ModulationUIManager* uiManager,
                                             std::function<void()> onAnyConnectionChange)
{
    // The manager gets its pointers before initialize, which subscribes it to this object, so it
    // is fully connected before a change message can reach it.
    if (uiManager != nullptr)
    {
        uiManager->modulationSystem = this;
        uiManager->sharedData = shared;
    }

    initialize (shared, uiManager);
    // Comes after initialize because the registry is empty until then.
    if (uiManager != nullptr)
        uiManager->refreshSourceList();

    for (auto& context : voiceContexts)
        if (context != nullptr && context->getMatrix() != nullptr)
            context->getMatrix()->setOnConnectionsChanged (onAnyConnectionChange);
}

// Rebuilds the records from scratch, so pointers from findUsableRecord are invalid afterwards.
// Without voices the registry stays empty. Disabled kinds get no records, while a kind whose
// modulator is absent still gets them, marked unavailable. No change message is sent.
void ModulationSystem::rebuildRegistry()
{
    registry.clear();
    if (voiceContexts.empty())
        return;

    const auto* firstVoice = voiceContexts.front().get();

    for (const auto& entry : sourceInfos)
    {
        const auto& kind = entry.first;
        const auto& info = entry.second;
        if (! info.enabled)
            continue;

        ModulationSource* modulator = nullptr;
        if (firstVoice != nullptr)
        {
            for (const auto& candidate : firstVoice->getModulators())
            {
                // The "@" in the prefix keeps a kind from matching a longer name: "MLFO1@" fits
                // "MLFO1@0" but not "MLFO10@0".
                if (candidate != nullptr && candidate->getName().startsWith (kind + "@"))
                {
                    modulator = candidate.get();
                    break;
                }
            }
        }

        std::vector<CircularBuffer<float>*> rings;
        // The null check on sharedData is required, since the provider dereferences it. Without
        // rings the records keep a null displayBuffer.
        if (sharedData != nullptr && info.bufferProvider)
            rings = info.bufferProvider (sharedData);

        const auto colours = getSourceColourIndices (kind);

        for (int k = 0; k < info.numOutputs; ++k)
        {
            SourceOutputRecord record;
            // The key names voice 0 whatever voice is edited, for example "MPE@0#3" for the fourth
            // MPE output.
            record.sourceKey = kind + "@0#" + juce::String (k);
            record.moduleName = kind;
            record.displayName = info.nameProvider ? info.nameProvider (k)
                                                   : info.groupName + " #" + juce::String (k + 1);
            record.outputIndex = k;
            record.enabled = info.enabled;
            record.available = modulator != nullptr;
            record.modulator = modulator;
            record.colour = colours.empty() ? kMagenta : colours[(size_t) k % colours.size()];
            record.displayBuffer = k < (int) rings.size() ? rings[(size_t) k] : nullptr;
            // Ranks are spaced by 100 per kind, so sorting on order keeps a kind's outputs
            // together. MPE output 6 gets 1 + 0 = 1, and MLFO2 output 1 gets 1 + 200 = 201. A kind
            // with more than 100 outputs would run into the next one.
            record.order = (k < (int) info.displayOrder.size() ? info.displayOrder[(size_t) k] : k)
                           + info.kindIndex * 100;
            registry[record.sourceKey] = record;
        }
    }
}

void ModulationSystem::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // This object may listen to other broadcasters, but only the current theme source may trigger
    // recolouring.
    if (source != themeSource)
        return;

    // Colours are updated in place rather than by a rebuild, so pointers to records stay valid.
    for (auto& entry : registry)
    {
        auto& record = entry.second;
        const auto colours = getSourceColourIndices (record.moduleName);
        if (! colours.empty())
            record.colour = colours[(size_t) record.outputIndex % colours.size()];
    }
    sendChangeMessage();
}

// Returns colours, despite the name, and never an empty list: an unknown kind gives a single
// magenta. The provider is asked on each call, so the result follows the current theme. With no
// provider the theme list is empty and all positions come out magenta.
std::vector<juce::Colour> ModulationSystem::getSourceColourIndices (const juce::String& moduleName) const
{
    const auto positions = modulation_kinds::colourPositions (moduleName);
    if (positions.empty())
        return { kMagenta };

    const auto theme = themeColours ? themeColours() : std::vector<juce::Colour> {};
    std::vector<juce::Colour> colours;
    colours.reserve (positions.size());
    for (const auto position : positions)
        colours.push_back (modulation_kinds::colourAtPosition (theme, position));
    return colours;
}

// Builds the slot name of an output in a given voice: kind "MLFO1", voice 3, output 1 gives
// "MLFO1@3#1". It must match the names under which the matrices register their sources.
juce::String ModulationSystem::makeVoiceSourceId (const juce::String& moduleName, int voiceIndex, int outputIndex)
{
    return moduleName + "@" + juce::String (voiceIndex) + "#" + juce::String (outputIndex);
}

// Finds the slot in voice 0. The matrix can be valid while the slot is negative, so callers have
// to check both parts.
std::pair<ModulationMatrix*, int> ModulationSystem::findSourceSlot (const juce::String& sourceKey) const
{
    const auto it = registry.find (sourceKey);
    if (it == registry.end() || ! it->second.enabled || voiceContexts.empty() || voiceContexts.front() == nullptr)
        return { nullptr, -1 };

    auto* matrix = voiceContexts.front()->getMatrix();
    if (matrix == nullptr)
        return { nullptr, -1 };
    return { matrix, matrix->getSlotIndex (makeVoiceSourceId (it->second.moduleName, 0, it->second.outputIndex)) };
}

void ModulationSystem::setSourceMuted (const juce::String& sourceKey, bool muted)
{
    const auto it = registry.find (sourceKey);
    if (it == registry.end())
        return;

    // The mute is remembered by key before the matrices are touched, so it is recorded even if no
    // voice has a slot for this output.
    mutedSourceKeys[sourceKey] = muted;
    const auto& record = it->second;
    if (record.enabled)
    {
        for (int v = 0; v < (int) voiceContexts.size(); ++v)
        {
            auto* matrix = voiceContexts[(size_t) v] != nullptr ? voiceContexts[(size_t) v]->getMatrix() : nullptr;
            if (matrix == nullptr)
                continue;
            // The slot is looked up again in each voice because the name contains the voice
            // number; a slot index from one matrix must not be reused in another.
            const auto slot = matrix->getSlotIndex (makeVoiceSourceId (record.moduleName, v, record.outputIndex));
            if (slot >= 0)
                matrix->setSourceMuted (slot, muted);
        }
    }
    sendChangeMessage();
}

// Forgets the remembered mutes as well as the bits in the matrices. Unlike setSourceMuted, it
// sends no change message.
void ModulationSystem::clearAllSourceMutes()
{
    mutedSourceKeys.clear();
    clearSourceMuteBits();
}

// Clears only the bits in the matrices and leaves mutedSourceKeys as it is.
void ModulationSystem::clearSourceMuteBits()
{
    for (auto& context : voiceContexts)
    {
        auto* matrix = context != nullptr ? context->getMatrix() : nullptr;
        if (matrix == nullptr)
            continue;
        for (int slot = 0; slot < (int) matrix->slotSources.size(); ++slot)
            if (matrix->slotSources[(size_t) slot].source != nullptr)
                matrix->setSourceMuted (slot, false);
    }
}

//==============================================================================
const SourceOutputRecord* ModulationSystem::findUsableRecord (const juce::String& sourceKey) const
{
    const auto it = registry.find (sourceKey);
    if (it == registry.end() || ! it->second.enabled)
        return nullptr;
    return &it->second;
}

// Returns 0 both for a missing connection and for an unknown source, parameter or voice. That is
// unambiguous for edits made here, because setConnectionAmount stores no connection with amount 0.
float ModulationSystem::getConnectionAmount (const juce::String& parameterID, const juce::String& sourceKey,
                                             int voiceIndex) const
{
    const auto* record = findUsableRecord (sourceKey);
    if (record == nullptr || voiceIndex < 0 || voiceIndex >= (int) voiceContexts.size())
        return 0.0f;

    auto* matrix = voiceContexts[(size_t) voiceIndex] != nullptr ? voiceContexts[(size_t) voiceIndex]->getMatrix() : nullptr;
    if (matrix == nullptr)
        return 0.0f;

    const auto source = matrix->getSlotIndex (makeVoiceSourceId (record->moduleName, voiceIndex, record->outputIndex));
    const auto target = matrix->getSlotIndex (parameterID + "@" + juce::String (voiceIndex));
    if (source < 0 || target < 0)
        return 0.0f;

    float amount = 0.0f;
    matrix->withSnapshot ([&] (const std::vector<ModulationMatrix::Connection>& snapshot)
                          {
                              for (const auto& c : snapshot)
                              {
                                  if (c.sourceIndex == source && c.targetIndex == target)
                                  {
                                      amount = c.amount;
                                      // Leaves only the lambda; the amount found is returned
                                      // below.
                                      return;
                                  }
                              }
                          });
    return amount;
}

bool ModulationSystem::isTargetModulated (const juce::String& parameterID, int voiceIndex) const
{
    if (voiceIndex < 0 || voiceIndex >= (int) voiceContexts.size() || voiceContexts[(size_t) voiceIndex] == nullptr
        || voiceContexts[(size_t) voiceIndex]->getMatrix() == nullptr)
        return false;

    // Asked by every modulated knob on each of its ticks: no copy of the registry.
    for (const auto& entry : registry)
        if (entry.second.available && getConnectionAmount (parameterID, entry.first, voiceIndex) != 0.0f)
            return true;
    return false;
}

// Applies one amount to all voices, which keeps voice 0 representative of the rest. An unknown key
// does nothing, while a known key ends in a change message even if no voice has both slots.
void ModulationSystem::setConnectionAmount (const juce::String& parameterID, const juce::String& sourceKey, float amount)
{
    if (registry.find (sourceKey) == registry.end())
        return;

    if (registry.at (sourceKey).enabled)
    {
        for (int v = 0; v < (int) voiceContexts.size(); ++v)
        {
            const auto* record = findUsableRecord (sourceKey);
            if (record == nullptr)
                continue;
            auto* matrix = voiceContexts[(size_t) v] != nullptr ? voiceContexts[(size_t) v]->getMatrix() : nullptr;
            if (matrix == nullptr)
                continue;

            const auto source = matrix->getSlotIndex (makeVoiceSourceId (record->moduleName, v, record->outputIndex));
            const auto target = matrix->getSlotIndex (parameterID + "@" + juce::String (v));
            if (source < 0 || target < 0)
                continue;

            // Removing first keeps a repeated edit from stacking: going from 0.5 to 0.25 leaves
            // one connection of 0.25, not a total of 0.75. The new connection has offset 0, so an
            // earlier offset is dropped, and amount 0 stops after the removal.
            matrix->removeConnection (source, target);
            if (amount != 0.0f)
                matrix->addConnection (source, target, amount, 0.0f);
        }
    }

    sendChangeMessage();
}

void ModulationSystem::clearSourceConnections (const juce::String& sourceKey)
{
    const auto* record = findUsableRecord (sourceKey);
    if (record == nullptr || voiceContexts.empty())
        return;

    int queued = 0;
    for (int v = 0; v < (int) voiceContexts.size(); ++v)
    {
        auto* matrix = voiceContexts[(size_t) v] != nullptr ? voiceContexts[(size_t) v]->getMatrix() : nullptr;
        if (matrix == nullptr)
            continue;
        const auto source = matrix->getSlotIndex (makeVoiceSourceId (record->moduleName, v, record->outputIndex));
        if (source < 0)
            continue;
        matrix->removeSourceConnections (source);
        ++queued;
    }

    // Listeners are told only when at least one voice had a slot for the source.
    if (queued > 0)
    {
        sendChangeMessage();
    }
}

// Computes what the parameter is worth under the current source values of one voice, without
// changing anything. Wherever the context, matrix or target is missing, the base value comes back
// unchanged.
float ModulationSystem::getModulatedValue (const juce::String& parameterID, float baseValue, int contextIndex) const
{
    if (contextIndex < 0 || contextIndex >= (int) voiceContexts.size() || voiceContexts[(size_t) contextIndex] == nullptr)
        return baseValue;

    auto* matrix = voiceContexts[(size_t) contextIndex]->getMatrix();
    if (matrix == nullptr)
        return baseValue;

    const auto slot = matrix->getSlotIndex (parameterID + "@" + juce::String (contextIndex));
    const auto* target = matrix->getTargetObject (slot);
    if (target == nullptr)
        return baseValue;

    float sum = 0.0f;
    matrix->withSnapshot ([&] (const std::vector<ModulationMatrix::Connection>& snapshot)
                          {
                              for (const auto& c : snapshot)
                              {
                                  if (c.targetIndex != slot)
                                      continue;
                                  // A muted source loses its value but its offset still counts.
                                  // With amount 0.5, value 0.8 and offset 0.1 a connection adds
                                  // 0.5; muted, it adds 0.1.
                                  const auto value = matrix->isSourceMuted (c.sourceIndex) ? 0.0f
                                                                                           : matrix->getCurrentValue (c.sourceIndex);
                                  sum += c.offset + c.amount * value;
                              }
                          });

    // A zero sum returns the base value exactly, without a trip through applySum. The finite check
    // keeps a NaN or infinite source value from reaching the caller.
    if (sum == 0.0f || ! std::isfinite (sum))
        return baseValue;
    return target->applySum (baseValue, sum);
}

juce::String ModulationSystem::getTargetDisplayName (const juce::String& parameterID)
{
    // Built once, on the first call, and shared by later ones. A parameter that is not listed is
    // shown under its own id.
    static const std::map<juce::String, juce::String> names {
        { "LADDER_FREQ", "Filter Cutoff" },
        { "LADDER_RES", "Filter Resonance" },
        { "VCA_AMOUNT", "VCA Amount" },
        { "VCA_VEL_AMOUNT", "VCA Velocity" },
        { "PIM2_SPEED", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Speed")) },
        { "PIM2_SCALE", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Scale")) },
        { "PIM2_CONTRAST", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Contrast")) },
        { "PIM2_DIR_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Direction X")) },
        { "PIM2_DIR_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2 Direction Y")) },
        { "LFO1_RATE", "LFO1 Rate" },
        { "LFO1_DEPTH", "LFO1 Depth" },
        { "LFO2_RATE", "LFO2 Rate" },
        { "LFO2_DEPTH", "LFO2 Depth" },
        { "ZYOSC_FREQ", "ZYO Frequency" },
        { "VPS_FREQ", "VPS Tuning" },
        { "VPS_SPREAD", "VPS Spread" },
        { "VPS_SPREAD_INTENSITY", "VPS Mix" },
        { "VPS_SIZE", "VPS Size" },
    };
    const auto it = names.find (parameterID);
    return it != names.end() ? it->second : parameterID;
}

// Lists the routing of voice 0 only. An unknown source and a source without connections both give
// an empty list.
std::vector<ModulationSystem::SourceConnection> ModulationSystem::getSourceConnections (const juce::String& sourceKey) const
{
    std::vector<SourceConnection> result;
    const auto slot = findSourceSlot (sourceKey);
    if (slot.first == nullptr || slot.second < 0)
        return result;

    for (const auto& c : slot.first->getConnectionsSnapshot())
    {
        if (c.sourceIndex != slot.second)
            continue;
        const auto targetName = slot.first->getSlotName (c.targetIndex);
        // Target slots are named parameter, "@", voice, so "LADDER_FREQ@0" is cut to
        // "LADDER_FREQ". A name without "@" gives -1 and is kept whole.
        const auto at = targetName.lastIndexOfChar ('@');
        const auto parameterID = at > 0 ? targetName.substring (0, at) : targetName;
        result.push_back ({ parameterID, getTargetDisplayName (parameterID), c.amount, c.offset });
    }
    return result;
}

//==============================================================================
juce::String ModulationSystem::retargetIdToVoice (const juce::String& id, int voiceIndex)
{
    return ModulationMatrix::retargetSlotName (id, voiceIndex);
}

// Stores the connections of voice 0 on behalf of all voices. Without a matrix the tree has no
// connections child, and loadModulationConnections refuses such a tree.
juce::ValueTree ModulationSystem::saveModulationState() const
{
    juce::ValueTree tree (kModulationSystemType);
    tree.setProperty ("version", kStateVersion, nullptr);
    tree.setProperty ("numVoices", (int) voiceContexts.size(), nullptr);
    tree.setProperty ("timestamp", juce::Time::currentTimeMillis(), nullptr);

    auto* matrix = (! voiceContexts.empty() && voiceContexts.front() != nullptr) ? voiceContexts.front()->getMatrix()
                                                                                 : nullptr;
    if (matrix == nullptr)
        return tree;

    juce::ValueTree connections (kConnectionsType);
    matrix->withSnapshot ([&] (const std::vector<ModulationMatrix::Connection>& snapshot)
                          {
                              for (const auto& c : snapshot)
                              {
                                  // Slots are saved by name because indices depend on registration
                                  // order. A connection with an unnamed end could not be found
                                  // again, so it is left out.
                                  const auto sourceId = matrix->getSlotName (c.sourceIndex);
                                  const auto targetId = matrix->getSlotName (c.targetIndex);
                                  if (sourceId.isEmpty() || targetId.isEmpty())
                                      continue;

                                  juce::ValueTree connection (kConnectionType);
                                  connection.setProperty ("sourceId", sourceId, nullptr);
                                  connection.setProperty ("targetId", targetId, nullptr);
                                  connection.setProperty ("amount", (double) c.amount, nullptr);
                                  connection.setProperty ("offset", (double) c.offset, nullptr);
                                  connections.appendChild (connection, nullptr);
                              }
                              connections.setProperty ("version", kStateVersion, nullptr);
                              connections.setProperty ("numConnections", (int) snapshot.size(), nullptr);
                              connections.setProperty ("timestamp", juce::Time::currentTimeMillis(), nullptr);
                          });
    tree.appendChild (connections, nullptr);
    return tree;
}

// Accepts the current and the older layout, and converts the older one first so that the rest
// handles a single form. A tree of the wrong type or without usable connections returns false
// before any matrix is touched.
bool ModulationSystem::loadModulationConnections (const juce::ValueTree& tree)
{
    if (! tree.isValid() || ! tree.hasType (kModulationSystemType))
        return false;

    // This is a second handle to the same data, not a copy. The older layout is therefore
    // converted into a new tree, which leaves the caller's tree unmodified.
    auto inUse = tree;
    if (! tree.getChildWithName (kConnectionsType).isValid())
    {
        // Older layout: one VOICE child per voice; the routing of voice 0 stands for all.
        bool sawVoice = false;
        juce::ValueTree voiceZero;
        for (int i = 0; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            if (! child.hasType (kVoiceType))
                continue;
            sawVoice = true;
            // A child without a voiceIndex counts as -1 and never matches. If several claim index
            // 0, the last one is used.
            if ((int) child.getProperty ("voiceIndex", -1) == 0)
                voiceZero = child;
        }

        if (sawVoice && voiceZero.isValid())
        {
            juce::ValueTree normalised (kModulationSystemType);
            normalised.copyPropertiesFrom (tree, nullptr);
            const auto voiceConnections = voiceZero.getChildWithName (kConnectionsType);
            if (voiceConnections.isValid())
            {
                // Copied because a ValueTree node can have only one parent, and this one still
                // belongs to the caller's tree.
                normalised.appendChild (voiceConnections.createCopy(), nullptr);
            }
            else
            {
                // A voice 0 without a connections child is taken as having no routing, so the load
                // goes ahead with an empty list instead of returning false.
                juce::ValueTree empty (kConnectionsType);
                empty.setProperty ("version", kStateVersion, nullptr);
                empty.setProperty ("numConnections", 0, nullptr);
                empty.setProperty ("timestamp", juce::Time::currentTimeMillis(), nullptr);
                normalised.appendChild (empty, nullptr);
            }
            inUse = normalised;
        }
    }

    const auto connections = inUse.getChildWithName (kConnectionsType);
    if (! connections.isValid())
        return false;

    int loadedVoices = 0;
    for (auto& context : voiceContexts)
    {
        auto* matrix = context != nullptr ? context->getMatrix() : nullptr;
        if (matrix == nullptr)
            continue;
        // The same tree, with the ids as saved, goes to the matrix of each voice.
        matrix->loadConnectionsTree (connections);
        ++loadedVoices;
    }

    sendChangeMessage();
    // True means that at least one voice received the connections. With no voices the result is
    // false, though the change message has still been sent.
    return loadedVoices > 0;
}
} // namespace zyo
