/*
 * Runs the update check on one background thread and ends that thread at shutdown. startIfDue
 * claims the single run under the mutex and launches the worker, which reports its open stream
 * back through a callback. cancelAndJoin raises the shutdown flag, cancels the reported stream and
 * waits, so the flag and the stream pointer are shared by both threads and guarded by the mutex.
 */
#include "services/UpdateCheckRunner.h"

#include "services/UpdateCheck.h"

namespace zyo
{
UpdateCheckRunner* UpdateCheckRunner::instance = nullptr;

UpdateCheckRunner& UpdateCheckRunner::getInstance()
{
    // Created and used on the message thread only (processor construction).
    if (instance == nullptr)
        instance = new UpdateCheckRunner();
    return *instance;
}

bool UpdateCheckRunner::isDisabledByEnvironment()
{
    // Any non-empty value disables the check, even "0".
    return juce::SystemStats::getEnvironmentVariable ("ZYO_DISABLE_UPDATE_CHECK", {}).isNotEmpty();
}

bool UpdateCheckRunner::startIfDue()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (started || shuttingDown || isDisabledByEnvironment())
            return false;
    }

    if (! version::isUpdateCheckDue())
        return false;

    const std::lock_guard<std::mutex> lock (mutex);
    // The lock was free during the due check, so started is tested again: of two overlapping calls
    // only one launches a thread.
    if (started)
        return false;
    started = true;

    thread = std::thread ([this]
    {
        version::checkForUpdates ("stable", "windows",
                                  [this] (const juce::URL& url, const juce::String& headers)
                                  {
                                      return version::fetchOverHttps (url, headers, [this] (juce::WebInputStream* stream)
                                      {
                                          const std::lock_guard<std::mutex> streamLock (mutex);
                                          activeStream = stream;
                                          // A stream reported after cancelAndJoin has looked at
                                          // activeStream would miss its cancel, so it is cancelled
                                          // here.
                                          if (stream != nullptr && shuttingDown)
                                              stream->cancel();
                                      });
                                  });
    });
    return true;
}

void UpdateCheckRunner::cancelAndJoin()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        shuttingDown = true;
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    // The join waits outside the lock because the worker's stream callback takes the same mutex;
    // holding it here could deadlock.
    if (thread.joinable())
        thread.join();
}

UpdateCheckRunner::~UpdateCheckRunner()
{
    cancelAndJoin();
    if (instance == this)
        instance = nullptr;
}
} // namespace zyo
