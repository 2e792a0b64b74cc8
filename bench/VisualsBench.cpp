#include <benchmark/benchmark.h>

#include "visuals/ChaosScenes.h"
#include "visuals/LissajousTrace.h"
#include "visuals/PerlinTexturePad.h"

#include <cmath>

namespace
{
using namespace zyo;

void fill (DisplayRing& ring)
{
    for (int i = 0; i < ring.size(); ++i)
        ring.push ({ std::sin (0.05f * i), std::cos (0.031f * i), std::sin (0.02f * i), 0.5f * std::cos (0.011f * i) });
}

// One chaos-graph frame of a scene at the default 1000 samples, into a 420 x 300 picture.
void BM_ChaosGraphFrame (benchmark::State& state)
{
    DisplayRing ring (1000);
    fill (ring);
    ChaosSceneStyle style;
    style.graphColour = juce::Colour (0xff40e0a0);
    style.graphBackground = juce::Colour (0xff102030);
    ChaosScenes scenes ("x");
    juce::Image picture (juce::Image::ARGB, 420, 300, true);
    for (auto _ : state)
    {
        picture.clear (picture.getBounds(), style.graphBackground);
        scenes.draw (picture, (int) state.range (0), &ring, style);
    }
}
BENCHMARK (BM_ChaosGraphFrame)->Arg (0)->Arg (4)->Arg (5)->Arg (6)->Unit (benchmark::kMillisecond);

void BM_LissajousTraceFrame (benchmark::State& state)
{
    DisplayRing ring (1000);
    fill (ring);
    LissajousStyle style;
    style.graphColour = juce::Colour (0xff40e0a0);
    juce::Image picture (juce::Image::ARGB, 300, 220, true);
    for (auto _ : state)
    {
        picture.clear (picture.getBounds(), juce::Colours::black);
        LissajousTrace::drawTrace (picture, &ring, style);
    }
}
BENCHMARK (BM_LissajousTraceFrame)->Unit (benchmark::kMillisecond);

// The noise-field texture at 1, 2 and 3 octaves (the panel refreshes it every 33 ms).
void BM_NoiseTexture (benchmark::State& state)
{
    PerlinTexturePad pad;
    float x = 0.0f;
    for (auto _ : state)
        pad.generateTexture (1.0f, (int) state.range (0), { x += 0.7f, 3.0f }, 5, 1.3f);
}
BENCHMARK (BM_NoiseTexture)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);

// What the pad costs per panel tick: a new texture, then one paint at 360 x 360 (upright for
// the software path, flipped for the OpenGL pad).
void BM_NoisePadFrame (benchmark::State& state)
{
    PerlinTexturePad pad;
    pad.flipVertically = state.range (0) != 0;
    pad.setSize (360, 360);
    juce::Image picture (juce::Image::ARGB, 360, 360, true);
    float x = 0.0f;
    for (auto _ : state)
    {
        pad.generateTexture (1.0f, 2, { x += 0.7f, 3.0f }, 5, 1.0f);
        juce::Graphics g (picture);
        pad.paintContent (g, 360, 360);
    }
}
BENCHMARK (BM_NoisePadFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace

