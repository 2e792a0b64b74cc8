/*
 * Checks that modules find their modulation destinations and that modulation reaches the sound. A
 * module is bound to one voice's context, after which its destination indices must equal the slots
 * that the voice's matrix reports for the same IDs. The second test goes the whole way: a
 * modulator value passes through a matrix connection to the filter's control and opens a gate that
 * is otherwise shut. Slot names carry the voice number after an @, so the literals in the tests
 * must agree with the voice constants.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "engine/filters/WestCoastFilter.h"
#include "engine/oscillators/VPSOsc.h"
#include "modulation/ModulationTestRig.h"

using namespace zyo;

namespace ids = zyo::ids;

namespace
{
template <typename Module>
void bind (Module& module, ModulationContext* context, int voice)
{
    // Context and name come first because updateModulationIndices takes no arguments: it can learn
    // the voice only from what the module already holds.
    module.context = context;
    module.name = "voice_" + juce::String (voice);
    module.updateModulationIndices();
}
} // namespace

TEST (SoundModuleModulation, DestinationsResolveToTheVoiceSlots)
{
    zyo::test::ModulationRig rig;
    constexpr int voice = 7;
    auto* context = rig.system.getVoiceContext (voice);

    zyo::VPSOsc osc;
    zyo::WestCoastFilter filter;
    bind (osc, context, voice);
    bind (osc.getLissajous(), context, voice);
    bind (filter, context, voice);

    // Builds the full slot name, for example the ID followed by @7. The suffix repeats the voice
    // constant above, so change both together.
    auto slot = [&] (const char* id) { return rig.matrix (voice).getSlotIndex (juce::String (id) + "@7"); };
    const std::pair<int, const char*> vps[] = { { zyo::VPSOsc::freq, ids::VPS_FREQ },       { zyo::VPSOsc::spread, ids::VPS_SPREAD_ },
                                                { zyo::VPSOsc::mix, ids::VPS_MIX_ },         { zyo::VPSOsc::size, ids::VPS_SIZE_ },
                                                { zyo::VPSOsc::dValue, ids::VPS_D_VALUE_ },  { zyo::VPSOsc::vValue, ids::VPS_V_VALUE_ },
                                                { zyo::VPSOsc::modD, ids::VPS_MOD_D_ },      { zyo::VPSOsc::modV, ids::VPS_MOD_V_ },
                                                { zyo::VPSOsc::subMode, ids::VPS_SUB_MODE_ } };
    for (const auto& [parameter, id] : vps)
    {
        // Equality alone would also hold if both lookups failed with the same negative index, so
        // the destination must first be a real slot.
        EXPECT_GE (osc.getDestination (parameter), 0) << id;
        EXPECT_EQ (osc.getDestination (parameter), slot (id)) << id;
    }
    const std::pair<int, const char*> lissajous[] = { { zyo::LissajouOsc::freq, ids::LISSAJOU_FREQ_ },
                                                      { zyo::LissajouOsc::ratio, ids::LISSAJOU_RATIO_ },
                                                      { zyo::LissajouOsc::phase, ids::LISSAJOU_PHASE_ },
                                                      { zyo::LissajouOsc::keyTrack, ids::LISSAJOU_KEYTRACK_ } };
    for (const auto& [parameter, id] : lissajous)
        EXPECT_EQ (osc.getLissajous().getDestination (parameter), slot (id)) << id;
    const std::pair<int, const char*> westCoast[] = { { zyo::WestCoastFilter::drive, ids::WESTCOAST_DRIVE },
                                                      { zyo::WestCoastFilter::symmetry, ids::WESTCOAST_SYMMETRY },
                                                      { zyo::WestCoastFilter::control, ids::WESTCOAST_CONTROL },
                                                      { zyo::WestCoastFilter::vactrolProfile, ids::WESTCOAST_VACTROL_PROFILE },
                                                      { zyo::WestCoastFilter::span, ids::WESTCOAST_SPAN } };
    for (const auto& [parameter, id] : westCoast)
    {
        EXPECT_GE (filter.getDestination (parameter), 0) << id;
        EXPECT_EQ (filter.getDestination (parameter), slot (id)) << id;
    }
}

TEST (SoundModuleModulation, ModulatedControlOpensTheGate)
{
    zyo::test::ModulationRig rig;
    constexpr int voice = 2;
    constexpr int blockSize = 256;
    auto* context = rig.system.getVoiceContext (voice);
    context->prepareToPlay (blockSize, 48000.0);

    // Runs 100 blocks through a new filter and returns the peak of the later ones. Strike, control
    // and mode are all 0 and no note is sent, so only the connection can open the gate.
    auto render = [&] (bool connected) {
        zyo::WestCoastFilter filter;
        bind (filter, context, voice);
        filter.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        const juce::String strikeId (ids::WESTCOAST_KEYBOARD_STRIKE), controlId (ids::WESTCOAST_CONTROL), modeId (ids::WESTCOAST_LPG_MODE);
        filter.parameterChanged (strikeId, 0.0f);
        filter.parameterChanged (controlId, 0.0f);
        filter.parameterChanged (modeId, 0.0f);

        auto& matrix = rig.matrix (voice);
        // Both runs share the rig, so connections from an earlier run have to go before this one
        // starts.
        matrix.clearAllConnections();
        if (connected)
            matrix.addConnection (matrix.getSlotIndex ("MLFO1@2#0"), matrix.getSlotIndex ("WESTCOAST_CONTROL@2"), 1.0f);
        // The source is held at full value in both runs, so the connection is the only difference
        // between them.
        rig.modulator (voice, 1).values[0] = 1.0f;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        double peak = 0.0;
        for (int b = 0; b < 100; ++b)
        {
            // The order follows the signal: connection edits take effect, then the modulators run,
            // then the filter processes the block.
            matrix.applyPendingChanges();
            context->processModulators (blockSize, 48000.0);
            buffer.clear();
            // The phase uses the running sample index, so the sine continues across blocks without
            // a jump. At 0.05 radians per sample it is about 382 Hz.
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (0, i, 0.2f * (float) std::sin (0.05 * (b * blockSize + i)));
            filter.process (juce::dsp::ProcessContextReplacing<float> (block));
            // Blocks 0 to 50, about 0.27 s, are ignored so that start-up transients do not count
            // towards the peak.
            if (b > 50)
                peak = std::max (peak, (double) buffer.getMagnitude (0, 0, blockSize));
        }
        return peak;
    };

    // The closed gate must give exact zero, not just a low level. The open one must pass more than
    // a quarter of the 0.2 input amplitude.
    EXPECT_EQ (render (false), 0.0);
    EXPECT_GT (render (true), 0.05);
}
