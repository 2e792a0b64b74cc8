/*
 * Checks what a host relies on around the audio: that instances leave no threads behind, that the
 * queries answer as for an instrument, that only mono or stereo outputs are accepted and that
 * bypassed blocks are silent. The thread test compares sorted name lists read from Linux's /proc,
 * waiting for stragglers before it judges. The bypass test first plays a chord, so that there is
 * sound and a live envelope for bypass to deal with.
 */
#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ThreadSafeLogger.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace zyo;

namespace
{
// The process's threads by name, sorted: a failure shows which thread came or stayed.
std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        // A thread can end between the listing and this open. The read then fails and an empty
        // name goes into the list, so the comparison misses and the caller's loop tries again.
        std::ifstream comm (entry.path() / "comm");
        std::string name;
        std::getline (comm, name);
        names.push_back (name);
    }
    std::sort (names.begin(), names.end());
    return names;
}

// The framework detaches its threads: one that has finished its work and been waited for can
// still be on its way out for a moment, on a loaded machine longer. Gives them up to 5 s.
std::vector<std::string> threadNamesOnceBackTo (const std::vector<std::string>& expected)
{
    auto names = threadNames();
    for (int tries = 0; names != expected && tries < 500; ++tries)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        names = threadNames();
    }
    // After the last try the list is returned even if it still differs, so the caller's assertion
    // can print both.
    return names;
}
} // namespace

TEST (ProcessorLifecycle, InstancesComeAndGoWithoutLeavingThreads)
{
    { ZYOAudioProcessor warmUp; } // the process-wide singleton stays
    auto baseline = threadNames();
    // The warm-up's logger thread may still be listed at this point. Leaving it in would make the
    // baseline one thread too long for every later comparison. A prefix is compared because Linux
    // cuts thread names to 15 characters.
    baseline.erase (std::remove_if (baseline.begin(), baseline.end(), [] (const auto& name) { return name.rfind ("ThreadSafeLog", 0) == 0; }),
                    baseline.end());
    ASSERT_EQ (threadNamesOnceBackTo (baseline), baseline); // the warm-up's logger gone

    for (int i = 0; i < 50; ++i)
    {
        ZYOAudioProcessor processor;
        ASSERT_NE (processor.logger, nullptr);
        EXPECT_TRUE (processor.logger->isThreadRunning());
    }
    EXPECT_EQ (threadNamesOnceBackTo (baseline), baseline);

    {
        std::vector<std::unique_ptr<ZYOAudioProcessor>> together;
        for (int i = 0; i < 8; ++i)
            together.push_back (std::make_unique<ZYOAudioProcessor>());
        // Each living instance adds exactly one thread, its logger; a new thread in the processor
        // would have to change this number.
        EXPECT_EQ (threadNames().size(), baseline.size() + 8);
    }
    EXPECT_EQ (threadNamesOnceBackTo (baseline), baseline);
}

TEST (ProcessorHostQueries, AnswerAsAnInstrument)
{
    ZYOAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "ZYO");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.supportsMPE());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Selecting a program has no effect: the current one stays 0 whatever the host asks for.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // The indexes just outside both ends, -1 and the program count itself, have to give an empty
    // name.
    EXPECT_EQ (processor.getProgramName (-1), juce::String());
    EXPECT_EQ (processor.getProgramName (processor.getNumPrograms()), juce::String());
}

TEST (ProcessorHostQueries, AcceptsMonoOrStereoOutputOnly)
{
    ZYOAudioProcessor processor;
    struct Case
    {
        juce::AudioChannelSet output;
        bool withInput;
        bool accepted;
    };
    // The output alone decides: stereo passes with and without an input bus, while disabled, 5.1
    // and three discrete channels are refused.
    for (const auto& c : { Case { juce::AudioChannelSet::stereo(), false, true },
                           Case { juce::AudioChannelSet::mono(), true, true },
                           Case { juce::AudioChannelSet::stereo(), true, true },
                           Case { juce::AudioChannelSet::disabled(), false, false },
                           Case { juce::AudioChannelSet::create5point1(), false, false },
                           Case { juce::AudioChannelSet::discreteChannels (3), false, false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        if (c.withInput)
            layout.inputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.output.getDescription();
    }

    // Unlike the disabled case above, this layout holds no output bus at all, so the check must
    // cope with an empty bus list.
    juce::AudioProcessor::BusesLayout noOutput;
    EXPECT_FALSE (processor.isBusesLayoutSupported (noOutput));
}

// ZYO has no inputs, and a host hands a bypassed instrument whatever its output memory held: the last
// block played, or after a new prepare anything at all.
TEST (ProcessorHostQueries, BypassedBlocksAreSilentAndAdvanceNothing)
{
    ZYOAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    auto midi = zyo::test::chordOfEight();
    processor.processBlock (buffer, midi);
    // The silence checked below would prove nothing if the chord had not sounded first.
    ASSERT_GT (buffer.getMagnitude (0, 64), 0.0f);

    auto* voice = processor.synth.getVoice (0);
    const auto envelopeBefore = voice->getVCA().getEnvelope().getOutput();

    for (const bool reprepared : { false, true })
    {
        SCOPED_TRACE (reprepared ? "after a new prepare, poisoned buffer" : "after a played block");
        if (reprepared)
        {
            processor.prepareToPlay (48000.0, 64);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    buffer.setSample (ch, i, i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0e-40f);
        }

        juce::MidiBuffer none;
        for (int b = 0; b < 4; ++b)
        {
            processor.processBlockBypassed (buffer, none);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << "channel " << ch << ", sample " << i;
        }
        // In the second pass prepareToPlay stands between the stored value and this point, so the
        // envelope is compared only after the first.
        if (! reprepared)
        {
            EXPECT_EQ (voice->getVCA().getEnvelope().getOutput(), envelopeBefore) << "the held note's envelope stood still";
        }
    }
}
