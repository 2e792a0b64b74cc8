#include "processor/ZYOAudioProcessor.h"

// The one entry point through which both wrappers create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new zyo::ZYOAudioProcessor();
}
