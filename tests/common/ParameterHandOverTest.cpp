#include <gtest/gtest.h>

#include "common/ParameterHandOver.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace zyo;

namespace
{
const juce::StringArray kIds { "LEVEL", "RETRIG_TRIGGER" };

struct Applied
{
    juce::String id;
    float value;
};

// A level and a trigger.
struct HandOverRig
{
    HandOverRig() { handOver.setParameters (kIds, [] (const juce::String& id) { return id.contains ("_TRIGGER"); }); }
    ParameterHandOver handOver;
};

std::vector<Applied> takeAll (ParameterHandOver& handOver)
{
    std::vector<Applied> applied;
    handOver.take ([&applied] (const juce::String& id, float value) { applied.push_back ({ id, value }); });
    return applied;
}
} // namespace

TEST (ParameterHandOver, AppliesWhatWasPostedBetweenTwoBlocks)
{
    struct Step
    {
        std::vector<std::pair<const char*, float>> posts;
        std::vector<std::pair<const char*, float>> applied;
    };
    // One handover run through the steps in order: each step posts, then takes once.
    const Step steps[] = {
        { { { "LEVEL", 0.2f }, { "LEVEL", 0.7f } }, { { "LEVEL", 0.7f } } },                       // the last value wins
        { { { "RETRIG_TRIGGER", 1.0f }, { "RETRIG_TRIGGER", 0.0f } },                               // press and release
          { { "RETRIG_TRIGGER", 1.0f }, { "RETRIG_TRIGGER", 0.0f } } },
        { { { "RETRIG_TRIGGER", 1.0f } }, { { "RETRIG_TRIGGER", 1.0f } } },                          // held across blocks
        { { { "RETRIG_TRIGGER", 0.0f }, { "RETRIG_TRIGGER", 1.0f } }, { { "RETRIG_TRIGGER", 1.0f } } }, // released, pressed again
        { { { "RETRIG_TRIGGER", 0.0f } }, { { "RETRIG_TRIGGER", 0.0f } } },
        { { { "UNKNOWN", 1.0f } }, {} },
        { {}, {} },
    };

    HandOverRig rig;
    auto& handOver = rig.handOver;
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        for (const auto& [id, value] : steps[i].posts)
            handOver.post (id, value);
        const auto applied = takeAll (handOver);
        ASSERT_EQ (applied.size(), steps[i].applied.size()) << "step " << i;
        for (size_t a = 0; a < applied.size(); ++a)
        {
            EXPECT_EQ (applied[a].id, steps[i].applied[a].first) << "step " << i;
            EXPECT_EQ (applied[a].value, steps[i].applied[a].second) << "step " << i;
        }
    }
}

// A host presses and releases a trigger between two blocks while the audio thread starts its
// blocks at any moment (a second parameter keeps the hand-over busy, as automation does). Every
// press reaches the audio thread exactly once, whatever the interleaving.
TEST (ParameterHandOver, APressAndReleaseIsNeverLostToABlockStartingMeanwhile)
{
    constexpr int kPresses = 200000;
    HandOverRig rig;
    auto& handOver = rig.handOver;

    std::atomic<bool> stop { false };
    std::atomic<int> takes { 0 };
    std::atomic<int> pressesApplied { 0 };

    std::thread audio ([&]
    {
        while (! stop.load())
        {
            handOver.take ([&] (const juce::String& id, float value)
            {
                if (id == "RETRIG_TRIGGER" && value > 0.5f)
                    pressesApplied.fetch_add (1);
            });
            takes.fetch_add (1);
        }
    });
    std::thread automation ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
            handOver.post ("LEVEL", (float) (i & 1));
    });

    for (int i = 0; i < kPresses; ++i)
    {
        handOver.post ("RETRIG_TRIGGER", 1.0f);
        handOver.post ("RETRIG_TRIGGER", 0.0f);
        // Two more blocks have begun: the pair has been taken by now.
        const auto seen = takes.load();
        while (takes.load() < seen + 2) {}
    }
    stop = true;
    audio.join();
    automation.join();

    EXPECT_EQ (pressesApplied.load(), kPresses);
}
