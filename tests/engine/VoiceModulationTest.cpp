/*
 * Checks how modulation from a matrix reaches the modules of a synth voice. A constant modulator
 * feeds one matrix row, connections scale it into target slots, and the voice's oscillators,
 * filters and amplifier read those slots while a held note is rendered. The fixture builds the
 * voice and its context; a test then connects a target, sets base values, starts a note, renders
 * blocks and reads the result back. Connections are made before the note starts, so every rendered
 * block is modulated.
 */
#include <gtest/gtest.h>

#include "common/DspMath.h"
#include "engine/SynthTestRig.h"
#include "modulation/ModulationTestRig.h"

using namespace zyo;

using zyo::test::ConstantModulator;
using zyo::test::SynthRig;

namespace
{
// Voice 0 of a rig bound to its own context with one constant modulator and the given target slots.
struct ModulatedVoiceRig
{
    // The slots, the modulator and the prepare call come first, and the voice is bound last, so
    // that its modules find their slots already in the matrix. Slot names get the suffix "@0" to
    // match voice 0.
    ModulatedVoiceRig (float modulatorValue, std::initializer_list<std::pair<const char*, juce::NormalisableRange<float>>> targets)
        : rig (48000.0, 256, 1)
    {
        for (const auto& [id, range] : targets)
            slots.push_back (context.getMatrix()->addTargetSlot (juce::String (id) + "@0", range, true, nullptr));

        auto source = std::make_unique<ConstantModulator> ("MLFO1@0", 1);
        source->values = { modulatorValue };
        modulator = source.get();
        context.registerModulator (std::move (source));
        context.prepareToPlay (256, 48000.0);

        voice().setModulationContext (&context);
    }

    // targetIndex counts in the order of the constructor's target list and must be below its
    // length. The modulator has one row, so row 0 is the source of each connection.
    void connect (int targetIndex, float amount) { context.getMatrix()->addConnection (modulator->matrixRows[0], slots[(size_t) targetIndex], amount); }
    zyo::ZYOVoice& voice() { return *rig.synth.getVoice (0); }

    SynthRig rig;
    VoiceModulationContext context { "voice_0", 0 };
    // Not owned: the pointer is taken before the unique_ptr moves into the context.
    ConstantModulator* modulator = nullptr;
    std::vector<int> slots;
};
} // namespace

TEST (VoiceModulation, OctaveRoundsTheModulatedSwitchHalvesToEvenAndClamps)
{
    struct Case { float setting, modulation, octave; };
    // Sum, then round, then clamp to -2..2: 2 + 1.4 = 3.4 gives 2, 0 + 1.4 gives 1. Halves go to
    // the even neighbour: 1.5 gives 2, 0.5 gives 0 and -1.5 gives -2.
    const Case cases[] = { { 2.0f, 1.4f, 2.0f },  { -2.0f, -0.5f, -2.0f }, { 0.0f, 1.4f, 1.0f },
                           { 1.0f, 0.5f, 2.0f },  { 0.0f, 0.5f, 0.0f },    { 0.0f, -1.5f, -2.0f } };

    for (const auto& c : cases)
    {
        ModulatedVoiceRig m (c.modulation, { { "VOICE_OCTAVE_SWITCH_", { -2.0f, 2.0f } } });
        m.connect (0, 1.0f);
        m.voice().parameterChanged ("VOICE_OCTAVE_SWITCH_", c.setting);
        m.rig.noteOn (69);
        for (int b = 0; b < 4; ++b)
            m.rig.render (256);
        EXPECT_EQ (m.voice().getOctave(), c.octave) << c.setting << " + " << c.modulation;
        EXPECT_NEAR (m.voice().getZYOsc().getFrequencyHz(), 440.0f * std::exp2 (c.octave), 0.05f);
    }
}

TEST (VoiceModulation, ModulatedAmplifierOffsetTakesTheModulatedPath)
{
    ModulatedVoiceRig m (1.0f, { { "VCA_AMOUNT", { 0.0f, 1.0f } } });
    m.connect (0, 0.5f);
    // With both base amounts at 0, the gain read below can come from the modulation alone.
    m.rig.setAmplifier ({ { "VCA_AMOUNT", 0.0f }, { "ADSR_AMOUNT", 0.0f } });
    m.rig.noteOn (69);
    for (int b = 0; b < 8; ++b)
        m.rig.render (256);
    // Offset 0 + 0.5 of the range, for a held note: -50 dB.
    EXPECT_NEAR (m.voice().getVCA().getGains()[255], zyo::decibelsToGain (-50.0f), 1.0e-6f);
}

TEST (VoiceModulation, ModulesResolveTheirSlotsByVoiceName)
{
    // Only slot 0 gets connected; the noise slot stays without a source.
    ModulatedVoiceRig m (1.0f, { { "LADDER_FREQ", { 40.0f, 16000.0f } }, { "NOISE_LEVEL_", { 0.0f, 1.0f } } });
    EXPECT_EQ (m.voice().getLadder().name, "voice_0");
    EXPECT_EQ (m.voice().getNoiseOsc().context, &m.context);
    EXPECT_EQ (m.voice().getVCA().context, &m.context);

    // The whole range down: the Ladder's cutoff lands on its 40 Hz floor.
    m.connect (0, -1.0f);
    m.rig.noteOn (60);
    for (int b = 0; b < 4; ++b)
        m.rig.render (256);
    // The range spans 15960 Hz, so taking all of it from any cutoff up to 16000 Hz ends at or
    // below 40 Hz.
    EXPECT_FLOAT_EQ (m.voice().getLadder().getLastAppliedCutoff(), 40.0f);

    zyo::ZYOVoice unbound (3, nullptr, nullptr);
    EXPECT_EQ (unbound.getLadder().context, nullptr);
}

TEST (VoiceModulation, EveryOscillatorAndFilterIsBoundToTheVoiceContext)
{
    const juce::NormalisableRange<float> unit { 0.0f, 1.0f };
    // The later checks use this order: slots 0, 1 and 2 are compared by index and connect (4)
    // means the Polyvoks resonance.
    ModulatedVoiceRig m (0.5f, { { "VPS_D_VALUE_", unit }, { "LISSAJOU_PHASE_", unit }, { "WESTCOAST_CONTROL", unit },
                                 { "XPANDER_RES", unit }, { "POLYVOKS_RES", unit } });
    auto& voice = m.voice();
    // The Lissajous oscillator sits inside the VPS oscillator but is a module with its own binding
    // and slot.
    auto& lissajous = voice.getVPSOsc().getLissajous();

    const ModulatableModule* modules[] = { &voice.getVPSOsc(), &lissajous, &voice.getXpander(),
                                                &voice.getWestCoast(), &voice.getPolyvoks() };
    for (const auto* module : modules)
    {
        EXPECT_EQ (module->context, &m.context);
        EXPECT_EQ (module->name, "voice_0");
    }

    EXPECT_EQ (voice.getVPSOsc().getDestination (zyo::VPSOsc::dValue), m.slots[0]);
    EXPECT_EQ (voice.getVPSOsc().getDestination (zyo::VPSOsc::freq), -1) << "no slot for it in this matrix";
    EXPECT_EQ (lissajous.getDestination (zyo::LissajouOsc::phase), m.slots[1]);
    EXPECT_EQ (voice.getWestCoast().getDestination (zyo::WestCoastFilter::control), m.slots[2]);

    // The Polyvoks resonance follows its modulation into the per-sample control array.
    voice.parameterChanged ("FILTER_TYPE", 3.0f);
    voice.getPolyvoks().parameterChanged ("POLYVOKS_RES", 0.1f);
    // The constant 0.5 at amount 1 adds 0.5 of the unit range to the base of 0.1, giving 0.6.
    m.connect (4, 1.0f);
    m.rig.noteOn (60);
    for (int b = 0; b < 4; ++b)
        m.rig.render (256);
    ASSERT_EQ (voice.getFilterType(), 3);
    const auto& params = voice.getPolyvoks().getParams();
    // Must stop the test here, as element 0 of an empty array may not be read.
    ASSERT_FALSE (params.resonance.empty());
    EXPECT_NEAR (params.resonance[0], 0.6f, 0.02f) << "0.1 plus half the range";
}
