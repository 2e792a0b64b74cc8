#include <gtest/gtest.h>

#include "editor/LiveEditor.h"
#include "services/MessageThreadPickup.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace zyo;
using namespace zyo::test;

// An open editor that nothing changes lets the shared pickup timer rest, even with the host's
// engine running (silent blocks on an audio thread): it does not wake the process every 15 ms for
// as long as it is open. A change that a host makes from another thread still reaches it: here a
// filter type, which switches the panel.
TEST (EditorIdle, AnOpenEditorThatNothingChangesLetsThePickupTimerRest)
{
    LiveEditor live (false);
    ASSERT_NE (live.editor, nullptr);
    live.rig.processor.prepareToPlay (48000.0, 512);
    std::atomic<bool> stop { false };
    std::thread audio ([&live, &stop]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            live.rig.processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });

    EXPECT_TRUE (pumpUntil ([] { return ! MessageThreadPickup::isTimerRunning(); }, 3000));
    pumpMessages (10 * MessageThreadPickup::kPeriodMs);
    EXPECT_FALSE (MessageThreadPickup::isTimerRunning());

    auto& content = live.content();
    const auto wanted = content.currentFilterType == 0 ? 1 : 0;
    std::thread ([&live, wanted] { live.rig.setParameter ("FILTER_TYPE", (float) wanted); }).join();
    EXPECT_TRUE (pumpUntil ([&content, wanted] { return content.currentFilterType == wanted; }, 2000));

    stop = true;
    audio.join();
}
