#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

using namespace zyo;
using namespace zyo::test;

namespace
{
// Long enough for any restore, short of a hang.
constexpr int kDeadlockLimitMs = 60000;
constexpr int kRestoresPerCase = 40;

// The framework's Linux plug-in wrappers while no editor is attached: a thread of the plug-in's own
// runs the message loop (the parameter state's timer flushes there), and the host calls in from
// its own threads. The test's thread takes the loop back at the end.
class PluginMessageThread
{
public:
    PluginMessageThread()
    {
        thread = std::thread ([this]
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            running.signal();
            while (! quit.load())
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
        });
        running.wait();
    }

    ~PluginMessageThread()
    {
        quit = true;
        thread.join();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

private:
    std::thread thread;
    juce::WaitableEvent running;
    std::atomic<bool> quit { false };
};

// Every tenth parameter is automated by the host all along; the others are read back.
bool automated (int parameterIndex)
{
    return parameterIndex % 10 == 0;
}

std::vector<float> checkedValues (ZYOAudioProcessor& processor)
{
    std::vector<float> values;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (! automated (i))
            values.push_back (parameters[i]->getValue());
    return values;
}

// The host's automation on a thread of its own (its audio thread): a new value for one automated
// parameter about every millisecond, so the parameter state's timer has values to write whenever
// it runs.
class HostAutomationThread
{
public:
    explicit HostAutomationThread (ZYOAudioProcessor& processor)
    {
        thread = std::thread ([this, &processor]
        {
            juce::Random random (11);
            const auto& parameters = processor.getParameters();
            for (int i = 0; ! stop.load(); i = i + 10 < parameters.size() ? i + 10 : 0)
            {
                parameters[i]->setValueNotifyingHost (random.nextFloat());
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    ~HostAutomationThread()
    {
        stop = true;
        thread.join();
    }

private:
    std::thread thread;
    std::atomic<bool> stop { false };
};

struct Session
{
    juce::MemoryBlock blob;
    std::vector<float> values; // the parameters read back, as a restore on the message thread leaves them
};

// Sessions of random values, as hosts leave them (an on/off parameter at 0.386 included); the
// second one carries only every third parameter, so the restore fills in the rest itself.
std::vector<Session> makeSessions (ZYOAudioProcessor& processor)
{
    juce::Random random (20270311);
    std::vector<Session> sessions (3);
    for (size_t s = 0; s < sessions.size(); ++s)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        processor.getStateInformation (sessions[s].blob);

        if (s == 1)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (sessions[s].blob.getData(), (int) sessions[s].blob.getSize());
            auto tree = juce::ValueTree::fromXml (*xml);
            int index = 0;
            for (int i = tree.getNumChildren(); --i >= 0;)
                if (tree.getChild (i).hasType ("PARAM") && index++ % 3 != 0)
                    tree.removeChild (i, nullptr);
            sessions[s].blob.reset();
            juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), sessions[s].blob);
        }
    }

    for (auto& session : sessions)
    {
        processor.setStateInformation (session.blob.getData(), (int) session.blob.getSize());
        session.values = checkedValues (processor);
    }
    return sessions;
}

// A host moves a few parameters, restores a session, and reads the parameters back: each restore is
// complete when the call returns. Returns the first restore that was not.
int restoreMany (ZYOAudioProcessor& processor, const std::vector<Session>& sessions)
{
    juce::Random random (7);
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < kRestoresPerCase; ++i)
    {
        for (int n = 0; n < 12; ++n)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        const auto& session = sessions[(size_t) i % sessions.size()];
        processor.setStateInformation (session.blob.getData(), (int) session.blob.getSize());
        if (checkedValues (processor) != session.values)
            return i;
    }
    return -1;
}

enum class HostThread
{
    messageThread,          // the host's thread is the message thread (an editor is attached)
    besideMessageThread,    // the plug-in's own message thread runs beside it
    messageThreadWaitsForIt // the message thread is blocked until the host's thread is done
};

void waitOrAbort (juce::WaitableEvent& done, const char* what)
{
    if (! done.wait (kDeadlockLimitMs))
    {
        std::fprintf (stderr, "%s never finished: deadlocked\n", what);
        std::abort();
    }
}
} // namespace

class ProcessorRestoreThread : public testing::TestWithParam<HostThread>
{
};

// A host restores sessions many times, with parameter changes in between and its automation
// running, from each of the threads a host may use. Every restore is complete when it returns, none
// is lost or waits forever, and (under ThreadSanitizer) nothing it does to the parameter state
// races the state's timer.
TEST_P (ProcessorRestoreThread, EveryRestoreIsCompleteWhenItReturns)
{
    ZYOAudioProcessor processor;
    const auto sessions = makeSessions (processor);
    int incomplete = -2;

    std::optional<HostAutomationThread> automation (std::in_place, processor);
    switch (GetParam())
    {
        case HostThread::messageThread:
            incomplete = restoreMany (processor, sessions);
            break;

        case HostThread::besideMessageThread:
        {
            const PluginMessageThread pluginThread;
            incomplete = restoreMany (processor, sessions);
            break;
        }

        case HostThread::messageThreadWaitsForIt:
        {
            const PluginMessageThread pluginThread;
            juce::WaitableEvent done;
            juce::MessageManager::callAsync ([&]
            {
                std::thread host ([&] { incomplete = restoreMany (processor, sessions); });
                host.join();
                done.signal();
            });
            waitOrAbort (done, "the restore the message thread waited for");
            break;
        }
    }

    automation.reset();
    EXPECT_EQ (incomplete, -1) << "restore " << incomplete << " left other values than a restore on the message thread";

    // The live state holds the last session too: saved and restored again, it gives the same values.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto& last = sessions[(size_t) (kRestoresPerCase - 1) % sessions.size()];
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (checkedValues (processor), last.values);
}

INSTANTIATE_TEST_SUITE_P (HostThreads, ProcessorRestoreThread,
                          testing::Values (HostThread::messageThread, HostThread::besideMessageThread,
                                           HostThread::messageThreadWaitsForIt),
                          [] (const testing::TestParamInfo<HostThread>& param)
                          {
                              switch (param.param)
                              {
                                  case HostThread::messageThread: return std::string ("OnTheMessageThread");
                                  case HostThread::besideMessageThread: return std::string ("BesideTheMessageThread");
                                  case HostThread::messageThreadWaitsForIt: return std::string ("WhileTheMessageThreadWaits");
                              }
                              return std::string();
                          });
