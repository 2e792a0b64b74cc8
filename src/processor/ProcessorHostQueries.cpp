/*
 * Hands the host its editor and program names, and brings a new editor up to date with locks and
 * modulation sources that may predate it.
 */
#include "processor/ZYOAudioProcessor.h"

#include "modulation/editing/ModulationUIManager.h"
#include "presets/PresetManager.h"

namespace zyo
{
juce::AudioProcessorEditor* ZYOAudioProcessor::createEditor()
{
    auto* editor = new juce::GenericAudioProcessorEditor (*this);

    if (pendingLocks.isValid())
    {
        applyLocks (pendingLocks);
        // Only the properties go. The tree stays valid, so a later editor repaints but finds
        // nothing left to lock.
        pendingLocks.removeAllProperties (nullptr);
        editor->repaint();
    }

    if (auto* uiManager = sharedData.modulationUIManager.get())
    {
        uiManager->refreshSourceList();
        uiManager->sendChangeMessage();
    }

    return editor;
}

int ZYOAudioProcessor::getNumPrograms()
{
    if (presetManager == nullptr)
        return 1;
    return presetManager->getNumPrograms();
}

const juce::String ZYOAudioProcessor::getProgramName (int index)
{
    if (presetManager == nullptr)
        return "Default";
    return presetManager->getProgramName (index);
}
} // namespace zyo
