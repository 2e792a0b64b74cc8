#pragma once

#include "themes/ThemeDiscovery.h"

#include <functional>
#include <memory>

namespace zyo
{
// Reads and parses the theme files on a thread of its own, so that a reload never parses on the
// message thread. The result goes to the callback, on the reader's thread; the callback hands it
// on (to the message thread) and must not block. The destructor waits for a read in progress.
class ThemeFolderReader : private juce::Thread
{
public:
    using Delivery = std::function<void (std::shared_ptr<DiscoveredThemes>)>;

    explicit ThemeFolderReader (Delivery deliveryToUse);
    ~ThemeFolderReader() override;

    // Starts a read of folder; a read asked for while one runs follows it.
    void read (const juce::File& folder);

private:
    void run() override;

    const Delivery delivery;
    juce::CriticalSection lock;
    juce::File requestedFolder; // guarded by lock
    bool requested = false;     // guarded by lock
    juce::WaitableEvent wakeUp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeFolderReader)
};

} // namespace zyo
