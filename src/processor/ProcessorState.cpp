#include "processor/ZYOAudioProcessor.h"

#include "common/ParameterIds.h"
#include "common/ZYOVersion.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "presets/ParameterTreeValues.h"
#include "presets/PresetManager.h"
#include "processor/LockableRangeAudioParameter.h"
#include "services/DocumentParser.h"
#include "services/ZYOSingleton.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr const char* kQuaternionBases[] = { zyo::ids::ZYOSC_QUAT_L_, zyo::ids::ZYOSC_QUAT_I_,
                                             zyo::ids::ZYOSC_QUAT_J_, zyo::ids::ZYOSC_QUAT_K_ };

void logToLoadingLog (const juce::String& message)
{
    if (auto* singleton = ZYOSingleton::getInstance())
        singleton->logMessage (message);
}

constexpr juce::uint32 kStateMagic = 0x21324356; // "VC2!"

// The framework's binary XML wrapping, refused whole when its byte count runs past
// the data: a cut-off state would otherwise parse leniently into a partial one.
std::unique_ptr<juce::XmlElement> readWrappedState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kStateMagic)
        return nullptr;

    const auto count = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (count <= 0 || count > (juce::int64) sizeInBytes - 8)
        return nullptr;

    // Unwrapped as the framework does, but parsed only once its nesting has been checked.
    return DocumentParser::parseXml (bytes + 8, (std::size_t) count);
}

// Whether the preset read as modified when the state was saved. Older builds wrote no mark and
// read none: they ignore the attribute.
const juce::Identifier modifiedMark { "Modified" };
const juce::Identifier infoType { "INFO" };

// Takes every INFO element out of tree and returns the last one (invalid when there was none).
juce::ValueTree takeInfo (juce::ValueTree& tree)
{
    juce::ValueTree last;
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        if (! tree.getChild (i).hasType (infoType))
            continue;
        if (! last.isValid())
            last = tree.getChild (i);
        tree.removeChild (i, nullptr);
    }
    return last;
}

juce::String xmlText (const juce::XmlElement& xml)
{
    return xml.toString();
}

juce::String xmlText (const juce::ValueTree& tree)
{
    if (auto xml = tree.createXml())
        return xml->toString();
    return {};
}
} // namespace

//==============================================================================
juce::ValueTree ZYOAudioProcessor::saveModulationState() const
{
    if (modulationSystem == nullptr)
        return juce::ValueTree ("MODULATION_SYSTEM");
    return modulationSystem->saveModulationState();
}

bool ZYOAudioProcessor::isParameterLocked (const juce::String& parameterID) const
{
    return LockableRangeAudioParameter::isParameterLocked (parameters.getParameter (parameterID));
}

float ZYOAudioProcessor::readQuaternionValue (const juce::ValueTree& quat, const juce::String& id)
{
    for (const auto& child : quat)
    {
        if (child.getProperty ("id").toString() == id)
        {
            const auto value = (float) (double) child.getProperty ("value");
            return std::isfinite (value) ? value : 0.0f;
        }
    }
    return 0.0f;
}

void ZYOAudioProcessor::applyLocks (const juce::ValueTree& locks)
{
    for (int i = 0; i < locks.getNumProperties(); ++i)
        if (auto* lockable = dynamic_cast<LockableRangeAudioParameter*> (parameters.getParameter (locks.getPropertyName (i).toString())))
            lockable->setLocked (true);
}

void ZYOAudioProcessor::loadModulationState (const juce::ValueTree& routing)
{
    if (modulationSystem == nullptr)
        return;

    struct KeptConnection
    {
        float amount;
        int target;
        int source;
        int voice;
    };
    std::vector<KeptConnection> kept;

    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* context = modulationSystem->getVoiceContext (v);
        auto* matrix = context != nullptr ? context->getMatrix() : nullptr;
        if (matrix == nullptr)
            continue;

        for (const auto& connection : matrix->getConnectionsSnapshot())
        {
            const auto parameterID = matrix->getSlotName (connection.targetIndex).upToFirstOccurrenceOf ("@", false, false);
            if (isParameterLocked (parameterID))
                kept.push_back ({ connection.amount, connection.targetIndex, connection.sourceIndex, v });
        }
    }

    const auto requeueKept = [&]
    {
        for (const auto& connection : kept)
            if (auto* context = modulationSystem->getVoiceContext (connection.voice))
                if (auto* matrix = context->getMatrix())
                    matrix->addConnection (connection.source, connection.target, connection.amount);
    };

    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (auto* context = modulationSystem->getVoiceContext (v))
            if (auto* matrix = context->getMatrix())
                matrix->clearAllConnections();
    requeueKept();

    modulationSystem->clearSourceMuteBits();
    modulationSystem->sendChangeMessage();

    const auto loaded = modulationSystem->loadModulationConnections (routing);

    // The loaded routing replaces every connection; the ones to locked targets
    // stay, as a locked parameter keeps its modulation.
    if (loaded)
        requeueKept();

    editorSideRefresh.request (loaded);
}

void ZYOAudioProcessor::EditorSideRefresh::request (bool refreshSourceList)
{
    if (refreshSourceList)
        sourceListWanted.store (true);
    routingLoaded.store (true);
    dispatch();
}

void ZYOAudioProcessor::EditorSideRefresh::requestUndoHistoryClear()
{
    undoHistoryClearWanted.store (true);
    dispatch();
}

void ZYOAudioProcessor::EditorSideRefresh::dispatch()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void ZYOAudioProcessor::EditorSideRefresh::handleAsyncUpdate()
{
    // The editor records the user's edits into this history on the message thread.
    if (undoHistoryClearWanted.exchange (false))
        processor.undoManager.clearUndoHistory();

    if (! routingLoaded.exchange (false))
        return;

    if (auto* system = processor.modulationSystem.get())
        system->mutedSourceKeys.clear();

    auto* uiManager = processor.sharedData.modulationUIManager.get();
    if (sourceListWanted.exchange (false) && uiManager != nullptr)
    {
        uiManager->refreshSourceList();
        uiManager->sendChangeMessage();
    }

    if (auto* editor = processor.getActiveEditor())
        editor->repaint();
}

//==============================================================================
void ZYOAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree quat ("QUAT");
    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* voice = synth.getVoice (v);
        if (voice == nullptr)
            continue;
        const auto q = voice->getZYOsc().getQuaternion();
        for (int c = 0; c < 4; ++c)
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", zyo::ids::voiceParameterID (kQuaternionBases[c], v), nullptr);
            param.setProperty ("value", (double) q[(size_t) c], nullptr);
            quat.appendChild (param, nullptr);
        }
    }

    // Locks restored from a state but not yet taken up by an editor still count.
    juce::ValueTree locks ("LOCKS");
    for (auto* parameter : getParameters())
        if (auto* lockable = dynamic_cast<LockableRangeAudioParameter*> (parameter))
            if (lockable->isLocked())
                locks.setProperty (lockable->getParameterID(), true, nullptr);

    // Copied under the lock the parameter state's timer writes under; the host's thread need not
    // be the message thread, so the modified check reads the copy, not the live tree.
    auto state = parameters.copyState();
    const auto modified = presetManager != nullptr && presetManager->checkModified (state);
    const auto oldRouting = state.getChildWithName ("MODULATION_SYSTEM");
    if (oldRouting.isValid())
        state.removeChild (oldRouting, nullptr);
    // One INFO, the one written here, whatever a preset file brought into the live state.
    takeInfo (state);

    state.appendChild (locks, nullptr);
    state.appendChild (quat, nullptr);
    state.appendChild (saveModulationState(), nullptr);

    juce::ValueTree info (infoType);
    info.setProperty ("Path", presetManager != nullptr ? presetManager->currentPresetPath : juce::String(), nullptr);
    // Checked now: without an editor no preset bar has looked since the last change.
    if (presetManager != nullptr)
        info.setProperty (modifiedMark, modified, nullptr);
    state.appendChild (info, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZYOAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readWrappedState (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
    {
        logToLoadingLog ("Invalid xml Tree");
        editorSideRefresh.requestUndoHistoryClear();
        return;
    }

    pendingLocks = tree.getChildWithName ("LOCKS").createCopy();
    if (! pendingLocks.isValid())
        pendingLocks = juce::ValueTree ("LOCKS");
    tree.removeChild (tree.getChildWithName ("LOCKS"), nullptr);

    const auto quat = tree.getChildWithName ("QUAT");
    tree.removeChild (quat, nullptr);

    const auto routing = tree.getChildWithName ("MODULATION_SYSTEM").createCopy();
    tree.removeChild (tree.getChildWithName ("MODULATION_SYSTEM"), nullptr);

    // A value that is not a number would reach the sound and the editor as it is.
    ParameterTreeValues::giveNonFiniteValuesTheirDefaults (tree, parameters);

    // Only an existing preset file inside the presets folder becomes the current path. Every INFO
    // element is taken up (none may stay in the live state); the last one written counts.
    juce::String path;
    const auto info = takeInfo (tree);
    const auto savedAsModified = info.isValid() && (bool) info.getProperty (modifiedMark, false);
    if (info.isValid())
    {
        const auto stored = info.getProperty ("Path").toString();
        if (stored.isNotEmpty())
        {
            const auto resolved = PresetManager::resolvePresetPath (stored);
            if (resolved != juce::File())
                path = resolved.getFullPathName();
        }
    }
    else
    {
        const auto file = PresetManager::presetFileForName (tree.getProperty ("presetName").toString());
        if (file != juce::File())
            path = file.getFullPathName();
    }

    logToLoadingLog (juce::String ("ZYO V") + kVersionString + "\nValid Xml Tree\nXmlState = \n");
    logToLoadingLog (xmlText (*xml));
    logToLoadingLog ("\nNew Tree = \n" + xmlText (tree));

    if (presetManager != nullptr)
        presetManager->currentPresetPath = path;

    // The tree is made whole before it goes live: upgraded, with a value for every parameter. From
    // the replacement on, the parameter state's timer writes into the live tree on the message
    // thread, which need not be this one (a plug-in's own, beside the host's): this thread then
    // reads only its own copy, and sets nothing but parameters, as any host thread may.
    PresetManager::applyPresetParameters (tree);
    ParameterTreeValues::giveEveryParameterAValue (tree, parameters);
    const auto restored = tree.createCopy();
    parameters.replaceState (tree);

    // A host may save again before any editor opens: the locks hold from now on.
    applyLocks (pendingLocks);
    ParameterTreeValues::giveEveryParameterItsStoredValue (parameters, restored);

    if (quat.isValid())
    {
        for (int v = 0; v < synth.getNumVoices(); ++v)
        {
            auto* voice = synth.getVoice (v);
            if (voice == nullptr)
                continue;
            zyo::ZYOsc::Quaternion q {};
            for (int c = 0; c < 4; ++c)
                q[(size_t) c] = readQuaternionValue (quat, zyo::ids::voiceParameterID (kQuaternionBases[c], v));
            voice->getZYOsc().setQuaternion (q, true);
        }
    }

    if (routing.getChildWithName ("MODULATION_CONNECTIONS").isValid())
    {
        const auto connections = routing.getChildWithName ("MODULATION_CONNECTIONS");
        if (connections.getProperty ("version", "1.0").toString() == "1.0" && presetManager != nullptr)
            presetManager->loadModulationConnections (routing, restored);
        loadModulationState (routing);
    }

    logToLoadingLog ("\nUpdated Tree = \n" + xmlText (restored));

    if (presetManager != nullptr)
        presetManager->markRestoredState (savedAsModified, restored);
}
} // namespace zyo
