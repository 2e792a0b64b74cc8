#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"
#include "services/ZYOSingleton.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;

// Building the process-wide singleton reads and writes files, so the audio thread never does it:
// the processor makes sure the singleton exists before audio is prepared, and the engine only reads
// it. Should it be gone while blocks render, the engine plays on with the default settings.
TEST (ProcessorSingleton, ExistsOnceAudioIsPreparedAndTheAudioThreadNeverBuildsIt)
{
    ZYOAudioProcessor processor;

    delete ZYOSingleton::getInstanceWithoutCreating();
    processor.prepareToPlay (48000.0, 256);
    EXPECT_NE (ZYOSingleton::getInstanceWithoutCreating(), nullptr);

    delete ZYOSingleton::getInstanceWithoutCreating();
    bool finite = true;
    std::thread audio ([&processor, &finite]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer expression;
        expression.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 3);
        expression.addEvent (juce::MidiMessage::controllerEvent (1, 74, 90), 40);
        auto chord = chordOfEight();
        processor.processBlock (buffer, chord);
        for (int block = 0; block < 40; ++block)
        {
            processor.processBlock (buffer, expression);
            finite = finite && isFinite (buffer);
        }
    });
    audio.join();

    EXPECT_EQ (ZYOSingleton::getInstanceWithoutCreating(), nullptr) << "the audio thread built the singleton";
    EXPECT_TRUE (finite);
}
