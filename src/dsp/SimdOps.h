#pragma once

#include <immintrin.h>

namespace zyo::simd
{
// The few lane operations the packed kernels are written in, once per register width, so that one
// kernel source compiles for both. minimum and maximum return their second operand when either is
// NaN; the comparisons are ordered (false for NaN).
namespace sse
{
using Vec = __m128;
inline Vec splat (float v) noexcept { return _mm_set1_ps (v); }
inline Vec add (Vec a, Vec b) noexcept { return _mm_add_ps (a, b); }
inline Vec sub (Vec a, Vec b) noexcept { return _mm_sub_ps (a, b); }
inline Vec mul (Vec a, Vec b) noexcept { return _mm_mul_ps (a, b); }
inline Vec div (Vec a, Vec b) noexcept { return _mm_div_ps (a, b); }
inline Vec root (Vec a) noexcept { return _mm_sqrt_ps (a); }
inline Vec minimum (Vec a, Vec b) noexcept { return _mm_min_ps (a, b); }
inline Vec maximum (Vec a, Vec b) noexcept { return _mm_max_ps (a, b); }
inline Vec atLeast (Vec a, Vec b) noexcept { return _mm_cmpge_ps (a, b); }
inline Vec atMost (Vec a, Vec b) noexcept { return _mm_cmple_ps (a, b); }
inline Vec below (Vec a, Vec b) noexcept { return _mm_cmplt_ps (a, b); }
inline Vec select (Vec mask, Vec ifTrue, Vec ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}
} // namespace sse

// Compiled for AVX2 only; call these only from code in an AVX2 target region that runs after
// cpuHasAvx2() said yes.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx
{
using Vec = __m256;
inline Vec splat (float v) noexcept { return _mm256_set1_ps (v); }
inline Vec add (Vec a, Vec b) noexcept { return _mm256_add_ps (a, b); }
inline Vec sub (Vec a, Vec b) noexcept { return _mm256_sub_ps (a, b); }
inline Vec mul (Vec a, Vec b) noexcept { return _mm256_mul_ps (a, b); }
inline Vec div (Vec a, Vec b) noexcept { return _mm256_div_ps (a, b); }
inline Vec root (Vec a) noexcept { return _mm256_sqrt_ps (a); }
inline Vec minimum (Vec a, Vec b) noexcept { return _mm256_min_ps (a, b); }
inline Vec maximum (Vec a, Vec b) noexcept { return _mm256_max_ps (a, b); }
inline Vec atLeast (Vec a, Vec b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
inline Vec atMost (Vec a, Vec b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LE_OQ); }
inline Vec below (Vec a, Vec b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
inline Vec select (Vec mask, Vec ifTrue, Vec ifFalse) noexcept { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }
} // namespace avx
#pragma GCC pop_options
} // namespace zyo::simd
