#include "app/StandaloneAudioOutput.h"
#include "processor/ZYOAudioProcessor.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "themes/ThemeSystem.h"

// The one entry point through which both wrappers create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    zyo::installThemeSystem();
    zyo::installEditor();

    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        zyo::installStandaloneAudioOutputStatus();

    return new zyo::ZYOAudioProcessor();
}
