/*
 * Loads up to eight voices into SIMD registers, one voice per lane, advances all of them sample by
 * sample, and writes the results back through the pointers each voice carries. The lane arithmetic
 * is included twice, once over the four-wide helpers and once over the eight-wide ones, so both
 * widths run the same source. State, controls and kicks are gathered before the sample loop, every
 * step stores its quaternion in the traces, and the closing state and normalised quaternion are
 * stored once after the loop. process bounds the counts and chooses between one SSE pack, two SSE
 * packs and one AVX2 register.
 */
#include "dsp/oscillators/QuaternionPack.h"

#include "dsp/CpuFeatures.h"
#include "dsp/SimdOps.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
namespace sse
{
using namespace simd::sse;
#include "dsp/oscillators/QuaternionLanes.inc"
} // namespace sse

using Voice = QuaternionPack::Voice;

// What a lane reads from its voice: a control, a component of the state, or a component of the
// kick (the pending one on the first step, none after it).
inline auto control (float Voice::*field) noexcept { return [field] (const Voice& v) { return v.*field; }; }
inline auto component (size_t c) noexcept { return [c] (const Voice& v) { return (*v.state)[c]; }; }
// One pending amount scales all three offsets: with pendingKick 0.5 and offsets 0.2, 0 and -0.4,
// the first step receives 0.1, 0 and -0.2. c must stay below 3, the size of kickOffsets.
inline auto kick (size_t c, bool firstStep) noexcept
{
    return [c, firstStep] (const Voice& v) { return (firstStep ? v.pendingKick : 0.0f) * v.kickOffsets[c]; };
}

// The voice behind each lane of a register of `Width` lanes starting at voice `first`; lanes past
// the last voice repeat the first one and are never written back.
template <size_t Width>
struct Lanes
{
    std::array<const Voice*, Width> voices {};
    int used = 0;

    // Leaves null pointers so that an array of packs can be built first and filled afterwards;
    // read must not run on such an object.
    Lanes() = default;
    Lanes (const Voice* all, int numVoices, int first) noexcept
    {
        // With six voices, the pack starting at voice 4 gets used = 2 and points at voices 4, 5,
        // 4, 4. A pack starting past the end gets used = 0 and points at voice 0, so its reads
        // stay valid as long as there is one voice.
        used = std::clamp (numVoices - first, 0, (int) Width);
        for (size_t l = 0; l < Width; ++l)
            voices[l] = &all[(int) l < used ? first + (int) l : (used > 0 ? first : 0)];
    }

    template <typename Field>
    void read (float (&values)[Width], Field field) const noexcept
    {
        for (size_t l = 0; l < Width; ++l)
            values[l] = field (*voices[l]);
    }
};

template <typename Field>
inline __m128 gather (const Lanes<4>& lanes, Field field) noexcept
{
    // The aligned load below needs a 16-byte boundary, which a plain float array does not promise.
    alignas (16) float values[4];
    lanes.read (values, field);
    return _mm_load_ps (values);
}

// Row v of the transposed registers is voice v's (l, i, j, k).
inline void store4 (const Lanes<4>& lanes, __m128 l, __m128 i, __m128 j, __m128 k, QuaternionPack::Quaternion* Voice::*field, int n) noexcept
{
    // The macro overwrites its arguments. They are by-value copies here, so the caller's registers
    // keep their one-component-per-register layout for the next step.
    _MM_TRANSPOSE4_PS (l, i, j, k);
    const __m128 rows[4] { l, i, j, k };
    // Stopping at used keeps the repeated lanes from storing over a voice a second time. The store
    // is the unaligned form because a Quaternion is only guaranteed float alignment.
    for (int v = 0; v < lanes.used; ++v)
        _mm_storeu_ps ((lanes.voices[(size_t) v]->*field)[n].data(), rows[v]);
}

// Covers at most NumPacks * 4 voices, so the caller must pick NumPacks to fit numVoices.
template <size_t NumPacks>
void processPacks (const Voice* voices, int numVoices, int numSamples) noexcept
{
    std::array<Lanes<4>, NumPacks> lanes;
    for (size_t p = 0; p < NumPacks; ++p)
        lanes[p] = Lanes<4> (voices, numVoices, (int) p * QuaternionPack::kLanes);

    sse::LaneState state[NumPacks];
    sse::LaneControls controls[NumPacks];
    // Both sets of kicks are gathered up front, so the sample loop only picks between registers
    // and never goes back to the voices for input.
    __m128 firstKick[NumPacks][3], laterKick[NumPacks][3];
    for (size_t p = 0; p < NumPacks; ++p)
    {
        const auto& l = lanes[p];
        state[p].l = gather (l, component (0));
        state[p].i = gather (l, component (1));
        state[p].j = gather (l, component (2));
        state[p].k = gather (l, component (3));
        controls[p] = { gather (l, control (&Voice::ip)), gather (l, control (&Voice::im)), gather (l, control (&Voice::jp)),
                        gather (l, control (&Voice::jm)), gather (l, control (&Voice::kp)), gather (l, control (&Voice::km)),
                        gather (l, control (&Voice::clip)), gather (l, control (&Voice::phaseIncrement)) };
        for (size_t c = 0; c < 3; ++c)
        {
            firstKick[p][c] = gather (l, kick (c, true));
            laterKick[p][c] = gather (l, kick (c, false));
        }
    }

    for (int n = 0; n < numSamples; ++n)
    {
        for (size_t p = 0; p < NumPacks; ++p)
        {
            const auto& kick = n == 0 ? firstKick[p] : laterKick[p];
            sse::step (state[p], controls[p], kick[0], kick[1], kick[2]);
        }
        for (size_t p = 0; p < NumPacks; ++p)
            store4 (lanes[p], state[p].l, state[p].i, state[p].j, state[p].k, &Voice::trace, n);
    }

    for (size_t p = 0; p < NumPacks; ++p)
    {
        const auto& s = state[p];
        // process turns away empty blocks, so at least one step has run by now and the normalised
        // components belong to the last sample.
        store4 (lanes[p], s.l, s.i, s.j, s.k, &Voice::state, 0);
        store4 (lanes[p], s.nl, s.ni, s.nj, s.nk, &Voice::normalised, 0);
    }
}
} // namespace

// With AVX2 all eight voices share one register per component: the same operations, eight lanes wide.
ZYO_AVX2_BEGIN
namespace
{
namespace avx
{
using namespace simd::avx;
#include "dsp/oscillators/QuaternionLanes.inc"
} // namespace avx

template <typename Field>
inline __m256 gather (const Lanes<8>& lanes, Field field) noexcept
{
    alignas (32) float values[8];
    lanes.read (values, field);
    return _mm256_load_ps (values);
}

// Each 128-bit half transposed as in the SSE kernel: voices 0-3, then 4-7.
inline void store8 (const Lanes<8>& lanes, __m256 l, __m256 i, __m256 j, __m256 k, QuaternionPack::Quaternion* Voice::*field, int n) noexcept
{
    // With six voices the first half stores voices 0 to 3; the second ends at min (6, 8) = 6 and
    // stores voices 4 and 5 from rows 0 and 1.
    for (int half = 0; half < 2; ++half)
    {
        auto l4 = half == 0 ? _mm256_castps256_ps128 (l) : _mm256_extractf128_ps (l, 1);
        auto i4 = half == 0 ? _mm256_castps256_ps128 (i) : _mm256_extractf128_ps (i, 1);
        auto j4 = half == 0 ? _mm256_castps256_ps128 (j) : _mm256_extractf128_ps (j, 1);
        auto k4 = half == 0 ? _mm256_castps256_ps128 (k) : _mm256_extractf128_ps (k, 1);
        _MM_TRANSPOSE4_PS (l4, i4, j4, k4);
        const __m128 rows[4] { l4, i4, j4, k4 };
        const int last = std::min (lanes.used, 4 * half + 4);
        for (int v = 4 * half; v < last; ++v)
            _mm_storeu_ps ((lanes.voices[(size_t) v]->*field)[n].data(), rows[v - 4 * half]);
    }
}

// Stays out of line so its AVX2 instructions sit in a function of their own, entered only after
// process has asked cpuHasAvx2.
__attribute__ ((noinline)) void processAvx2 (const Voice* voices, int numVoices, int numSamples) noexcept
{
    const Lanes<8> lanes (voices, numVoices, 0);
    avx::LaneState state { gather (lanes, component (0)), gather (lanes, component (1)),
                           gather (lanes, component (2)), gather (lanes, component (3)), {}, {}, {}, {} };
    const avx::LaneControls controls { gather (lanes, control (&Voice::ip)), gather (lanes, control (&Voice::im)),
                                       gather (lanes, control (&Voice::jp)), gather (lanes, control (&Voice::jm)),
                                       gather (lanes, control (&Voice::kp)), gather (lanes, control (&Voice::km)),
                                       gather (lanes, control (&Voice::clip)), gather (lanes, control (&Voice::phaseIncrement)) };
    __m256 firstKick[3], laterKick[3];
    for (size_t c = 0; c < 3; ++c)
    {
        firstKick[c] = gather (lanes, kick (c, true));
        laterKick[c] = gather (lanes, kick (c, false));
    }

    for (int n = 0; n < numSamples; ++n)
    {
        const auto& kick = n == 0 ? firstKick : laterKick;
        avx::step (state, controls, kick[0], kick[1], kick[2]);
        store8 (lanes, state.l, state.i, state.j, state.k, &Voice::trace, n);
    }

    store8 (lanes, state.l, state.i, state.j, state.k, &Voice::state, 0);
    store8 (lanes, state.nl, state.ni, state.nj, state.nk, &Voice::normalised, 0);
}
} // namespace
ZYO_AVX2_END

void QuaternionPack::process (const Voice* voices, int numVoices, int numSamples, Kernel kernel) noexcept
{
    // An empty call leaves every output untouched, and the kernels below can rely on having one
    // voice and one sample.
    if (numVoices <= 0 || numSamples <= 0)
        return;
    numVoices = std::min (numVoices, kMaxVoices);
    // Up to four voices already fit one SSE register, so the wider kernel is used only from five
    // upwards. Kernel::sse forces the two-pack route for the same voices.
    if (numVoices > kLanes && kernel == Kernel::best && cpuHasAvx2())
        processAvx2 (voices, numVoices, numSamples);
    else if (numVoices <= kLanes)
        processPacks<1> (voices, numVoices, numSamples);
    else
        processPacks<2> (voices, numVoices, numSamples);
}
} // namespace zyo
