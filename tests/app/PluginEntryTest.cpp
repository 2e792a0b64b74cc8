#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int kInstances = 10;
// Far longer than building the instances takes, far shorter than their waiting 2 s each for the
// message thread.
constexpr int kGenerousWaitMs = 12000;
} // namespace

// createPluginFilter (declared by the framework, defined in src/app/PluginEntry.cpp) is the entry
// point both wrappers build instances through.
//
// A host loads a project's instances on a loader thread while its UI thread, the framework's
// message thread, waits for the loader. Once the first instance has made the desktop, each
// instance is built without the message thread.
TEST (PluginEntry, InstancesBuiltWhileTheMessageThreadWaitsDoNotWaitForIt)
{
    ASSERT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
    const std::unique_ptr<juce::AudioProcessor> first (createPluginFilter());
    ASSERT_NE (first, nullptr);

    std::vector<std::unique_ptr<juce::AudioProcessor>> loaded;
    juce::WaitableEvent allBuilt;
    std::thread loader ([&]
    {
        for (int i = 0; i < kInstances; ++i)
            loaded.emplace_back (createPluginFilter());
        allBuilt.signal();
    });

    // This thread runs no message while it waits.
    const auto builtWhileWaiting = allBuilt.wait (kGenerousWaitMs);
    loader.join();

    EXPECT_TRUE (builtWhileWaiting);
    ASSERT_EQ (loaded.size(), (size_t) kInstances);
    for (const auto& instance : loaded)
        EXPECT_NE (instance, nullptr);
}
