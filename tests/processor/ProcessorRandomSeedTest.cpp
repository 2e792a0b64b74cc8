#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

#include <vector>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;

// Renders a held chord with spiced LFOs routed nowhere but running, and returns every sample
// of the left channel.
std::vector<float> renderWithSeed (juce::int64 seed, int oscillatorType)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    selectSoundModules (processor, oscillatorType, 0);
    setParameter (processor, "LFO1_SPICES", 1.0f);
    processor.setRandomSeed (seed);
    processor.prepareToPlay (48000.0, kBlock);

    juce::AudioBuffer<float> buffer (2, kBlock);
    std::vector<float> rendered;
    auto midi = chordOfEight();
    for (int b = 0; b < 12; ++b)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        rendered.insert (rendered.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
    }
    return rendered;
}
} // namespace

// The noise oscillator, the VPS oscillator's random retrigger phases and the voice shuffle draw
// from the processor's random source: one seed, one render.
TEST (ProcessorRandomSeed, SameSeedRendersTheSameAudioAndAnotherSeedDoesNot)
{
    for (const int oscillatorType : { 2, 1 })
    {
        SCOPED_TRACE (oscillatorType == 2 ? "noise oscillator" : "VPS oscillator");
        const auto first = renderWithSeed (1234, oscillatorType);
        const auto again = renderWithSeed (1234, oscillatorType);
        const auto other = renderWithSeed (98765, oscillatorType);

        ASSERT_EQ (first.size(), again.size());
        EXPECT_TRUE (first == again);
        EXPECT_FALSE (first == other);
        EXPECT_GT (std::abs (*std::max_element (first.begin(), first.end())), 0.0f);
    }
}

TEST (ProcessorRandomSeed, EachProcessorStartsFromItsOwnSeed)
{
    ZYOAudioProcessor a, b;
    EXPECT_NE (a.getRandomSeed(), b.getRandomSeed());
    a.setRandomSeed (42);
    EXPECT_EQ (a.getRandomSeed(), 42);

    const RandomSource source (42);
    EXPECT_EQ (source.streamSeed (3), RandomSource (42).streamSeed (3));
    EXPECT_NE (source.streamSeed (3), source.streamSeed (4));
    EXPECT_NE (source.streamSeed (3), RandomSource (43).streamSeed (3));
}
