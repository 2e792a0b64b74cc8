#include <gtest/gtest.h>

#include "processor/ZYOAudioProcessor.h"
#include "support/SpecialFiles.h"
#include "services/ZYOPaths.h"

#include <atomic>
#include <thread>

using namespace zyo;

using namespace zyo::test;

// A named pipe, a link to a device and a link loop wherever the program reads its data files: a new
// instance skips them all instead of waiting for a writer that never comes.
TEST (ProcessorUnreadableFiles, PipesDevicesAndLinkLoopsAreSkipped)
{
    const auto presets = ZYOPaths::presetsFolder();
    const juce::File fifos[] = { presets.getChildFile ("Factory/Pipe.noodle"), presets.getChildFile ("User/.bankinfo.bowl"),
                                 presets.getChildFile ("noodles.bowl"), ZYOPaths::configFile(),
                                 ZYOPaths::filterBanksFolder().getChildFile ("Pipe.json") };
    for (const auto& fifo : fifos)
        makeFifo (fifo);
    makeLink ("/dev/zero", presets.getChildFile ("User/Device.noodle"));
    makeLink (presets.getChildFile ("User/Loop.noodle").getFullPathName(), presets.getChildFile ("User/Loop.noodle"));

    // The instance is built here, on the message thread; a watchdog lets a stuck read go on.
    juce::WaitableEvent constructed;
    std::atomic<bool> waited { false };
    std::thread watchdog ([&]
    {
        if (constructed.wait (20000))
            return;
        waited = true;
        while (! constructed.wait (50))
            for (const auto& fifo : fifos)
                releaseReaders (fifo);
    });

    {
        ZYOAudioProcessor processor;
        constructed.signal();
    }
    watchdog.join();
    EXPECT_FALSE (waited.load()) << "construction waited on a data file";
}
