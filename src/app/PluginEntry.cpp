#include "processor/ZYOAudioProcessor.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "themes/ThemeSystem.h"

// The one entry point through which both wrappers create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    zyo::installThemeSystem();
    zyo::installEditor();
    return new zyo::ZYOAudioProcessor();
}
