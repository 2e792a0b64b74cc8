/*
 * Runs theme discovery on a background thread that sleeps between requests. A request is a folder
 * and a flag under one lock; the loop takes it, parses unlocked and hands the result to the
 * callback.
 */
#include "themes/ThemeFolderReader.h"

namespace zyo
{
ThemeFolderReader::ThemeFolderReader (Delivery deliveryToUse)
    : juce::Thread ("ZYO theme reader"), delivery (std::move (deliveryToUse))
{
}

ThemeFolderReader::~ThemeFolderReader()
{
    signalThreadShouldExit();
    wakeUp.signal();
    stopThread (-1);
}

void ThemeFolderReader::read (const juce::File& folder)
{
    {
        const juce::ScopedLock scope (lock);
        requestedFolder = folder;
        requested = true;
    }

    // The request is stored first, so a thread starting here finds it on its first turn.
    if (! isThreadRunning())
        startThread();

    wakeUp.signal();
}

void ThemeFolderReader::run()
{
    while (! threadShouldExit())
    {
        juce::File folder;
        bool haveRequest = false;
        {
            const juce::ScopedLock scope (lock);
            // The swap takes the request and clears the flag in one step, so several requests made
            // during a read merge into one, for the latest folder.
            std::swap (haveRequest, requested);
            folder = requestedFolder;
        }

        if (! haveRequest)
        {
            wakeUp.wait (-1);
            continue;
        }

        auto found = std::make_shared<DiscoveredThemes> (discoverThemes (folder));

        if (! threadShouldExit())
            delivery (std::move (found));
    }
}

} // namespace zyo
