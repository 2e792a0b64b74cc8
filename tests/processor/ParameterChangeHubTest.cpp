#include <gtest/gtest.h>

#include "processor/ParameterChangeHub.h"
#include "support/HeadlessProcessor.h"
#include "support/MessageLoop.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;

// A processor without an editor has no one to tell of its parameter changes: its hub keeps no
// timer waking the process (an idle instance in a host). The first follower starts it, and a
// change made elsewhere still reaches the followers; the last one to go stops it again.
TEST (ParameterChangeHub, PicksUpOnlyWhileSomeoneFollows)
{
    HeadlessProcessor processor;
    auto* parameter = new juce::AudioParameterFloat ("x", "X", 0.0f, 1.0f, 0.5f);
    processor.addParameter (parameter);
    ParameterChangeHub hub (processor);

    auto setElsewhere = [parameter] (float value) { std::thread ([parameter, value] { parameter->setValueNotifyingHost (value); }).join(); };

    setElsewhere (0.25f);
    pumpMessages (50);
    EXPECT_FALSE (MessageThreadPickup::isTimerRunning());

    {
        float seen = -1.0f;
        ParameterFollower follower (*parameter, [&seen] (float value) { seen = value; });
        EXPECT_TRUE (MessageThreadPickup::isTimerRunning());

        setElsewhere (0.75f);
        EXPECT_TRUE (pumpMessagesUntil ([&seen] { return seen == 0.75f; }, 5000));
    }

    EXPECT_FALSE (MessageThreadPickup::isTimerRunning());
}
