/*
 * Filters up to eight stereo voices in place, several per register, with left and right channels
 * in separate registers. process picks four-lane packs or, for more than four voices on a
 * processor with AVX2, one eight-lane pass. Both kernels take the same path: fill the lanes,
 * gather the channels' state, tick through blocks turned so that a register holds one sample of
 * several voices, finish the remainder singly and scatter the state back. Channel memory is
 * therefore out of date until a kernel ends.
 */
#include "dsp/filters/LadderPack.h"

#include "dsp/CpuFeatures.h"
#include "dsp/SimdOps.h"

#include <immintrin.h>

#include <array>

namespace zyo
{
namespace
{
namespace sse
{
using namespace simd::sse;
#include "dsp/filters/LadderLanes.inc"
} // namespace sse

// One register's lanes: which channel and which samples each lane works on. Lanes past the
// last voice repeat the pack's first voice and are never written back.
struct Lanes
{
    std::array<LadderChannel*, LadderPack::kLanes> channels {};
    std::array<float*, LadderPack::kLanes> samples {};
    // Lanes from this index on are read and computed but not stored.
    int used = 0;
};

struct Load4
{
    // Four consecutive samples of four lanes, turned so that row k holds sample k of every lane.
    static inline void rows (const std::array<const float*, 4>& sources, int i, __m128 (&row)[4]) noexcept
    {
        // Reads samples i to i + 3 of every source, so the control arrays must be as long as the
        // audio.
        row[0] = _mm_loadu_ps (sources[0] + i);
        row[1] = _mm_loadu_ps (sources[1] + i);
        row[2] = _mm_loadu_ps (sources[2] + i);
        row[3] = _mm_loadu_ps (sources[3] + i);
        _MM_TRANSPOSE4_PS (row[0], row[1], row[2], row[3]);
    }
};

template <size_t NumPacks>
void processPacks (const LadderPack::Voice* voices, int numVoices, int numSamples) noexcept
{
    // Register 2p holds the left and 2p + 1 the right channels of pack p, which is why r / 2 finds
    // the controls.
    constexpr size_t kRegisters = NumPacks * 2;
    Lanes lanes[kRegisters];
    sse::LaneState state[kRegisters];
    std::array<const float*, 4> drive[NumPacks], tune[NumPacks], feedback[NumPacks];
    std::array<const float*, 4> inputs[kRegisters];
    __m128 thermal[NumPacks];

    for (size_t p = 0; p < NumPacks; ++p)
    {
        const int first = (int) p * LadderPack::kLanes;
        // With six voices the second pack starts at voice 4 and uses two lanes; its other two
        // repeat voice 4.
        const int used = juce::jlimit (0, LadderPack::kLanes, numVoices - first);
        // A pack without voices could index past the array, so it borrows voice 0 and stores
        // nothing.
        const int source = used > 0 ? first : 0;
        for (int l = 0; l < LadderPack::kLanes; ++l)
        {
            const auto& v = voices[l < used ? first + l : source];
            lanes[2 * p].channels[(size_t) l] = v.left;
            lanes[2 * p].samples[(size_t) l] = v.leftSamples;
            lanes[2 * p + 1].channels[(size_t) l] = v.right;
            lanes[2 * p + 1].samples[(size_t) l] = v.rightSamples;
            drive[p][(size_t) l] = v.drive;
            tune[p][(size_t) l] = v.tune;
            feedback[p][(size_t) l] = v.feedback;
        }
        lanes[2 * p].used = lanes[2 * p + 1].used = used;
        // One value serves the whole pack, so its voices must share the first one's thermal.
        thermal[p] = _mm_set1_ps (voices[source].thermal);
    }

    for (size_t r = 0; r < kRegisters; ++r)
    {
        state[r] = sse::gatherState (lanes[r].channels.data());
        for (size_t k = 0; k < 4; ++k)
            inputs[r][k] = lanes[r].samples[k];
    }

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        // Inputs are loaded in full before any store, because the results go back into the same
        // buffers.
        __m128 in[kRegisters][4], g[NumPacks][4], t[NumPacks][4], f[NumPacks][4], out[kRegisters][4];
        for (size_t r = 0; r < kRegisters; ++r)
            Load4::rows (inputs[r], i, in[r]);
        for (size_t p = 0; p < NumPacks; ++p)
        {
            Load4::rows (drive[p], i, g[p]);
            Load4::rows (tune[p], i, t[p]);
            Load4::rows (feedback[p], i, f[p]);
        }

        // Each register needs its own previous sample but not the other registers, so samples run
        // outside and the independent ticks can overlap in the processor.
        for (int k = 0; k < 4; ++k)
            for (size_t r = 0; r < kRegisters; ++r)
                out[r][k] = sse::tick (state[r], in[r][k], g[r / 2][k], t[r / 2][k], f[r / 2][k], thermal[r / 2]);

        for (size_t r = 0; r < kRegisters; ++r)
        {
            _MM_TRANSPOSE4_PS (out[r][0], out[r][1], out[r][2], out[r][3]);
            for (int l = 0; l < lanes[r].used; ++l)
                _mm_storeu_ps (lanes[r].samples[(size_t) l] + i, out[r][l]);
        }
    }

    // Ten samples give blocks at 0 and 4, then 8 and 9 one by one.
    for (; i < numSamples; ++i)
    {
        const auto lane = [i] (const std::array<const float*, 4>& p) { return _mm_setr_ps (p[0][i], p[1][i], p[2][i], p[3][i]); };
        for (size_t r = 0; r < kRegisters; ++r)
        {
            const size_t p = r / 2;
            const auto y = sse::tick (state[r], lane (inputs[r]), lane (drive[p]), lane (tune[p]), lane (feedback[p]), thermal[p]);
            alignas (16) float values[4];
            _mm_store_ps (values, y);
            for (int l = 0; l < lanes[r].used; ++l)
                lanes[r].samples[(size_t) l][i] = values[l];
        }
    }

    for (size_t r = 0; r < kRegisters; ++r)
        sse::scatterState (state[r], lanes[r].channels.data(), lanes[r].used);
}
} // namespace

// With AVX2 all eight voices share one register per channel: the same operations, eight lanes wide.
ZYO_AVX2_BEGIN
namespace
{
namespace avx
{
using namespace simd::avx;
#include "dsp/filters/LadderLanes.inc"
} // namespace avx

using Pointers8 = std::array<const float*, LadderPack::kMaxVoices>;

inline __m256 column (const Pointers8& p, int i) noexcept
{
    return _mm256_setr_ps (p[0][i], p[1][i], p[2][i], p[3][i], p[4][i], p[5][i], p[6][i], p[7][i]);
}

// numVoices must be 1 to 8: process clamps it, and the stores below go through fixed arrays of
// eight. Kept out of line so that no AVX2 instruction ends up in process.
__attribute__ ((noinline)) void processAvx2 (const LadderPack::Voice* voices, int numVoices, int numSamples) noexcept
{
    using Channels = std::array<LadderChannel*, LadderPack::kMaxVoices>;
    Channels channels[2];
    std::array<float*, LadderPack::kMaxVoices> outputs[2];
    Pointers8 inputs[2], drive, tune, feedback;
    for (int l = 0; l < LadderPack::kMaxVoices; ++l)
    {
        // Spare lanes repeat voice 0, as every lane is loaded and needs valid pointers.
        const auto& v = voices[l < numVoices ? l : 0];
        channels[0][(size_t) l] = v.left;
        channels[1][(size_t) l] = v.right;
        outputs[0][(size_t) l] = v.leftSamples;
        inputs[0][(size_t) l] = v.leftSamples;
        outputs[1][(size_t) l] = v.rightSamples;
        inputs[1][(size_t) l] = v.rightSamples;
        drive[(size_t) l] = v.drive;
        tune[(size_t) l] = v.tune;
        feedback[(size_t) l] = v.feedback;
    }
    // Voice 0 sets the thermal value for all eight lanes.
    const auto thermal = _mm256_set1_ps (voices[0].thermal);

    avx::LaneState state[2] { avx::gatherState (channels[0].data()), avx::gatherState (channels[1].data()) };

    // Eight samples of every voice at a time, turned so that row k holds sample k of every voice.
    int i = 0;
    // Voice count and block length must match here, since the transpose is square.
    for (; i + LadderPack::kMaxVoices <= numSamples; i += LadderPack::kMaxVoices)
    {
        constexpr int kRows = LadderPack::kMaxVoices;
        __m256 left[kRows], right[kRows], g[kRows], t[kRows], f[kRows];
        for (size_t v = 0; v < (size_t) kRows; ++v)
        {
            left[v] = _mm256_loadu_ps (inputs[0][v] + i);
            right[v] = _mm256_loadu_ps (inputs[1][v] + i);
            g[v] = _mm256_loadu_ps (drive[v] + i);
            t[v] = _mm256_loadu_ps (tune[v] + i);
            f[v] = _mm256_loadu_ps (feedback[v] + i);
        }
        for (auto* rows : { &left, &right, &g, &t, &f })
            simd::avx::transpose (*rows);

        for (int k = 0; k < kRows; ++k)
        {
            // Both channels of a voice share its controls, so g, t and f are turned once and used
            // twice.
            left[k] = avx::tick (state[0], left[k], g[k], t[k], f[k], thermal);
            right[k] = avx::tick (state[1], right[k], g[k], t[k], f[k], thermal);
        }

        simd::avx::transpose (left);
        simd::avx::transpose (right);
        for (int v = 0; v < numVoices; ++v)
        {
            _mm256_storeu_ps (outputs[0][(size_t) v] + i, left[v]);
            _mm256_storeu_ps (outputs[1][(size_t) v] + i, right[v]);
        }
    }

    for (; i < numSamples; ++i)
    {
        const auto g = column (drive, i), t = column (tune, i), f = column (feedback, i);
        const auto left = avx::tick (state[0], column (inputs[0], i), g, t, f, thermal);
        const auto right = avx::tick (state[1], column (inputs[1], i), g, t, f, thermal);
        alignas (32) float l[LadderPack::kMaxVoices], r[LadderPack::kMaxVoices];
        _mm256_store_ps (l, left);
        _mm256_store_ps (r, right);
        for (int v = 0; v < numVoices; ++v)
        {
            outputs[0][(size_t) v][i] = l[v];
            outputs[1][(size_t) v][i] = r[v];
        }
    }

    avx::scatterState (state[0], channels[0].data(), numVoices);
    avx::scatterState (state[1], channels[1].data(), numVoices);
}
} // namespace
// Has to close before process, which must also run on processors without AVX2.
ZYO_AVX2_END

void LadderPack::process (const Voice* voices, int numVoices, int numSamples, Kernel kernel) noexcept
{
    // Both kernels read voices[0] for spare lanes, so an empty list must stop here.
    if (numVoices <= 0 || numSamples <= 0)
        return;
    // Up to four voices fit one pack, where eight lanes would be at least half repeats. Voices
    // beyond kMaxVoices are left unprocessed.
    if (numVoices > kLanes && kernel == Kernel::best && cpuHasAvx2())
        processAvx2 (voices, juce::jmin (numVoices, kMaxVoices), numSamples);
    else if (numVoices <= kLanes)
        processPacks<1> (voices, numVoices, numSamples);
    else
        processPacks<2> (voices, juce::jmin (numVoices, kMaxVoices), numSamples);
}
} // namespace zyo
