#include <gtest/gtest.h>

#include "processor/ZYOAudioProcessor.h"

using namespace zyo;

TEST (ProcessorShell, DeclaresStereoOutputAndRendersSilence)
{
    ZYOAudioProcessor processor;
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // The amplifier's offset defaults to fully open (a drone); closed, no note means no sound.
    auto* offset = processor.parameters.getParameter ("VCA_AMOUNT");
    offset->setValueNotifyingHost (offset->convertTo0to1 (0.0f));
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.setSample (0, 3, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}
