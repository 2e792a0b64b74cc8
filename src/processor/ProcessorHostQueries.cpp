#include "processor/ZYOAudioProcessor.h"

#include "processor/EditorFactory.h"

#include "modulation/editing/ModulationUIManager.h"
#include "presets/PresetManager.h"

namespace zyo
{
EditorFactory& editorFactory()
{
    static EditorFactory factory;
    return factory;
}

juce::AudioProcessorEditor* ZYOAudioProcessor::createEditor()
{
    auto& factory = editorFactory();
    juce::AudioProcessorEditor* editor = factory ? factory (*this) : nullptr;
    if (editor == nullptr)
        editor = new juce::GenericAudioProcessorEditor (*this);

    if (pendingLocks.isValid())
    {
        applyLocks (pendingLocks);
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

// JUCE's VST3 wrapper sizes its program list once, from the first count it reads, and cannot
// show an empty list: an empty library answers one program with the placeholder name.
int ZYOAudioProcessor::getNumPrograms()
{
    if (presetManager == nullptr)
        return 1;
    return juce::jmax (1, presetManager->getNumPrograms());
}

const juce::String ZYOAudioProcessor::getProgramName (int index)
{
    if (presetManager == nullptr || (index == 0 && presetManager->getNumPrograms() == 0))
        return "Default";
    return presetManager->getProgramName (index);
}
} // namespace zyo
