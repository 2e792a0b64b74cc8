#include "app/StandaloneAudioOutput.h"
#include "processor/ZYOAudioProcessor.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "themes/ThemeSystem.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace
{
// How long the host's thread waits at most for the message thread to make the desktop.
constexpr int kDesktopWaitMs = 2000;

// Whether the desktop this process's framework made is still there: set on the message thread
// when the desktop is made, cleared when the framework shuts down, which deletes the mark (made
// after the desktop, so deleted before it).
std::atomic<bool> desktopExists { false };

class DesktopMark : private juce::DeletedAtShutdown
{
public:
    DesktopMark() { desktopExists.store (true); }
    ~DesktopMark() override { desktopExists.store (false); }
};

// Message thread.
void makeDesktopHere()
{
    juce::Desktop::getInstance();
    if (! desktopExists.load())
        new DesktopMark();
}

// One request to the message thread, shared by every instance built while it waits there. The
// posted call owns it: a call the framework drops unrun lets it go, and the next instance asks again.
struct DesktopRequest
{
    juce::WaitableEvent made { true };
    // A host's thread waited for it in vain (the message thread is busy, perhaps waiting for that
    // very thread): later instances do not wait again.
    std::atomic<bool> waitedInVain { false };
};

std::shared_ptr<DesktopRequest> requestDesktop()
{
    static std::mutex lock;
    static std::weak_ptr<DesktopRequest> pending;

    const std::lock_guard<std::mutex> scope (lock);
    if (auto request = pending.lock())
        return request;

    auto request = std::make_shared<DesktopRequest>();
    pending = request;
    juce::MessageManager::callAsync ([request]
    {
        makeDesktopHere();
        request->made.signal();
    });
    return request;
}

// The framework's first Desktop of a process starts child processes (gsettings, to learn the
// theme and the scale), and a fork makes every page the host's audio thread writes afterwards
// take a copy-on-write fault: tens of milliseconds in one block. Made here, when the plug-in is
// instantiated and before any audio is prepared, instead of when the first editor opens while
// audio plays. The desktop belongs to the message thread; a host may instantiate on another
// thread, which then waits until it is made (bounded, so a message thread that waits for this one
// delays the desktop instead of locking up). Once it exists, nothing waits.
void makeDesktopBeforeAudio()
{
    if (desktopExists.load() || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        makeDesktopHere();
        return;
    }

    const auto request = requestDesktop();
    if (! request->waitedInVain.load() && ! request->made.wait (kDesktopWaitMs))
        request->waitedInVain.store (true);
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
