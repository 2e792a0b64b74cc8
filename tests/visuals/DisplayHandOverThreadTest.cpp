#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"
#include "visuals/ChaosScenes.h"
#include "visuals/CrtViewFrame.h"
#include "visuals/LissajousTrace.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kPictureWidth = 160, kPictureHeight = 120;

// What a view reads of a ring: the write position, then every value from the oldest on.
template <typename Value, typename Check>
void readLikeAView (const CircularBuffer<Value>& ring, Check&& check)
{
    const auto size = ring.size();
    const auto start = size > 0 ? ring.getWriteIndex() % size : 0;
    for (int i = 0; i < size; ++i)
        check (ring[(start + i) % size]);
}

bool finite (float v) { return std::isfinite (v); }
bool finite (const DisplaySample& s) { return std::isfinite (s[0]) && std::isfinite (s[1]) && std::isfinite (s[2]) && std::isfinite (s[3]); }
} // namespace

// One processor's display data under the three threads of the running program: the audio thread
// renders held notes and fills the display rings; the message thread reads the rings as the views
// do and hands each frame's style and frame record over; a render thread takes them and draws the
// scenes from the ring into its picture. Run under ThreadSanitizer, any unsynchronised access fails.
TEST (DisplayHandOver, AudioViewsAndARenderThreadShareTheDisplayData)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    processor.prepareToPlay (48000.0, 256);
    auto& shared = processor.sharedData;
    const auto* ring = displayRingOf (shared);
    ASSERT_GT (ring->size(), 0);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, frames { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        auto chord = chordOfEight();
        processor.processBlock (buffer, chord);
        juce::MidiBuffer none;
        while (! stop.load())
        {
            processor.processBlock (buffer, none);
            ++blocks;
        }
    });

    RenderHandOver<ChaosSceneStyle> sceneStyle;
    RenderHandOver<LissajousStyle> traceStyle;
    RenderHandOver<CrtViewFrame> frameRecord;
    std::atomic<bool> renderedFinitePictures { true };

    std::thread render ([&]
    {
        ChaosScenes scenes ("ZYO");
        juce::Image canvas (juce::Image::ARGB, kPictureWidth, kPictureHeight, true, juce::SoftwareImageType());
        for (int n = 0; ! stop.load(); ++n)
        {
            const auto style = sceneStyle.get();
            const auto trace = traceStyle.get();
            const auto frame = frameRecord.get();
            {
                juce::Graphics g (canvas);
                g.fillAll (style.graphBackground);
                LissajousTrace::drawFormula (g, trace);
            }
            scenes.draw (canvas, n % ChaosScenes::kNumModes, ring, style);
            LissajousTrace::drawTrace (canvas, ring, trace);
            if (! std::isfinite (frame.componentHeight))
                renderedFinitePictures = false;
            ++frames;
        }
    });

    // The message thread.
    ChaosScenes texts ("ZYO");
    bool readFiniteValues = true;
    const auto check = [&readFiniteValues] (const auto& value) { readFiniteValues = readFiniteValues && finite (value); };
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    for (int n = 0; (blocks.load() < 200 || frames.load() < 50) && juce::Time::getMillisecondCounter() < deadline; ++n)
    {
        ChaosSceneStyle style;
        style.graphColour = juce::Colour (0xff000000u | (juce::uint32) (n * 40503));
        style.arraySize = 256;
        style.oscilloscopePoints = 200;
        style.level = shared.chaosGraphLevel.load();
        texts.prepareText (style, kPictureWidth, kPictureHeight, n % ChaosScenes::kNumModes);
        sceneStyle.set (style);

        LissajousStyle trace;
        trace.arraySize = 256;
        trace.formula = LissajousTrace::renderFormula (kPictureWidth, kPictureHeight, style.graphColour);
        traceStyle.set (trace);

        CrtViewFrame frame;
        frame.componentHeight = (float) (n % 300);
        frameRecord.set (frame);

        readLikeAView (*ring, check);
        const auto voice = shared.monitoredVoice.load();
        for (int row = 0; row < DisplayData::kNumModulationOutputs; ++row)
            if (const auto* history = shared.getModulationHistory (row, voice))
                readLikeAView (*history, check);
    }

    stop = true;
    audio.join();
    render.join();

    EXPECT_GE (blocks.load(), 200);
    EXPECT_GE (frames.load(), 50);
    EXPECT_TRUE (readFiniteValues);
    EXPECT_TRUE (renderedFinitePictures.load());
    EXPECT_NE (ring->getWriteIndex(), 0) << "the notes filled the display ring";
}
