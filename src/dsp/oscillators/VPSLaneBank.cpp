// Nothing here reads floating-point exception flags; without this GCC refuses to run the lane
// loops eight-wide because a comparison could raise one. It comes first so the inlined helpers
// share the setting.
#if defined(__GNUC__) && ! defined(__clang__)
    #pragma GCC optimize("no-trapping-math")
#endif

#include "dsp/oscillators/VPSLaneBank.h"

#include "dsp/CpuFeatures.h"
#include "dsp/SimdOps.h"
#include "dsp/oscillators/VPSCosine.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>


namespace zyo
{
// Relative frequency offsets, scaled by the detune amount and added to 1. At detune 1, lane 0 runs
// about 11 % slow and lane 6 about 10.7 % fast, while the centre lane stays exactly on pitch at
// any finite detune.
const VPSLaneBank::Lanes VPSLaneBank::laneDetune { -0.11002313f, -0.06288439f, -0.019523559f, 0.0f,
                                                   0.019912209f, 0.06216538f,  0.10745242f,   0.0f };

namespace
{
// Octave factors of lanes 0 and 6, and of lanes 1 and 5, per sub mode.
constexpr std::array<float, VPSLaneBank::kNumSubModes> kOuterLanes { 1.0f, 0.5f, 1.0f, 0.5f, 0.25f, 0.25f, 1.0f, 0.5f, 0.25f };
constexpr std::array<float, VPSLaneBank::kNumSubModes> kInnerLanes { 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.25f, 0.25f, 0.25f };

// Spread-curve coefficients, constant term first.
constexpr std::array<double, 10> kDetuneCurve { -0.00062938105,    0.99310904068,    -25.53082013357,  292.27026415909,
                                                -1660.45736652124, 5301.02991774901, -9962.77436276844, 10934.06163409573,
                                                -6475.53840535398, 1596.94586748761 };
} // namespace

// The eight lanes in one AVX register: the same operations in the same order as the portable loop
// below (no fused multiply-adds), so both give the same samples.
ZYO_AVX2_BEGIN
namespace
{
// The ordered comparisons are false for NaN, so a NaN lane takes the low limit; that is a whole
// number and its fraction comes out as 0. The clamp also keeps the integer conversion in range. A
// phase of 1.25 gives 0.25 and -1.25 gives -0.25.
inline __m256 wrapPhase8 (__m256 phase) noexcept
{
    const auto limit = _mm256_set1_ps (8388608.0f);
    const auto low = _mm256_sub_ps (_mm256_setzero_ps(), limit);
    auto clamped = _mm256_blendv_ps (low, phase, _mm256_cmp_ps (phase, low, _CMP_GT_OQ));
    clamped = _mm256_blendv_ps (limit, clamped, _mm256_cmp_ps (clamped, limit, _CMP_LT_OQ));
    return _mm256_sub_ps (clamped, _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (clamped)));
}

// Vector form of shape: both segments are worked out for all lanes and the comparison mask picks
// one per lane. The expressions must keep the scalar grouping, or the rounding of the two paths
// drifts apart.
inline __m256 shape8 (__m256 w, __m256 p, __m256 d, __m256 invD, __m256 invOneMinusD) noexcept
{
    const auto rising = _mm256_mul_ps (_mm256_mul_ps (w, p), invD);
    const auto falling = _mm256_add_ps (w, _mm256_mul_ps (_mm256_mul_ps (_mm256_sub_ps (_mm256_set1_ps (1.0f), w), _mm256_sub_ps (p, d)),
                                                          invOneMinusD));
    return wrapPhase8 (_mm256_blendv_ps (falling, rising, _mm256_cmp_ps (p, d, _CMP_LE_OQ)));
}

inline __m256 cycleCosine8 (__m256 s) noexcept
{
    // The mask keeps the bits of 1.0 only in negative lanes, so -0.25 becomes 0.75 and the other
    // lanes gain 0.
    s = _mm256_add_ps (s, _mm256_and_ps (_mm256_cmp_ps (s, _mm256_setzero_ps(), _CMP_LT_OQ), _mm256_set1_ps (1.0f)));
    const auto x = _mm256_sub_ps (_mm256_mul_ps (_mm256_set1_ps (6.283185307179586f), s), _mm256_set1_ps (3.141592653589793f));
    const auto x2 = _mm256_mul_ps (x, x);
    const auto numerator = _mm256_sub_ps (
        _mm256_set1_ps (39251520.0f),
        _mm256_mul_ps (x2, _mm256_sub_ps (_mm256_set1_ps (18471600.0f),
                                          _mm256_mul_ps (x2, _mm256_sub_ps (_mm256_set1_ps (1075032.0f), _mm256_mul_ps (_mm256_set1_ps (14615.0f), x2))))));
    const auto denominator = _mm256_add_ps (
        _mm256_set1_ps (39251520.0f),
        _mm256_mul_ps (x2, _mm256_add_ps (_mm256_set1_ps (1154160.0f),
                                          _mm256_mul_ps (x2, _mm256_add_ps (_mm256_set1_ps (16632.0f), _mm256_mul_ps (_mm256_set1_ps (127.0f), x2))))));
    return _mm256_div_ps (_mm256_sub_ps (_mm256_setzero_ps(), numerator), denominator);
}

// Advances the eight phases in place and returns plain sums; the caller applies the 1/7 scaling.
// phases, multipliers and both gain arrays must each hold eight floats, though no alignment is
// required.
__attribute__ ((noinline)) VPSLaneBank::Stereo renderAvx2 (float* phases, const float* multipliers, const float* leftGains,
                                                          const float* rightGains, float step, float detune, float d, float v,
                                                          bool antiAliased, float invD, float invOneMinusD) noexcept
{
    // Multiplies in the same order as the portable loop, step by multiplier and then by the detune
    // factor, so that the stored phases match whichever path runs.
    const auto increment = _mm256_mul_ps (_mm256_mul_ps (_mm256_set1_ps (step), _mm256_loadu_ps (multipliers)),
                                          _mm256_add_ps (_mm256_set1_ps (1.0f),
                                                         _mm256_mul_ps (_mm256_set1_ps (detune), _mm256_loadu_ps (VPSLaneBank::laneDetune.data()))));
    const auto p = wrapPhase8 (_mm256_add_ps (_mm256_loadu_ps (phases), increment));
    _mm256_storeu_ps (phases, p);

    const auto dv = _mm256_set1_ps (d), invDv = _mm256_set1_ps (invD), invOneMinusDv = _mm256_set1_ps (invOneMinusD);
    __m256 values;
    if (antiAliased)
    {
        // For v = 2.25 this mixes a quarter of slope 3 with three quarters of slope 2. A whole v
        // gives fraction 0, leaving only the lower slope in the mix.
        const float lo = std::floor (v);
        const float fraction = v - lo;
        values = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (fraction), cycleCosine8 (shape8 (_mm256_set1_ps (lo + 1.0f), p, dv, invDv, invOneMinusDv))),
                                _mm256_mul_ps (_mm256_set1_ps (1.0f - fraction), cycleCosine8 (shape8 (_mm256_set1_ps (lo), p, dv, invDv, invOneMinusDv))));
    }
    else
    {
        values = cycleCosine8 (shape8 (_mm256_set1_ps (v), p, dv, invDv, invOneMinusDv));
    }

    // Both sums as one tree of pairwise additions; they differ from the lane-by-lane order only in
    // the last bits.
    const auto left = _mm256_mul_ps (values, _mm256_loadu_ps (leftGains));
    const auto right = _mm256_mul_ps (values, _mm256_loadu_ps (rightGains));
    const auto left4 = _mm_add_ps (_mm256_castps256_ps128 (left), _mm256_extractf128_ps (left, 1));
    const auto right4 = _mm_add_ps (_mm256_castps256_ps128 (right), _mm256_extractf128_ps (right, 1));
    // The first horizontal add yields two partial left sums followed by two partial right sums;
    // the second leaves the full left sum in element 0 and the right sum in element 1, which the
    // shuffle below moves down for extraction.
    const auto pairs = _mm_hadd_ps (left4, right4);
    const auto sums = _mm_hadd_ps (pairs, pairs);

    VPSLaneBank::Stereo out;
    out.left = _mm_cvtss_f32 (sums);
    out.right = _mm_cvtss_f32 (_mm_shuffle_ps (sums, sums, _MM_SHUFFLE (1, 1, 1, 1)));
    return out;
}
} // namespace
ZYO_AVX2_END

VPSLaneBank::VPSLaneBank()
{
    // Matches sub mode 0: all seven lanes at their own octave, and the padding lane at 0 so that
    // render never moves its phase.
    multipliers.fill (1.0f);
    multipliers[kWidth - 1] = 0.0f;
    setGains (0.0f, 0.0f);
}

float VPSLaneBank::detuneForSpread (float spread) noexcept
{
    // The two ends are answered exactly because the fitted curve misses them slightly: it gives
    // about -0.0006 at 0 and about 0.9992 at 1.
    if (spread == 0.0f)
        return 0.0f;
    if (std::abs (spread - 1.0f) <= std::numeric_limits<float>::epsilon() * std::max (1.0f, std::abs (spread)))
        return 1.0f;

    // Evaluated in double from the highest power down. The coefficients reach about 10934 with
    // alternating signs and cancel to a result near 0..1, which would cost float much of its
    // precision.
    const double s = spread;
    double value = 0.0;
    for (auto it = kDetuneCurve.rbegin(); it != kDetuneCurve.rend(); ++it)
        value = value * s + *it;
    // Negative spreads end here too, since every term of the curve is then negative, as do
    // positive ones below roughly 0.0006.
    if (! (value > 0.0)) // also catches NaN
        return 0.0f;
    return (float) std::min (value, 1.0);
}

// At size 0, a equals b and both channels are identical. At mix 0.5 and size 1, centre is about
// 0.721, a is 0 and b about 1.004, so lanes 1, 4 and 6 sound only on the left and lanes 0, 2 and 5
// only on the right. Each channel's side gains add up to six times side, whatever the size.
void VPSLaneBank::gainsFor (float mix, float size, Lanes& left, Lanes& right) noexcept
{
    const float centre = -0.55366f * mix + 0.99785f;
    const float side = (-0.73764f * mix + 1.2841f) * mix + 0.044372f;
    const float a = side * (1.0f - size);
    const float b = side * (1.0f + size);
    left = { a, b, a, centre, b, a, b, 0.0f };
    right = { b, a, b, centre, a, b, a, 0.0f };
}

void VPSLaneBank::multipliersFor (int subMode, Lanes& m) noexcept
{
    // The range test guards the table lookups. Mode 4, for instance, reads 0.25 and 1, putting
    // lanes 0 and 6 two octaves down and leaving the other audible lanes alone.
    const bool known = subMode >= 0 && subMode < kNumSubModes;
    const float outer = known ? kOuterLanes[(size_t) subMode] : 1.0f;
    const float inner = known ? kInnerLanes[(size_t) subMode] : 1.0f;
    m = { outer, inner, 1.0f, 1.0f, 1.0f, inner, outer, 0.0f };
}

float VPSLaneBank::shape (float w, float p, float d, float invD, float invOneMinusD) noexcept
{
    // Both branches are computed and one is picked, so the lane loop stays free of jumps; the
    // unused one may be infinite at d = 1.
    const float rising = w * p * invD;
    // Runs from w at p = d to 1 at p = 1, meeting the rising segment at the bend. With w = 2 and d
    // = 0.25, p = 0.625 gives 2 - 0.375 / 0.75 = 1.5, which wraps to 0.5. A negative p always lies
    // on the rising side when d is positive.
    const float falling = w + (1.0f - w) * (p - d) * invOneMinusD;
    return wrapPhase (p <= d ? rising : falling);
}

VPSLaneBank::Stereo VPSLaneBank::render (float frequencyHz, float detune, float d, float v, bool antiAliased, float sampleRate) noexcept
{
    const float step = frequencyHz / sampleRate;
    const float invD = 1.0f / d;
    const float invOneMinusD = 1.0f / (1.0f - d);
    constexpr float kLaneNorm = 1.0f / (float) kNumLanes;

    // Both paths update the same phases array, so calls to render and renderPortable can be mixed
    // without a jump in phase.
    if (cpuHasAvx2())
    {
        auto out = renderAvx2 (phases.data(), multipliers.data(), leftGains.data(), rightGains.data(), step, detune, d, v,
                               antiAliased, invD, invOneMinusD);
        out.left *= kLaneNorm;
        out.right *= kLaneNorm;
        return out;
    }
    return renderPortable (frequencyHz, detune, d, v, antiAliased, sampleRate);
}

VPSLaneBank::Stereo VPSLaneBank::renderPortable (float frequencyHz, float detune, float d, float v, bool antiAliased, float sampleRate) noexcept
{
    const float step = frequencyHz / sampleRate;
    const float invD = 1.0f / d;
    const float invOneMinusD = 1.0f / (1.0f - d);
    // Divides by the seven audible lanes, not the array width, because the eighth has zero gain.
    constexpr float kLaneNorm = 1.0f / (float) kNumLanes;
    Lanes values {};

    if (antiAliased)
    {
        // Integer-split slope: the even blend of the two neighbouring integer slopes keeps the
        // bent phase continuous at the period's end.
        const float lo = std::floor (v);
        const float fraction = v - lo;
        for (int k = 0; k < kWidth; ++k)
        {
            // The phase moves before it is read, so the first sample after resetPhases is already
            // one increment in. At 480 Hz and 48 kHz, step is 0.01; lane 0 at detune 1 with
            // multiplier 0.5 moves by about 0.00445.
            const float p = wrapPhase (phases[(size_t) k] + step * multipliers[(size_t) k] * (1.0f + detune * laneDetune[(size_t) k]));
            phases[(size_t) k] = p;
            values[(size_t) k] = fraction * cycleCosine (shape (lo + 1.0f, p, d, invD, invOneMinusD))
                                 + (1.0f - fraction) * cycleCosine (shape (lo, p, d, invD, invOneMinusD));
        }
    }
    else
    {
        for (int k = 0; k < kWidth; ++k)
        {
            const float p = wrapPhase (phases[(size_t) k] + step * multipliers[(size_t) k] * (1.0f + detune * laneDetune[(size_t) k]));
            phases[(size_t) k] = p;
            values[(size_t) k] = cycleCosine (shape (v, p, d, invD, invOneMinusD));
        }
    }

    Stereo out;
    // Summed apart from the lane loop, which leaves that loop with no value carried from one lane
    // to the next.
    for (int k = 0; k < kWidth; ++k)
    {
        out.left += values[(size_t) k] * leftGains[(size_t) k];
        out.right += values[(size_t) k] * rightGains[(size_t) k];
    }
    out.left *= kLaneNorm;
    out.right *= kLaneNorm;
    return out;
}

void VPSLaneBank::advance (float frequencyHz, float detune, float sampleRate, int numSamples) noexcept
{
    const float step = frequencyHz / sampleRate;
    // The padding lane moves here as well, at the undetuned step, but its zero gain keeps it out
    // of the output. A numSamples of 0 or less leaves every phase as it was.
    for (int k = 0; k < kWidth; ++k)
        phases[(size_t) k] = advancePhase (phases[(size_t) k], step * (1.0f + detune * laneDetune[(size_t) k]), numSamples);
}

void VPSLaneBank::resetPhases() noexcept
{
    // Only the phases restart, all lanes together; gains and sub-mode multipliers stay as they
    // were set.
    phases.fill (0.0f);
}
} // namespace zyo
