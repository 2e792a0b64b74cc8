/*
 * Checks how modulation sources reach the sound parameters of an eight-voice processor. Slots and
 * connections sit in one matrix per voice, while edits go through the processor's modulation
 * system, which takes source names written for voice 0 and applies the connection to all eight
 * voices. The tests read the routing back voice by voice, compare audio rendered with and without
 * a connection, and carry connections through a saved state. Where a test needs a known start it
 * calls startFromLayoutDefaults first, because a new processor already holds the connections of
 * its default preset.
 */
#include <gtest/gtest.h>

#include "modulation/DualSlopeModulator.h"
#include "modulation/LFOModulator.h"
#include "modulation/TempoSyncManager.h"
#include "modulation/editing/ModulationSystem.h"
#include "processor/LockableRangeAudioParameter.h"
#include "processor/ProcessorTestRig.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
// The reference points into the processor and is valid only while that lives. The index has to
// name an existing context, 0 to 7, as the pointer is used directly.
ModulationMatrix& matrixOf (ZYOAudioProcessor& processor, int voice)
{
    return *processor.modulationSystem->getVoiceContext (voice)->getMatrix();
}

// One second of a held note at 48 kHz through the whole processor.
juce::AudioBuffer<float> renderHeldNote (ZYOAudioProcessor& processor)
{
    processor.prepareToPlay (48000.0, 480);
    juce::AudioBuffer<float> out (2, 48000);
    juce::AudioBuffer<float> block (2, 480);
    // 100 blocks of 480 samples fill the 48000 samples of out exactly, so these numbers can only
    // change together.
    for (int b = 0; b < 100; ++b)
    {
        // A new, empty buffer per block keeps the note-on in block 0 alone. No note-off follows,
        // so the note is held to the end.
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, b * 480, block, ch, 0, 480);
    }
    return out;
}

// Looks at the left channel only and over the length of a, so b must be at least as long. A
// constant offset of 0.01 between the two gives 0.01.
float differenceRms (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int i = 0; i < a.getNumSamples(); ++i)
    {
        const double d = a.getSample (0, i) - b.getSample (0, i);
        sum += d * d;
    }
    return (float) std::sqrt (sum / a.getNumSamples());
}
} // namespace

TEST (ProcessorModulation, EveryVoiceHasItsSlotsAndItsFiveSources)
{
    ZYOAudioProcessor processor;
    ASSERT_EQ (processor.modulationSystem->getNumVoiceContexts(), 8);
    for (int v = 0; v < 8; ++v)
    {
        auto& matrix = matrixOf (processor, v);
        const auto n = juce::String (v);
        // Slots are tied to fixed indices, so a reordered layout fails even if the total stays
        // 130. The names carry the voice number: slot 111 of voice 3 reads MPE@3#0.
        EXPECT_EQ (matrix.getNumSlots(), 130) << v;
        EXPECT_EQ (matrix.getSlotName (111), "MPE@" + n + "#0");
        EXPECT_EQ (matrix.getSlotName (63), "LFO1_RATE@" + n);
        EXPECT_EQ (matrix.getSlotName (129), "DSLOPE1@" + n + "#3");

        auto* voice = processor.synth.getVoice (v);
        EXPECT_NE (voice->mpeModulator, nullptr);
        EXPECT_NE (voice->perlim, nullptr);
        EXPECT_EQ (voice->lfo1->getName(), "MLFO1@" + n);
        EXPECT_EQ (voice->lfo2->getName(), "MLFO2@" + n);
        EXPECT_EQ (voice->dualSlope->getName(), "DSLOPE1@" + n);
    }
    EXPECT_EQ (processor.modulationSystem->registry.size(), 19u);
}

TEST (ProcessorModulation, TheDefaultPresetRoutesEveryVoice)
{
    ZYOAudioProcessor processor;
    for (int v = 0; v < 8; ++v)
    {
        const auto connections = matrixOf (processor, v).getConnectionsSnapshot();
        // Must end the test on a mismatch, since front() on an empty list is undefined.
        ASSERT_EQ (connections.size(), 8u) << v;
        EXPECT_EQ (matrixOf (processor, v).getSlotName (connections.front().sourceIndex), "MPE@" + juce::String (v) + "#6");
    }
}

TEST (ProcessorModulation, EachSourceKindAudiblyMovesASoundParameter)
{
    struct Case
    {
        const char* source;
        const char* target;
    };
    const std::vector<Case> cases {
        { "MPE@0#0", "LADDER_FREQ" },   // the note envelope
        { "MLFO1@0#0", "LADDER_FREQ" },
        { "MLFO2@0#0", "LADDER_FREQ" },
        { "PIM2@0#0", "LADDER_FREQ" },
        { "DSLOPE1@0#0", "LADDER_FREQ" },
    };

    for (const auto& c : cases)
    {
        ZYOAudioProcessor plain;
        startFromLayoutDefaults (plain);
        configureEightVoiceEnvelopePatch (plain);
        setParameter (plain, "LADDER_FREQ", 400.0f);
        const auto reference = renderHeldNote (plain);

        ZYOAudioProcessor routed;
        startFromLayoutDefaults (routed);
        configureEightVoiceEnvelopePatch (routed);
        setParameter (routed, "LADDER_FREQ", 400.0f);
        routed.modulationSystem->setConnectionAmount (c.target, c.source, 0.8f);
        // The edit named voice 0's source; reading voice 3 shows that it reached the other voices.
        // It also separates a connection that was never made from one that is made but inaudible.
        ASSERT_NE (routed.modulationSystem->getConnectionAmount (c.target, c.source, 3), 0.0f) << c.source;
        const auto modulated = renderHeldNote (routed);

        // An infinite sample would make the difference infinite and pass the comparison below, so
        // finite output is required first.
        ASSERT_TRUE (isFinite (modulated));
        EXPECT_GT (differenceRms (reference, modulated), 1.0e-3f) << c.source;
    }
}

TEST (ProcessorModulation, TempoSyncedSourcesFollowTheTracker)
{
    ZYOAudioProcessor processor;
    for (int v = 0; v < 8; ++v)
    {
        auto* voice = processor.synth.getVoice (v);
        EXPECT_TRUE (processor.tempoSyncManager->hasListener (voice->lfo1));
        EXPECT_TRUE (processor.tempoSyncManager->hasListener (voice->lfo2));
        EXPECT_TRUE (processor.tempoSyncManager->hasListener (voice->dualSlope));
    }
}

TEST (ProcessorModulation, RoutingRoundTripsThroughTheState)
{
    juce::MemoryBlock block;
    {
        ZYOAudioProcessor source;
        startFromLayoutDefaults (source);
        source.modulationSystem->setConnectionAmount ("LADDER_FREQ", "MLFO1@0#1", 0.25f);
        source.modulationSystem->setConnectionAmount ("VCA_AMOUNT", "PIM2@0#2", -0.5f);
        source.getStateInformation (block);
    }

    // This processor starts with the eight connections of the default preset. Finding exactly two
    // afterwards shows that a restore replaces the routing instead of adding to it.
    ZYOAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    for (int v = 0; v < 8; ++v)
    {
        EXPECT_EQ (matrixOf (restored, v).getConnectionsSnapshot().size(), 2u) << v;
        EXPECT_FLOAT_EQ (restored.modulationSystem->getConnectionAmount ("LADDER_FREQ", "MLFO1@0#1", v), 0.25f);
        EXPECT_FLOAT_EQ (restored.modulationSystem->getConnectionAmount ("VCA_AMOUNT", "PIM2@0#2", v), -0.5f);
    }
}

TEST (ProcessorModulation, ConnectionsOfLockedParametersSurviveAStateLoad)
{
    ZYOAudioProcessor processor;
    startFromLayoutDefaults (processor);
    juce::MemoryBlock withoutRouting;
    processor.getStateInformation (withoutRouting);

    processor.modulationSystem->setConnectionAmount ("LADDER_RES", "MLFO2@0#0", 0.4f);
    processor.modulationSystem->setConnectionAmount ("LADDER_DRIVE", "MLFO2@0#0", 0.3f);
    // The lock sits on the target parameter, and its connections follow it. LADDER_DRIVE stays
    // unlocked as the counterpart whose connection the load must remove.
    dynamic_cast<LockableRangeAudioParameter*> (processor.parameters.getParameter ("LADDER_RES"))->setLocked (true);

    processor.setStateInformation (withoutRouting.getData(), (int) withoutRouting.getSize());

    // Run a block so the audio side takes up the queued edits too.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int v = 0; v < 8; ++v)
    {
        EXPECT_FLOAT_EQ (processor.modulationSystem->getConnectionAmount ("LADDER_RES", "MLFO2@0#0", v), 0.4f) << v;
        EXPECT_EQ (processor.modulationSystem->getConnectionAmount ("LADDER_DRIVE", "MLFO2@0#0", v), 0.0f) << v;
    }
}
