#include "app/StandaloneAudioOutput.h"
#include "processor/ZYOAudioProcessor.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "themes/ThemeSystem.h"

#include <memory>

namespace
{
// How long the host's thread waits for the message thread to make the desktop.
constexpr int kDesktopWaitMs = 2000;

// The framework's first Desktop of a process starts child processes (gsettings, to learn the
// theme and the scale), and a fork makes every page the host's audio thread writes afterwards
// take a copy-on-write fault: tens of milliseconds in one block. Made here, when the plug-in is
// instantiated and before any audio is prepared, instead of when the first editor opens while
// audio plays. The desktop belongs to the message thread; a host may instantiate on another
// thread, which then waits (bounded, so a message thread that waits for this one delays the
// desktop instead of locking up).
void makeDesktopBeforeAudio()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::Desktop::getInstance();
        return;
    }

    auto made = std::make_shared<juce::WaitableEvent>();
    juce::MessageManager::callAsync ([made]
    {
        juce::Desktop::getInstance();
        made->signal();
    });
    made->wait (kDesktopWaitMs);
}
} // namespace

// The one entry point through which both wrappers create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    makeDesktopBeforeAudio();
    zyo::installThemeSystem();
    zyo::installEditor();

    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        zyo::installStandaloneAudioOutputStatus();

    return new zyo::ZYOAudioProcessor();
}
