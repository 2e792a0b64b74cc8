/*
 * Runs five modulation sources of one voice the way an audio callback would and requires that
 * processing does not touch the heap. The fixture wires the sources, their targets and the tempo
 * manager, and runBlock then feeds transport, notes and gestures before processing. Twenty blocks
 * warm things up and the next 400 are counted, first with independent sources and then with
 * sources modulating each other. Closing checks confirm that the sources really moved, so a count
 * of zero cannot come from idle code.
 */
#include <gtest/gtest.h>

#include "SourceTestSupport.h"
#include "common/ParameterIds.h"
#include "modulation/DualSlopeModulator.h"
#include "modulation/LFOModulator.h"
#include "modulation/MPEModulator.h"
#include "modulation/PerlimModulator.h"
#include "support/AllocationCounter.h"

using namespace zyo;

using namespace zyo::test;
namespace ids = zyo::ids;

namespace
{
// A voice context with the five real sources, targets for some of their own parameters and the
// tempo manager, as registration builds it for one voice.
struct VoiceSources
{
    // The order matters: slots are added first, sources registered next, and connections made last
    // because they need both the slot numbers and the sources' matrix rows.
    explicit VoiceSources (bool modulateSources) : shared (16)
    {
        context.sharedData = &shared;
        const std::pair<const char*, std::pair<float, float>> targets[] = {
            { ids::LFO1_RATE, { 0.01f, 20.0f } },   { ids::LFO2_MORPH, { 0.0f, 2.0f } },
            { ids::PIM2_SPEED, { 1.0f, 20.0f } },   { ids::PIM2_AMP1, { -1.0f, 1.0f } },
            { ids::MPE_ENV_ATTACK, { 0.001f, 5.0f } }, { ids::DSLOPE1_ENV1_ATTACK, { 0.001f, 20.0f } },
            { ids::DSLOPE1_ENV2_CURVE, { -1.0f, 1.0f } },
        };
        // Slots are collected in the order of the list above, and the connections below pick them
        // by that position: slots[0] is the LFO1 rate, slots[5] the first envelope's attack.
        for (const auto& t : targets)
            slots.push_back (context.getMatrix()->addTargetSlot (juce::String (t.first) + "@0",
                                                                 juce::NormalisableRange<float> (t.second.first, t.second.second),
                                                                 true, nullptr));

        mpe = add (std::make_unique<MPEModulator> ("MPE@0"));
        lfo1 = add (std::make_unique<LFOModulator> ("MLFO1@0"));
        lfo2 = add (std::make_unique<LFOModulator> ("MLFO2@0"));
        perlim = add (std::make_unique<PerlimModulator> ("PIM2@0"));
        dualSlope = add (std::make_unique<DualSlopeModulator> ("DSLOPE1@0"));

        dualSlope->setTempoSyncManager (&manager);
        lfo1->setTempoSyncManager (&manager);
        lfo2->setTempoSyncManager (&manager);
        lfo1->parameterChanged (ids::LFO1_TEMPO_SYNC, 1.0f);  // beat trigger
        dualSlope->parameterChanged (ids::DSLOPE1_ENV1_TEMPO_SYNC, 1.0f);
        dualSlope->parameterChanged (ids::DSLOPE1_ENV2_TEMPO_SYNC, 1.0f);
        dualSlope->parameterChanged (ids::DSLOPE1_ENV2_SYNC_MODE, 1.0f);
        dualSlope->parameterChanged (ids::DSLOPE1_ENV2_LOOP, 1.0f);
        lfo2->parameterChanged (ids::LFO2_SPICES, 0.5f);

        if (modulateSources)
        {
            auto* matrix = context.getMatrix();
            // All five sources both drive and are driven. There is also a loop: LFO2 moves the
            // rate of LFO1, LFO1 the attack of the dual slope, and the dual slope the morph of
            // LFO2, so no processing order can put every driver before what it drives.
            matrix->addConnection (lfo2->matrixRows[0], slots[0], 0.2f);
            matrix->addConnection (dualSlope->matrixRows[2], slots[1], 0.3f);
            matrix->addConnection (mpe->matrixRows[3], slots[2], 0.5f);
            matrix->addConnection (lfo1->matrixRows[1], slots[3], -0.4f);
            matrix->addConnection (perlim->matrixRows[0], slots[4], 0.1f);
            matrix->addConnection (lfo1->matrixRows[0], slots[5], 0.05f);
            matrix->addConnection (perlim->matrixRows[2], slots[6], 0.5f);
        }

        context.prepareToPlay (kBlock, kAudioRate);
        // runBlock sends notes through context.triggerables, so the list is refreshed once all
        // sources are registered.
        context.refreshTriggerables();
    }

    // Hands the source to the context and returns a plain pointer that stays valid as long as the
    // context keeps it. Publishing is switched on so that writing the display data is part of what
    // gets counted.
    template <typename Source>
    Source* add (std::unique_ptr<Source> source)
    {
        auto* raw = source.get();
        raw->sharedData = &shared;
        raw->publishEnabled = true;
        context.registerModulator (std::move (source));
        return raw;
    }

    // One audio block with a note event and gestures in it, the transport moving on.
    void runBlock (int block)
    {
        // Block length in seconds times two quarter notes per second.
        ppq += kBlock / kAudioRate * 2.0;  // 120 BPM
        manager.updateFromHost (kAudioRate, kBlock, transportAt (ppq));
        // A note starts every 40 blocks and is released 25 blocks later, so the counted stretch
        // contains ten starts and ten releases.
        if (block % 40 == 0)
            for (auto* t : context.triggerables)
                t->trigger (0.8f);
        if (block % 40 == 25)
            for (auto* t : context.triggerables)
                t->release (0.3f);
        // The gestures repeat after 7, 5 and 3 blocks, so their combination recurs only after 105
        // blocks.
        mpe->setPressureTarget ((float) (block % 7) / 7.0f);
        mpe->setPitchBendTarget ((float) (block % 5) / 5.0f - 0.5f);
        mpe->setSlide ((float) (block % 3) / 3.0f);
        context.processModulators (kBlock, kAudioRate);
    }

    static constexpr int kBlock = 256;
    // Declared first and so destroyed last, because the context and the sources hold pointers to
    // it.
    SharedDataObject shared;
    // Before the context: the LFOs unsubscribe from the manager when the context deletes them.
    TempoSyncManager manager;
    VoiceModulationContext context { "voice_0", 0 };
    std::vector<int> slots;
    MPEModulator* mpe = nullptr;
    LFOModulator* lfo1 = nullptr;
    LFOModulator* lfo2 = nullptr;
    PerlimModulator* perlim = nullptr;
    DualSlopeModulator* dualSlope = nullptr;
    double ppq = 0.0;
};
} // namespace

TEST (SourceAllocation, SteadyStateComputingAllocatesNothing)
{
    for (const bool modulateSources : { false, true })
    {
        VoiceSources voice (modulateSources);
        for (int block = 0; block < 20; ++block)  // warm up: sync states, per-thread generator
            voice.runBlock (block);

        std::size_t allocations = 0;
        {
            // The scope holds nothing but the blocks, and the count is copied out before it ends,
            // so allocations made by the test macros are not included.
            ScopedAllocationCount count;
            for (int block = 20; block < 420; ++block)
                voice.runBlock (block);
            allocations = count.getCount();
        }
        EXPECT_EQ (allocations, 0u) << "modulated sources: " << modulateSources;

        // The sources really ran: outputs moved and the display rings were written.
        EXPECT_NE (voice.lfo1->phase, 0.0f);
        EXPECT_NE (voice.perlim->fieldOffset.x, 0.0);
        EXPECT_GT (voice.shared.getModulationHistory (SharedDataObject::dslope1Row, 0)->getWriteIndex()
                       + voice.shared.getModulationHistory (SharedDataObject::mpeRow, 0)->getWriteIndex(),
                   0);
    }
}
