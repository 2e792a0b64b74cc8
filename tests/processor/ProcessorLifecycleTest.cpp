#include <gtest/gtest.h>

#include "processor/ZYOAudioProcessor.h"
#include "services/ThreadSafeLogger.h"

#include <filesystem>

using namespace zyo;

namespace
{
int threadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++count;
    return count;
}
} // namespace

TEST (ProcessorLifecycle, InstancesComeAndGoWithoutLeavingThreads)
{
    { ZYOAudioProcessor warmUp; } // the process-wide singleton stays
    const int baseline = threadCount();

    for (int i = 0; i < 50; ++i)
    {
        ZYOAudioProcessor processor;
        ASSERT_NE (processor.logger, nullptr);
        EXPECT_TRUE (processor.logger->isThreadRunning());
    }
    EXPECT_EQ (threadCount(), baseline);

    {
        std::vector<std::unique_ptr<ZYOAudioProcessor>> together;
        for (int i = 0; i < 8; ++i)
            together.push_back (std::make_unique<ZYOAudioProcessor>());
        EXPECT_EQ (threadCount(), baseline + 8);
    }
    EXPECT_EQ (threadCount(), baseline);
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
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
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

    juce::AudioProcessor::BusesLayout noOutput;
    EXPECT_FALSE (processor.isBusesLayoutSupported (noOutput));
}

TEST (ProcessorHostQueries, BypassedBlocksComeBackUntouched)
{
    ZYOAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear(); // a new buffer's memory is not initialised
    for (int i = 0; i < 64; ++i)
        buffer.setSample (i % 2, i, (float) i);
    juce::AudioBuffer<float> copy (buffer);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), copy.getSample (ch, i));
}
