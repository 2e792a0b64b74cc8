/*
 * Checks that voice modulation reaches the Xpander and Polyvoks filters sample by sample.
 * FakeVoiceModulation owns a modulation context and the source buffers; route adds a target to the
 * context, and bind then hands that context to a filter, so the routes come before bind. Rendering
 * one block makes the filter combine its own settings with the sources, and the tests read the
 * result from the per-sample arrays behind getParams.
 */
#include <gtest/gtest.h>

#include "engine/filters/PolyvoksFilter.h"
#include "engine/filters/XpanderFilter.h"
#include "engine/filters/FilterTestSignals.h"
#include "engine/EngineTestHelpers.h"
#include "modulation/ModulationContext.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Also the length of the source buffers, so a test renders a single block and reads indices 0 to
// 127.
constexpr int kBlock = 128;

// A voice context whose targets read hand-written per-sample source buffers.
struct FakeVoiceModulation
{
    FakeVoiceModulation() : context ("voice_3") {}

    // Adds a target for parameterID in voice 3 fed by values (x amount).
    void route (const juce::String& parameterID, juce::NormalisableRange<float> range, std::vector<float> values)
    {
        const auto slot = context.matrix->addTargetSlot (parameterID + "@3", range, true, nullptr);
        // The target keeps a raw pointer to the vector. Holding the vector through a unique_ptr
        // leaves its address unchanged when a later route makes sources grow.
        sources.push_back (std::make_unique<std::vector<float>> (std::move (values)));
        context.matrix->getTargetObject (slot)->inputs.push_back ({ sources.back().get(), 1.0f, (int) sources.size() - 1 });
    }

    template <typename Filter>
    void bind (Filter& filter)
    {
        // The filter gets the address of this context, so this object has to stay in place while
        // the filter renders.
        filter.context = &context;
        filter.name = "voice_3";
        filter.updateModulationIndices();
    }

    ModulationContext context;
    std::vector<std::unique_ptr<std::vector<float>>> sources;
};

// Dividing by kBlock - 1 puts the last sample on the end value: ramp (0, 2) gives 80/127 at sample
// 40 and 2 at sample 127.
std::vector<float> ramp (float from, float to)
{
    std::vector<float> values (kBlock);
    for (int i = 0; i < kBlock; ++i)
        values[(size_t) i] = from + (to - from) * (float) i / (float) (kBlock - 1);
    return values;
}
} // namespace

TEST (FilterModulation, XpanderReadsEachSamplesModulatedControls)
{
    const auto modes = XpanderFilterMode::createBuiltInModes();
    XpanderFilter filter (&modes);
    filter.prepare (makeSpec (48000.0, kBlock));

    FakeVoiceModulation modulation;
    // The source adds to a starting resonance of 0.1, the sum is held to 0..1 and then scaled by
    // 4. Sample 30 gives 0.1 - 0.5 + 0.354 = -0.046, so 0; sample 60 gives 0.309, so 1.235; sample
    // 127 gives 1.1, so 4.
    modulation.route ("XPANDER_RES", { 0.0f, 1.0f }, ramp (-0.5f, 1.0f));
    modulation.route ("XPANDER_FREQ_L_OFFSET", { -5.0f, 5.0f }, std::vector<float> (kBlock, 0.1f));   // +1 octave
    modulation.route ("XPANDER_DRIVE", { 1.0f, 10.0f }, std::vector<float> (kBlock, 1.0f));
    modulation.bind (filter);

    renderThrough (filter, 48000.0, 100.0, 0.1f, kBlock, 1);
    const auto& params = filter.getParams();

    struct Row { int sample; float expectedResonance; };
    for (const auto& row : { Row { 0, 0.0f }, Row { 30, 0.0f }, Row { 60, 4.0f * (0.1f - 0.5f + 1.5f * 60.0f / 127.0f) }, Row { 127, 4.0f } })
    {
        EXPECT_NEAR (params.resonanceL[(size_t) row.sample], row.expectedResonance, 1.0e-4f) << row.sample;
        EXPECT_NEAR (params.resonanceR[(size_t) row.sample], row.expectedResonance, 1.0e-4f) << row.sample;
    }

    // A source of 0.1 over the ten octaves of -5..5 is one octave, 1000 to 2000 Hz. The right side
    // has no route and must stay at 1000 Hz.
    EXPECT_NEAR (params.cutoffL[5], 2000.0f, 0.1f);
    EXPECT_NEAR (params.cutoffR[5], 1000.0f, 0.1f);
    EXPECT_NEAR (params.drive[5], 10.0f, 1.0e-4f);
}

TEST (FilterModulation, XpanderKeyTrackModulationFollowsTheKeyboard)
{
    const auto modes = XpanderFilterMode::createBuiltInModes();
    XpanderFilter filter (&modes);
    filter.prepare (makeSpec (48000.0, kBlock));
    // One octave above note 60, where the Xpander's tracking is centred, so tracking 1 doubles
    // 1000 Hz.
    filter.setNotePitch (72.0f);

    FakeVoiceModulation modulation;
    modulation.route ("XPANDER_KEYTRACK", { 0.0f, 2.0f }, std::vector<float> (kBlock, 0.5f));   // tracking 1
    modulation.bind (filter);

    renderThrough (filter, 48000.0, 100.0, 0.1f, kBlock, 1);
    EXPECT_NEAR (filter.getParams().cutoffL[3], 2000.0f, 0.1f);
}

TEST (FilterModulation, PolyvoksReadsModulatedControlsAndKeyTrack)
{
    PolyvoksFilter filter;
    filter.prepare (makeSpec (44100.0, kBlock));
    filter.setNotePitch (81.0f);

    FakeVoiceModulation modulation;
    modulation.route ("POLYVOKS_CHAOS", { 0.0f, 1.0f }, ramp (0.0f, 2.0f));
    modulation.route ("POLYVOKS_DRIVE", { 0.0f, 10.0f }, std::vector<float> (kBlock, 0.2f));
    modulation.route ("POLYVOKS_KEYTRACK", { 0.0f, 2.0f }, std::vector<float> (kBlock, 0.5f));
    modulation.bind (filter);

    renderThrough (filter, 44100.0, 100.0, 0.1f, kBlock, 1);
    const auto& params = filter.getParams();
    EXPECT_NEAR (params.chaos[0], 0.0f, 1.0e-5f);
    EXPECT_NEAR (params.chaos[40], 80.0f / 127.0f, 1.0e-4f);
    // The ramp is at 200/127 = 1.57 here, and chaos is held to 1.
    EXPECT_NEAR (params.chaos[100], 1.0f, 1.0e-5f);
    // A source of 0.2 over the range 0..10 adds 2 to the starting drive of 1.
    EXPECT_NEAR (params.drive[7], 3.0f, 1.0e-4f);
    EXPECT_NEAR (params.cutoff[7], 2000.0f, 0.1f);
}
