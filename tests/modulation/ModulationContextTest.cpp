/*
 * Checks how a modulation context registers sources, routes their values to target slots and links
 * to its parent. Registering a modulator gives it matrix rows and, if it can be modulated itself,
 * resolves its own destinations. Processing a block then applies pending edits, sorts modulators
 * into block-rate and per-sample lists and fills the values that modules read by slot and sample.
 * The later tests cover dirty flags, the triggerable list and the links between synth and voice
 * contexts, which either side may break first.
 */
#include <gtest/gtest.h>

#include "ModulationTestRig.h"
#include "services/ThreadSafeLogger.h"

using namespace zyo;

using zyo::test::ConstantModulator;
using zyo::test::ModulatableConstantModulator;

namespace
{
// A voice context with two target slots and modulators registered after them.
struct ContextRig
{
    // The targets take slots 0 and 1, so the rows of the first modulator begin at 2. They must
    // exist before registration, because a modulatable modulator looks up its destinations at that
    // moment.
    ContextRig()
    {
        rate = context.getMatrix()->addTargetSlot ("LFO1_RATE@2", juce::NormalisableRange<float> (0.0f, 10.0f), true, nullptr);
        level = context.getMatrix()->addTargetSlot ("VCA_AMOUNT@2", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);
    }

    // The reference is taken before the pointer is moved away. The context owns the modulator from
    // then on, so the reference is good for as long as the rig lives.
    template <typename Modulator>
    Modulator& add (const juce::String& name, int outputs)
    {
        auto modulator = std::make_unique<Modulator> (name, outputs);
        auto& ref = *modulator;
        context.registerModulator (std::move (modulator));
        return ref;
    }

    VoiceModulationContext context { "voice_2", 2 };
    int rate = -1, level = -1;
};

// The slot starts at -2, which differs from the -1 of a failed lookup, so a test can tell that the
// lookup ran.
class CountingModule : public ModulatableModule
{
public:
    void updateModulationIndices() override { findDestinationIndex ("VCA_AMOUNT", amountSlot); }
    int amountSlot = -2;
};
} // namespace

// Rows are handed out in registration order, one per output: the first modulator has 2 and 3, the
// second 4 to 10. The slot name is the modulator name plus # and the output number, so "MPE@2#6"
// is 4 + 6 = 10.
TEST (ModulationContext, RegisteringAModulatorGivesEachOutputANamedSlot)
{
    ContextRig rig;
    auto& lfo = rig.add<ConstantModulator> ("MLFO1@2", 2);
    auto& mpe = rig.add<ConstantModulator> ("MPE@2", 7);

    EXPECT_EQ (lfo.voiceIndex, 2);
    EXPECT_EQ (lfo.getContext(), &rig.context);
    EXPECT_EQ (lfo.matrixRows, (std::vector<int> { 2, 3 }));
    EXPECT_EQ (lfo.getMatrixIndex(), 2);
    EXPECT_EQ (rig.context.getMatrix()->getSlotName (3), "MLFO1@2#1");
    EXPECT_EQ (mpe.matrixRows.front(), 4);
    EXPECT_EQ (rig.context.getMatrix()->getSlotIndex ("MPE@2#6"), 10);
    EXPECT_EQ (rig.context.getMatrix()->slotSources[3].source, &lfo);
    EXPECT_EQ (rig.context.getMatrix()->slotSources[3].outputIndex, 1);
    // A 512 Hz source at 44.1 kHz runs decimated; its buffer covers a whole default block.
    EXPECT_TRUE (rig.context.getMatrix()->decimated[2]);
    EXPECT_GE ((int) rig.context.getMatrix()->slotBuffers[2].size(), 512);
    EXPECT_EQ (rig.context.getModulators().size(), 2u);
}

// Registration alone must set the context and voice name and update the indices exactly once. The
// rate slot is found only if context and name are in place before that update.
TEST (ModulationContext, AModulatableModulatorIsBoundAsAModule)
{
    ContextRig rig;
    auto& lfo = rig.add<ModulatableConstantModulator> ("MLFO1@2", 2);
    EXPECT_EQ (lfo.context, &rig.context);
    EXPECT_EQ (lfo.name, "voice_2");
    EXPECT_EQ (lfo.indexUpdates, 1);
    EXPECT_EQ (lfo.rateSlot, rig.rate);
}

// A destination is looked up by its base name together with the voice number from the module's
// name: "voice_7" finds the slot called VCA_AMOUNT@7. Without a context the lookup gives -1 and a
// modulated read returns the base value.
TEST (ModulatableModule, ResolvesDestinationsThroughItsVoice)
{
    CountingModule unbound;
    unbound.updateModulationIndices();
    EXPECT_EQ (unbound.amountSlot, -1);
    EXPECT_EQ (unbound.getModulated (0, 0.7f, 0), 0.7f);

    VoiceModulationContext context ("voice_7", 7);
    const auto slot = context.getMatrix()->addTargetSlot ("VCA_AMOUNT@7", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);
    CountingModule module;
    module.context = &context;
    module.name = "voice_7";
    module.updateModulationIndices();
    EXPECT_EQ (module.amountSlot, slot);

    // The index from the earlier success must be overwritten with -1, or the module would go on
    // reading a slot of another voice.
    module.name = "voice_3";  // another voice's name finds nothing in this matrix
    module.updateModulationIndices();
    EXPECT_EQ (module.amountSlot, -1);
}

TEST (ModulationContext, BlockRoadFeedsTheModulesPerSampleReads)
{
    ContextRig rig;
    auto& lfo = rig.add<ConstantModulator> ("MLFO1@2", 2);
    lfo.values = { 1.0f, -1.0f };
    rig.context.prepareToPlay (64, 1000.0);  // modulation rate 100 Hz: a new value every 10 samples
    ASSERT_TRUE (rig.context.prepared);
    EXPECT_FALSE (rig.context.perSampleMode);

    auto* matrix = rig.context.getMatrix();
    matrix->addConnection (lfo.matrixRows[0], rig.level, 0.25f);
    matrix->addConnection (lfo.matrixRows[1], rig.rate, 0.1f);

    rig.context.processModulators (64, 1000.0);
    EXPECT_EQ (rig.context.blockRateModulators.size(), 1u);
    EXPECT_TRUE (rig.context.perSampleModulators.empty());

    // The held value is 0 until the first computation at sample 10, then the constants.
    EXPECT_FLOAT_EQ (rig.context.getModulatedValue (rig.level, 0.5f, 5), 0.5f);
    EXPECT_FLOAT_EQ (rig.context.getModulatedValue (rig.level, 0.5f, 20), 0.75f);
    EXPECT_FLOAT_EQ (rig.context.getModulatedValue (rig.rate, 5.0f, 20), 4.0f);  // 5 - 0.1 x 10
    EXPECT_FLOAT_EQ (rig.context.getModulationAt (rig.level, 20), 0.25f);
    // A slot of a source has no target object: the base comes back.
    EXPECT_FLOAT_EQ (rig.context.getModulatedValue (lfo.matrixRows[0], 0.3f, 20), 0.3f);
    EXPECT_FLOAT_EQ (rig.context.getModulatedValue (-1, 0.3f, 20), 0.3f);

    // Block-rate and message-side forms use the current values.
    EXPECT_FLOAT_EQ (rig.context.getBlockModulatedValue (rig.level, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ (rig.context.getConnectionContribution (lfo.matrixRows[0], rig.level), 0.25f);
    EXPECT_FLOAT_EQ (rig.context.getTotalModulation (rig.level), 0.25f);
    // This source is connected to rate and not to level, so the pair contributes 0 although both
    // slots are in use.
    EXPECT_FLOAT_EQ (rig.context.getConnectionContribution (lfo.matrixRows[1], rig.level), 0.0f);
}

// Neither context is prepared, so the choice of road rests on the registered modulators alone. The
// tick count tells the roads apart: it stays at 0 on the block road and rises by one per sample on
// the other. In the second rig the plain source is ticked 16 times merely because a modulatable
// one is registered next to it.
TEST (ModulationContext, BeforePreparationAModulatableModulatorRunsEverySourcePerSample)
{
    ContextRig plain;
    auto& a = plain.add<ConstantModulator> ("MPE@2", 1);
    a.values = { 0.5f };
    plain.context.processModulators (16, 44100.0);
    EXPECT_EQ (a.tickCount, 0);  // block road
    EXPECT_FALSE (plain.context.prepared);

    ContextRig mixed;
    auto& b = mixed.add<ConstantModulator> ("MPE@2", 1);
    mixed.add<ModulatableConstantModulator> ("MLFO1@2", 2);
    mixed.context.processModulators (16, 44100.0);
    EXPECT_EQ (b.tickCount, 16);  // sample by sample
}

TEST (ModulationContext, OnlyAModulatorModulatedByAnotherRunsPerSample)
{
    ContextRig rig;
    auto& self = rig.add<ModulatableConstantModulator> ("MLFO1@2", 2);
    auto& other = rig.add<ConstantModulator> ("MLFO2@2", 2);
    auto* matrix = rig.context.getMatrix();
    // The owner entry ties the rate slot to the modulator it controls. The context needs it to
    // tell a modulator that feeds itself from one fed by another.
    matrix->slotOwners[(size_t) rig.rate] = &self;
    rig.context.prepareToPlay (32, 48000.0);
    EXPECT_TRUE (rig.context.perSampleMode);

    // Modulated only by itself: still block rate.
    matrix->addConnection (self.matrixRows[0], rig.rate, 0.5f);
    rig.context.processModulators (32, 48000.0);
    EXPECT_EQ (rig.context.perSampleModulators.size(), 0u);
    EXPECT_EQ (rig.context.blockRateModulators.size(), 2u);

    // The new connection crosses from one modulator to another, so its value is needed at each
    // sample. The next block must both apply the edit and move the target's owner to the
    // per-sample list.
    matrix->addConnection (other.matrixRows[0], rig.rate, 0.5f);
    rig.context.processModulators (32, 48000.0);
    ASSERT_EQ (rig.context.perSampleModulators.size(), 1u);
    EXPECT_EQ (rig.context.perSampleModulators[0], &self);
    // Two blocks of 32 samples have run, but only the second ticked the modulator sample by
    // sample, hence 32 and not 64.
    EXPECT_EQ (self.tickCount, 32);
}

// The links are set by hand in both directions. Each context starts dirty, so all three process
// one block first; otherwise a later true could be left over from construction.
TEST (ModulationContext, ABatchMarksItsOwnContextAndTheSynthMarksEveryVoice)
{
    SynthModulationContext synth;
    VoiceModulationContext voice0 ("voice_0", 0), voice1 ("voice_1", 1);
    synth.children = { &voice0, &voice1 };
    voice0.parent = voice1.parent = &synth;
    const auto target = voice0.getMatrix()->addTargetSlot ("T@0", juce::NormalisableRange<float> (0.0f, 1.0f), true, nullptr);
    const auto source = voice0.getMatrix()->addSourceSlot ("S@0#0", nullptr, 0, 512.0, 16);
    for (auto* c : { (ModulationContext*) &synth, (ModulationContext*) &voice0, (ModulationContext*) &voice1 })
    {
        c->prepareToPlay (16, 48000.0);
        c->processModulators (16, 48000.0);  // clears the initial dirty flag
        EXPECT_FALSE (c->routingDirty.load());
    }

    voice0.getMatrix()->addConnection (source, target, 0.5f);
    voice0.getMatrix()->applyPendingChanges();
    EXPECT_TRUE (voice0.routingDirty.load());
    // Checking the other voice here matters for the end of the test: it is still clean, so its
    // flag can only have been set by the synth's batch.
    EXPECT_FALSE (voice1.routingDirty.load());
    EXPECT_FALSE (synth.routingDirty.load());

    // The synth matrix holds no connections, yet the batch still counts as a change and reaches
    // the children.
    synth.getMatrix()->clearAllConnections();
    synth.getMatrix()->applyPendingChanges();
    EXPECT_TRUE (synth.routingDirty.load());
    EXPECT_TRUE (voice1.routingDirty.load());
    EXPECT_EQ (synth.getName(), "synth");
}

// The source is registered with two outputs and enlarged afterwards, which leaves it with more
// outputs than matrix rows.
TEST (ModulationContext, OutputsWithoutARowAreSkippedWithAWarning)
{
    SharedDataObject shared (4);
    ThreadSafeLogger logger;
    shared.logger = &logger;
    ContextRig rig;
    rig.context.sharedData = &shared;
    auto& source = rig.add<ConstantModulator> ("DSLOPE1@2", 2);
    // Four outputs now, only two rows.
    source.values = { 0.5f, 0.5f, 0.5f, 0.5f };
    source.numOutputs = 4;
    // All the per-output storage grows together with the output count, so that computing four
    // outputs stays within bounds.
    source.outputBuffers.resize (4, std::vector<float> (512, 0.0f));
    source.heldValues.resize (4);
    source.scratch.resize (4);
    source.sampleValues.resize (4);
    rig.context.prepareToPlay (32, 1000.0);

    rig.context.processModulators (32, 1000.0);
    // Outputs 2 and 3 are skipped (with a warning line each); the others still reach the matrix.
    EXPECT_FLOAT_EQ (rig.context.getMatrix()->getCurrentValue (source.matrixRows[0]), 0.5f);
    EXPECT_FLOAT_EQ (rig.context.getMatrix()->getCurrentValue (source.matrixRows[1]), 0.5f);
    // Two targets and two source rows make four slots: the extra outputs must not create new ones.
    EXPECT_EQ (rig.context.getMatrix()->getNumSlots(), 4);
}

// The list is filled on request, so it has to be refreshed after the last registration. The casts
// give the address of the interface part of each object, which may differ from the address of the
// object itself.
TEST (VoiceModulationContext, TriggerablesAreTheTriggerableModulatorsInOrder)
{
    ContextRig rig;
    auto& a = rig.add<ConstantModulator> ("MPE@2", 1);
    auto& b = rig.add<ConstantModulator> ("MLFO1@2", 2);
    rig.context.refreshTriggerables();
    ASSERT_EQ (rig.context.triggerables.size(), 2u);
    EXPECT_EQ (rig.context.triggerables[0], static_cast<ITriggerable*> (&a));
    EXPECT_EQ (rig.context.triggerables[1], static_cast<ITriggerable*> (&b));
    EXPECT_EQ (rig.context.noteNumber, -1);
}

TEST (ModulationContext, EitherSideOfTheParentLinkCanGoFirst)
{
    // A voice context that goes before the synth context leaves the synth's list.
    {
        SynthModulationContext synth;
        auto first = std::make_unique<VoiceModulationContext> ("voice_0", 0);
        VoiceModulationContext second ("voice_1", 1);
        for (auto* voice : { static_cast<ModulationContext*> (first.get()), static_cast<ModulationContext*> (&second) })
        {
            synth.children.push_back (voice);
            voice->parent = &synth;
        }

        // Destroying the voice has to remove its raw pointer from the synth's list, which would
        // otherwise be left dangling. The other voice must keep its place.
        first.reset();
        ASSERT_EQ (synth.children.size(), 1u);
        EXPECT_EQ (synth.children[0], &second);
    }

    // A synth context that goes first leaves its children without a parent.
    auto voice = std::make_unique<VoiceModulationContext> ("voice_2", 2);
    {
        SynthModulationContext synth;
        synth.children.push_back (voice.get());
        voice->parent = &synth;
    }
    // The voice outlives the synth here. Its own destruction follows the parent link to leave the
    // list, so the link must be cleared when the synth goes.
    EXPECT_EQ (voice->parent, nullptr);
}
