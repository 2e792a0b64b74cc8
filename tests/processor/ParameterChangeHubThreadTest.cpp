#include <gtest/gtest.h>

#include "processor/ParameterChangeHub.h"
#include "support/HeadlessProcessor.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace zyo;
using namespace zyo::test;

namespace
{
// A processor with a few parameters and its hub, as ZYOAudioProcessor has one.
struct HubbedProcessor
{
    explicit HubbedProcessor (int numParameters = 8)
    {
        for (int i = 0; i < numParameters; ++i)
            processor.addParameter (new juce::AudioParameterFloat ("p" + juce::String (i), "P", 0.0f, 1.0f, 0.5f));
        hub = std::make_unique<ParameterChangeHub> (processor);
    }

    juce::AudioProcessorParameter& parameter (int index) { return *processor.getParameters()[index]; }

    HeadlessProcessor processor;
    std::unique_ptr<ParameterChangeHub> hub;
};

// A parameter that runs a hook once, inside the next setValue: between storing a value and
// telling the listeners about it.
class HookedParameter : public juce::AudioProcessorParameter
{
public:
    float getValue() const override { return value.load(); }
    void setValue (float newValue) override
    {
        value.store (newValue);
        if (auto hook = std::exchange (afterNextStore, nullptr))
            hook();
    }
    float getDefaultValue() const override { return 0.5f; }
    juce::String getName (int) const override { return "Hooked"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }

    std::function<void()> afterNextStore;

private:
    std::atomic<float> value { 0.5f };
};

void onAnotherThread (std::function<void()> work)
{
    std::thread (std::move (work)).join();
}
} // namespace

// A host may build and delete processors on any thread, several at once. While four threads do
// so, an editor on the message thread follows a parameter of another processor (finding its hub
// again and again, as each new control does) and sees the changes another thread makes.
TEST (ParameterChangeHub, ProcessorsBuiltAndDeletedOnSeveralThreadsAtOnceWhileAnEditorFollowsAnother)
{
    HubbedProcessor followed;
    auto& parameter = followed.parameter (3);
    float seen = -1.0f;
    ParameterFollower follower (parameter, [&seen] (float value) { seen = value; });

    std::atomic<int> running { 4 };
    std::vector<std::thread> builders;
    for (int t = 0; t < 4; ++t)
        builders.emplace_back ([&running]
        {
            for (int i = 0; i < 300; ++i)
            {
                HubbedProcessor built (1 + i % 5);
                EXPECT_EQ (ParameterChangeHub::find (built.parameter (0)), built.hub.get());
            }
            --running;
        });

    for (int round = 0; running.load() > 0; ++round)
    {
        ParameterFollower control (parameter, [] (float) {});
        EXPECT_EQ (ParameterChangeHub::find (parameter), followed.hub.get());
        const auto value = (float) (round % 100) / 100.0f;
        onAnotherThread ([&parameter, value] { parameter.setValueNotifyingHost (value); });
        EXPECT_TRUE (pumpMessagesUntil ([&] { return seen == value; }, 2000)) << round;
    }

    for (auto& builder : builders)
        builder.join();
    EXPECT_EQ (ParameterChangeHub::find (parameter), followed.hub.get());
}

// The order that lost an update: the message thread stores a value, another thread stores a later
// one and tells the listeners, and only then is the message thread's own (older) value told. The
// follower must end on the parameter's value, whether it follows through a hub or listens to a
// bare parameter itself.
TEST (ParameterFollower, EndsOnTheLaterValueWhenTheMessageThreadsOlderChangeIsToldLast)
{
    for (const bool throughHub : { false, true })
    {
        HeadlessProcessor processor;
        auto* parameter = new HookedParameter();
        processor.addParameter (parameter);
        std::unique_ptr<ParameterChangeHub> hub;
        if (throughHub)
            hub = std::make_unique<ParameterChangeHub> (processor);

        std::vector<float> seen;
        ParameterFollower follower (*parameter, [&seen] (float value) { seen.push_back (value); });
        pumpMessages (50);

        parameter->afterNextStore = [parameter] { onAnotherThread ([parameter] { parameter->setValueNotifyingHost (0.75f); }); };
        parameter->setValueNotifyingHost (0.25f);
        ASSERT_EQ (parameter->getValue(), 0.75f);

        EXPECT_TRUE (pumpMessagesUntil ([&seen] { return ! seen.empty() && seen.back() == 0.75f; }, 2000))
            << (throughHub ? "through the hub" : "bare parameter");
        pumpMessages (5 * MessageThreadPickup::kPeriodMs);
        ASSERT_FALSE (seen.empty());
        EXPECT_EQ (seen.back(), 0.75f) << (throughHub ? "through the hub" : "bare parameter");
    }
}

// The framework may move the message thread (its Linux VST3 wrapper hands it between a thread of
// its own and the host's). Once it has moved, the old thread is no longer taken for it, and the
// new one is from its first round on: a follower's changes arrive there, and changes made there
// reach the followers at once.
TEST (ParameterFollower, KnowsTheMessageThreadAfterTheFrameworkMovesIt)
{
    HeadlessProcessor processor;
    auto* parameter = new juce::AudioParameterFloat ("x", "X", 0.0f, 1.0f, 0.5f);
    processor.addParameter (parameter);
    std::atomic<float> seen { -1.0f };
    std::atomic<juce::Thread::ThreadID> seenOn { nullptr };
    ParameterFollower follower (*parameter, [&] (float value)
    {
        seenOn = juce::Thread::getCurrentThreadId();
        seen = value;
    });

    auto* messageManager = juce::MessageManager::getInstance();
    EXPECT_TRUE (MessageThreadPickup::isMessageThread());

    std::atomic<bool> moved { false }, oldThreadAsked { false };
    bool answeredOnNewThreadAfterItsRound = false, newThreadSawItsOwnChangeAtOnce = false;
    juce::Thread::ThreadID newThread = nullptr;
    std::thread host ([&]
    {
        newThread = juce::Thread::getCurrentThreadId();
        messageManager->setCurrentThreadAsMessageThread();
        moved = true;
        while (! oldThreadAsked.load())
            std::this_thread::yield();

        // A change from yet another thread is handed over here, by the new message thread's round.
        onAnotherThread ([parameter] { parameter->setValueNotifyingHost (0.25f); });
        pumpMessagesUntil ([&] { return seen.load() == 0.25f; }, 2000);
        answeredOnNewThreadAfterItsRound = seen.load() == 0.25f && seenOn.load() == newThread
                                           && MessageThreadPickup::isMessageThread();

        parameter->setValueNotifyingHost (0.5f);
        newThreadSawItsOwnChangeAtOnce = seen.load() == 0.5f;
    });

    while (! moved.load())
        std::this_thread::yield();
    EXPECT_FALSE (MessageThreadPickup::isMessageThread()) << "the old message thread is still taken for it";
    oldThreadAsked = true;
    host.join();

    EXPECT_TRUE (answeredOnNewThreadAfterItsRound);
    EXPECT_TRUE (newThreadSawItsOwnChangeAtOnce);

    messageManager->setCurrentThreadAsMessageThread();
    parameter->setValueNotifyingHost (0.75f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return seen.load() == 0.75f; }, 2000));
    EXPECT_TRUE (MessageThreadPickup::isMessageThread());
}
