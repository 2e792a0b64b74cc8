/*
 * Times the modulation sources one at a time, without a processor or voices around them. Each case
 * prepares a source, sends it parameter values directly through parameterChanged, and then calls
 * processBlock repeatedly. Three cases share runSource; the MPE case has its own loop because it
 * changes its inputs before each block.
 */
#include <benchmark/benchmark.h>

#include "common/ParameterIds.h"
#include "modulation/DualSlopeModulator.h"
#include "modulation/LFOModulator.h"
#include "modulation/MPEModulator.h"
#include "modulation/PerlimModulator.h"
#include "modulation/TempoSyncManager.h"

using namespace zyo;

// Each case runs one source over 512-sample blocks at 48 kHz on the block road (computing at the
// modulation rate, sample and hold between) and reports "rtf": seconds of audio per second of
// CPU time for that one source.

namespace
{
constexpr double kSourceRate = 48000.0;
constexpr int kSourceBlock = 512;

// Call it after the loop, when the iteration count is final: 9375 iterations are 9375 * 512 /
// 48000 = 100 s of audio, which read as 50 if they took 2 s of CPU time.
void setSourceRealTimeFactor (benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kSourceBlock / kSourceRate,
                                                benchmark::Counter::kIsRate);
}

// Works for any type with processBlock and outputBuffers; at least one output must exist, since
// the first is read.
template <typename Source>
void runSource (benchmark::State& state, Source& source)
{
    for (auto _ : state)
    {
        source.processBlock (kSourceBlock);
        benchmark::DoNotOptimize (source.outputBuffers[0].data());
    }
    setSourceRealTimeFactor (state);
}
} // namespace

static void BM_LFOModulator (benchmark::State& state)
{
    LFOModulator lfo ("MLFO1@0");
    lfo.prepareToPlay (kSourceBlock, kSourceRate);
    lfo.parameterChanged (zyo::ids::LFO1_MORPH, 1.4f);
    lfo.parameterChanged (zyo::ids::LFO1_SPICES, 0.3f);
    lfo.parameterChanged (zyo::ids::LFO1_RATE, 7.0f);
    runSource (state, lfo);
}
BENCHMARK (BM_LFOModulator);

static void BM_MPEModulator (benchmark::State& state)
{
    MPEModulator mpe ("MPE@0");
    mpe.prepareToPlay (kSourceBlock, kSourceRate);
    mpe.trigger (0.7f);
    int block = 0;
    for (auto _ : state)
    {
        // Pressure, bend and slide repeat after 9, 4 and 5 blocks, so the combination repeats only
        // after 180. Bend steps through -0.5, -0.25, 0 and 0.25, and the source gets new targets
        // in every block.
        mpe.setPressureTarget ((float) (block % 9) / 9.0f);
        mpe.setPitchBendTarget ((float) (block % 4) / 4.0f - 0.5f);
        mpe.setSlide ((float) (block % 5) / 5.0f);
        mpe.processBlock (kSourceBlock);
        benchmark::DoNotOptimize (mpe.outputBuffers[3].data());
        ++block;
    }
    setSourceRealTimeFactor (state);
}
BENCHMARK (BM_MPEModulator);

static void BM_DualSlopeModulator (benchmark::State& state)
{
    // Declared before the modulator, which is given its address, so that it is destroyed after it.
    TempoSyncManager manager;
    DualSlopeModulator slopes ("DSLOPE1@0");
    slopes.prepareToPlay (kSourceBlock, kSourceRate);
    slopes.setTempoSyncManager (&manager);
    slopes.parameterChanged (zyo::ids::DSLOPE1_ENV1_LOOP, 1.0f);
    slopes.parameterChanged (zyo::ids::DSLOPE1_ENV2_LOOP, 1.0f);
    slopes.parameterChanged (zyo::ids::DSLOPE1_ENV1_CURVE, 0.5f);
    slopes.parameterChanged (zyo::ids::DSLOPE1_ENV2_SYNC_MODE, 1.0f);
    // Both loops are switched on before the trigger, and the release follows at once, so the timed
    // blocks run with the note already let go.
    slopes.trigger (1.0f);
    slopes.release (0.0f);
    runSource (state, slopes);
}
BENCHMARK (BM_DualSlopeModulator);

static void BM_PerlimModulator (benchmark::State& state)
{
    PerlimModulator field ("PIM2@0");
    field.prepareToPlay (kSourceBlock, kSourceRate);
    field.parameterChanged (zyo::ids::PIM2_OCTAVES, (float) state.range (0));
    field.parameterChanged (zyo::ids::PIM2_CONTRAST, 2.0f);
    runSource (state, field);
}
// The argument is the octave count, so the two results show what going from one octave to three
// costs.
BENCHMARK (BM_PerlimModulator)->Arg (1)->Arg (3);
