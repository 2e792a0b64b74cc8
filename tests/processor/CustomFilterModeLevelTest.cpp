#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"
#include "services/ZYOPaths.h"
#include "support/TestFiles.h"

#include <cmath>
#include <limits>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;
constexpr int kBlocks = 40;

// Peak of both channels over an eight-note chord through the Xpander filter on the given mode,
// from a processor whose singleton reads the filter banks now in place; infinite when a sample is
// not finite.
float chordPeak (int mode)
{
    float peak = 0.0f;
    {
        ZYOAudioProcessor processor;
        startFromLayoutDefaults (processor);
        configureEightVoiceEnvelopePatch (processor);
        selectSoundModules (processor, 0, 1);
        setParameter (processor, "XPANDER_MODE", (float) mode);
        // The same voice order and oscillator phases for every mode.
        processor.setRandomSeed (1234);
        processor.prepareToPlay (48000.0, kBlock);

        juce::AudioBuffer<float> buffer (2, kBlock);
        const auto chord = chordOfEight();
        const juce::MidiBuffer none;
        for (int b = 0; b < kBlocks; ++b)
        {
            auto midi = b == 0 ? chord : none;
            processor.processBlock (buffer, midi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < kBlock; ++i)
                {
                    const auto sample = buffer.getSample (c, i);
                    peak = std::isfinite (sample) ? std::max (peak, std::abs (sample)) : std::numeric_limits<float>::infinity();
                }
        }
        processor.releaseResources();
    }

    // The next processor builds the singleton again, from the banks then in place.
    delete ZYOSingleton::getInstanceWithoutCreating();
    return peak;
}
} // namespace

// A saved project that selects a custom mode plays it as soon as it loads: whatever numbers a bank
// holds, the chord through that mode stays within the peaks the built-in modes give. Refused modes
// leave the choice on the last built-in one.
TEST (CustomFilterModeLevel, ChordThroughACustomModeStaysWithinTheBuiltInModesPeaks)
{
    float lowest = std::numeric_limits<float>::max(), highest = 0.0f;
    for (int mode = 0; mode < XpanderFilterMode::kNumBuiltInModes; ++mode)
    {
        const auto peak = chordPeak (mode);
        lowest = std::min (lowest, peak);
        highest = std::max (highest, peak);
    }
    ASSERT_GT (lowest, 0.01f) << "every built-in mode sounds";
    ASSERT_TRUE (std::isfinite (highest));

    struct Case
    {
        const char* label;
        const char* numbers;
        bool loads;
    };

    const Case cases[] = {
        { "huge coefficients, gain and trim", R"("coeffs": [1e9, -1e9, 1e9, -1e9, 1e9], "makeupGain": 1e9, "kTrim": 50)", false },
        { "huge coefficient", R"("coeffs": [0, 0, 0, 0, 1e4])", false },
        { "huge negative coefficient", R"("coeffs": [0, -1e6, 0, 0, 1])", false },
        { "huge gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": 1e4)", false },
        { "huge trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 1e20)", false },
        { "tiny gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": 1e-20)", false },
        { "tiny coefficients", R"("coeffs": [0, 0, 0, 0, 1e-20])", false },
        { "tiny trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 1e-20)", false },
        { "negative gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": -1e9)", true },
        { "negative trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": -1e20)", true },
        { "negative coefficients", R"("coeffs": [0, 1, -2, 1, -1])", true },
        // As loud and with as little feedback as the built-in modes go.
        { "loudest low pass", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": 1.15, "kTrim": 0.6)", true },
        { "loudest allpass", R"("coeffs": [1, 0, -6, 12, -8], "makeupGain": 1.15, "kTrim": 0.6, "bypassFirstStage": true)", true },
    };

    const auto bankFile = ZYOPaths::filterBanksFolder().getChildFile ("custom.json");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        writeFile (bankFile, R"({ "bankName": "Custom", "modes": [ { "name": "Custom", )" + juce::String (c.numbers) + " } ] }");

        EXPECT_EQ (ZYOSingleton::getInstance()->filterModes->size(), XpanderFilterMode::kNumBuiltInModes + (c.loads ? 1 : 0));
        const auto peak = chordPeak (XpanderFilterMode::kNumBuiltInModes);
        EXPECT_GE (peak, lowest);
        EXPECT_LE (peak, highest);
    }
}
