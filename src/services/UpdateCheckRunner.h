#pragma once

#include <juce_events/juce_events.h>

#include <mutex>
#include <thread>

namespace zyo
{
// Runs the weekly update check at most once per process, on a thread that is
// cancelled and joined at shutdown, so that a host unloading the plug-in right
// after scanning it never leaves the thread running in unloaded code.
class UpdateCheckRunner : private juce::DeletedAtShutdown
{
public:
    static UpdateCheckRunner& getInstance();

    // Starts the check when it is due, allowed here and not yet started in
    // this process. Returns true when a thread was started.
    bool startIfDue();

    // The environment switch that tests and sandboxed runs use.
    static bool isDisabledByEnvironment();

    ~UpdateCheckRunner() override;

private:
    UpdateCheckRunner() = default;
    void cancelAndJoin();

    std::mutex mutex;
    std::thread thread;
    bool started = false;
    bool shuttingDown = false;
    juce::WebInputStream* activeStream = nullptr;

    static UpdateCheckRunner* instance;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheckRunner)
};
} // namespace zyo
