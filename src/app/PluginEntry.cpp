#include "processor/ZYOAudioProcessor.h"
#include "themes/ThemeSystem.h"

// The one entry point through which both wrappers create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    zyo::installThemeSystem();
    return new zyo::ZYOAudioProcessor();
}
