/*
 * Renders a block for up to eight VPS voices, packing lane k of several voices into one register,
 * with or without each voice's ladder filters following directly. Both process methods sort the
 * voices by their antiAliased flag, because a kernel is compiled for one setting, and compute the
 * phase steps before entering it. A group then takes the AVX2 path, the SSE path or the
 * voice-by-voice path, depending on its size, the requested kernel and the processor. Voice
 * structs are copied while sorting, but phases, filter states and audio are reached through their
 * pointers, so results land in the caller's objects.
 */
#include "dsp/oscillators/VPSPack.h"

#include "dsp/oscillators/VPSLadderPack.h"

#include "dsp/CpuFeatures.h"
#include "dsp/SimdOps.h"

#include <immintrin.h>

#include <algorithm>

namespace zyo
{
namespace
{
// Each lane's phase step for one voice.
using LaneIncrements = VPSLaneBank::Lanes;

namespace sse
{
using namespace simd::sse;
#include "dsp/oscillators/VPSLanes.inc"
} // namespace sse
} // namespace

// Code from here to the matching end macro is entered through runAvx2 and runAvx2WithLadders, both
// called only after cpuHasAvx2Fma() has returned true. Keep that check in front of any new caller.
ZYO_AVX2_FMA_BEGIN
namespace
{
namespace avx
{
using namespace simd::avxfma;
#include "dsp/oscillators/VPSLanes.inc"
} // namespace avx

namespace avxladder
{
using namespace simd::avxfma;
#include "dsp/filters/LadderLanes.inc"
} // namespace avxladder

// The Ladders after the lanes: each row of samples (row j = sample j of every voice) goes through
// both channels' ladders as the lanes hand over eight rows, so the ladder's chain overlaps the
// next rows' lane work.
class LadderFollower
{
public:
    // Lanes without a voice borrow voice 0's pointers so that every load stays valid: with 5
    // voices, lanes 5 to 7 repeat voice 0. This needs at least one voice, which
    // renderGroupWithLadders ensures by sending small groups elsewhere.
    LadderFollower (const LadderPack::Voice* ladders, int numVoices) noexcept : used (numVoices)
    {
        LadderChannel* left[kWidth];
        LadderChannel* right[kWidth];
        for (int l = 0; l < kWidth; ++l)
        {
            lane[l] = &ladders[l < numVoices ? l : 0];
            left[l] = lane[l]->left;
            right[l] = lane[l]->right;
        }
        state[0] = avxladder::gatherState (left);
        state[1] = avxladder::gatherState (right);
        // One thermal value serves all lanes and comes from the first voice, so the voices of a
        // group are expected to share it.
        thermal = avx::splat (ladders[0].thermal);
    }

    // Hands the ladders' state back to their channels.
    void finish() noexcept
    {
        LadderChannel* left[kWidth];
        LadderChannel* right[kWidth];
        for (int l = 0; l < kWidth; ++l)
        {
            left[l] = lane[l]->left;
            right[l] = lane[l]->right;
        }
        // The count of real voices goes along because the borrowed lanes point at voice 0's
        // channels and must not overwrite its state.
        avxladder::scatterState (state[0], left, used);
        avxladder::scatterState (state[1], right, used);
    }

    // Loads samples i to i + 7 of each voice's controls, one register per voice; the transposes
    // turn them into one register per sample. All eight samples must lie inside the block.
    void begin (int i) noexcept
    {
        for (int l = 0; l < kWidth; ++l)
        {
            drive[l] = avx::load (lane[l]->drive + i);
            tune[l] = avx::load (lane[l]->tune + i);
            feedback[l] = avx::load (lane[l]->feedback + i);
        }
        avx::transpose (drive);
        avx::transpose (tune);
        avx::transpose (feedback);
    }

    // Filters sample j of the eight that begin loaded, in place. Rows must come in rising order,
    // since each tick carries the state on to the next.
    void row (int j, avx::Vec& left, avx::Vec& right) noexcept
    {
        left = avxladder::tick (state[0], left, drive[j], tune[j], feedback[j], thermal);
        right = avxladder::tick (state[1], right, drive[j], tune[j], feedback[j], thermal);
    }

    // Gathers the controls of sample i alone, so it needs no begin and suits positions where an
    // eight-sample load would run past the block.
    void sample (int i, avx::Vec& left, avx::Vec& right) noexcept
    {
        alignas (32) float g[kWidth], t[kWidth], f[kWidth];
        for (int l = 0; l < kWidth; ++l)
        {
            g[l] = lane[l]->drive[i];
            t[l] = lane[l]->tune[i];
            f[l] = lane[l]->feedback[i];
        }
        const auto gv = avx::load (g), tv = avx::load (t), fv = avx::load (f);
        left = avxladder::tick (state[0], left, gv, tv, fv, thermal);
        right = avxladder::tick (state[1], right, gv, tv, fv, thermal);
    }

private:
    static constexpr int kWidth = avx::kWidth;
    const LadderPack::Voice* lane[kWidth] {};
    int used = 0;
    avxladder::LaneState state[2] {};
    avx::Vec thermal {}, drive[kWidth] {}, tune[kWidth] {}, feedback[kWidth] {};
};

template <bool AntiAliased>
__attribute__ ((noinline)) void runAvx2 (const VPSPack::Voice* voices, const LaneIncrements* increments, int numVoices,
                                         int numSamples) noexcept
{
    avx::run<AntiAliased> (voices, increments, numVoices, numSamples);
}

template <bool AntiAliased>
__attribute__ ((noinline)) void runAvx2WithLadders (const VPSPack::Voice* voices, const LadderPack::Voice* ladders,
                                                    const LaneIncrements* increments, int numVoices, int numSamples) noexcept
{
    LadderFollower follower (ladders, numVoices);
    avx::run<AntiAliased> (voices, increments, numVoices, numSamples, follower);
    // The follower works on its own copy of the ladder state for the whole block; without this
    // call the next block would start from the old state.
    follower.finish();
}
} // namespace
ZYO_AVX2_END

namespace
{
// One voice the way its oscillator renders alone: the lane bank sample by sample.
void renderSingle (const VPSPack::Voice& voice, int numSamples) noexcept
{
    auto& lanes = *voice.lanes;
    for (int n = 0; n < numSamples; ++n)
    {
        auto out = lanes.render (voice.frequencyHz, voice.detune, voice.d[n], voice.v[n], voice.antiAliased, voice.sampleRate);
        // The DC blockers belong to the anti-aliased setting; without it their states stay
        // untouched.
        if (voice.antiAliased)
        {
            out.left = voice.dcLeft->process (out.left);
            out.right = voice.dcRight->process (out.right);
        }
        voice.left[n] = out.left;
        voice.right[n] = out.right;
    }
}

// The lane bank's own increments, to the last bit (outside the kernels, where no multiply-add is
// fused), so the phases run exactly as they would there.
void laneIncrements (const VPSPack::Voice* voices, int numVoices, LaneIncrements* increments) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        const auto& voice = voices[v];
        // The step is in cycles per sample: 480 Hz at 48000 Hz gives 0.01, and a lane with
        // multiplier 2 and no detune then advances by 0.02.
        const float step = voice.frequencyHz / voice.sampleRate;
        for (size_t k = 0; k < increments[v].size(); ++k)
            increments[v][k] = step * voice.lanes->getMultipliers()[k] * (1.0f + voice.detune * VPSLaneBank::laneDetune[k]);
    }
}

template <bool AntiAliased>
void renderGroup (const VPSPack::Voice* voices, int numVoices, int numSamples, VPSPack::Kernel kernel) noexcept
{
    // The size that counts is that of the group after sorting: of six voices with four
    // anti-aliased, those four are packed and the other two run singly.
    if (kernel == VPSPack::Kernel::single || numVoices < VPSPack::kMinPacked)
    {
        for (int v = 0; v < numVoices; ++v)
            renderSingle (voices[v], numSamples);
        return;
    }

    LaneIncrements increments[VPSPack::kMaxVoices];
    laneIncrements (voices, numVoices, increments);
    if (kernel == VPSPack::Kernel::best && cpuHasAvx2Fma())
    {
        runAvx2<AntiAliased> (voices, increments, numVoices, numSamples);
        return;
    }
    // Seven voices at four per register make two runs, of 4 and then min(4, 3) = 3 voices.
    for (int first = 0; first < numVoices; first += simd::sse::kWidth)
        sse::run<AntiAliased> (voices + first, increments + first, std::min (simd::sse::kWidth, numVoices - first), numSamples);
}

template <bool AntiAliased>
void renderGroupWithLadders (const VPSPack::Voice* voices, const LadderPack::Voice* ladders, int numVoices, int numSamples) noexcept
{
    // Empty groups also end here. The oscillators finish the whole block before the ladders start,
    // whereas the packed path interleaves the two.
    if (numVoices < VPSPack::kMinPacked || ! cpuHasAvx2Fma())
    {
        VPSPack::process (voices, numVoices, numSamples);
        LadderPack::process (ladders, numVoices, numSamples);
        return;
    }

    LaneIncrements increments[VPSPack::kMaxVoices];
    laneIncrements (voices, numVoices, increments);
    runAvx2WithLadders<AntiAliased> (voices, ladders, increments, numVoices, numSamples);
}
} // namespace

void VPSPack::process (const Voice* voices, int numVoices, int numSamples, Kernel kernel) noexcept
{
    // The clamp protects the fixed arrays here and in renderGroup; voices past the eighth are not
    // rendered.
    numVoices = std::min (numVoices, kMaxVoices);
    if (numVoices <= 0 || numSamples <= 0)
        return;

    // Each register holds voices of one setting.
    Voice groups[2][kMaxVoices];
    int counts[2] = { 0, 0 };
    for (int v = 0; v < numVoices; ++v)
    {
        const int g = voices[v].antiAliased ? 1 : 0;
        groups[g][counts[g]++] = voices[v];
    }
    renderGroup<false> (groups[0], counts[0], numSamples, kernel);
    renderGroup<true> (groups[1], counts[1], numSamples, kernel);
}

void VPSLadderPack::process (const VPSPack::Voice* voices, const LadderPack::Voice* ladders, int numVoices, int numSamples) noexcept
{
    numVoices = std::min (numVoices, VPSPack::kMaxVoices);
    if (numVoices <= 0 || numSamples <= 0)
        return;

    VPSPack::Voice groups[2][VPSPack::kMaxVoices];
    LadderPack::Voice groupLadders[2][VPSPack::kMaxVoices];
    int counts[2] = { 0, 0 };
    for (int v = 0; v < numVoices; ++v)
    {
        const int g = voices[v].antiAliased ? 1 : 0;
        // The ladder is stored first because the next line advances the count; swapped, ladder and
        // oscillator would land in different slots.
        groupLadders[g][counts[g]] = ladders[v];
        groups[g][counts[g]++] = voices[v];
    }
    renderGroupWithLadders<false> (groups[0], groupLadders[0], counts[0], numSamples);
    renderGroupWithLadders<true> (groups[1], groupLadders[1], counts[1], numSamples);
}
} // namespace zyo
