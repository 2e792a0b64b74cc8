#pragma once

#include <immintrin.h>

// Code between ZYO_AVX2_BEGIN and ZYO_AVX2_END is compiled for AVX2, every function in it with its
// own target attribute (GCC through its target pragma, Clang through an attribute pushed onto each
// function), so the rest of the binary stays baseline x86-64. ZYO_AVX2_FMA_BEGIN adds fused
// multiply-adds: GCC then fuses any product and sum it sees, so only kernels that are allowed to
// round differently from their scalar form use it. Call such code only after cpuHasAvx2() (or
// cpuHasAvx2Fma()) said yes.
#if defined(__clang__)
    #define ZYO_AVX2_BEGIN _Pragma ("clang attribute push (__attribute__ ((target (\"avx2\"))), apply_to = function)")
    #define ZYO_AVX2_FMA_BEGIN _Pragma ("clang attribute push (__attribute__ ((target (\"avx2,fma\"))), apply_to = function)")
    #define ZYO_AVX2_END _Pragma ("clang attribute pop")
#else
    #define ZYO_AVX2_BEGIN _Pragma ("GCC push_options") _Pragma ("GCC target (\"avx2\")")
    #define ZYO_AVX2_FMA_BEGIN _Pragma ("GCC push_options") _Pragma ("GCC target (\"avx2,fma\")")
    #define ZYO_AVX2_END _Pragma ("GCC pop_options")
#endif

namespace zyo::simd
{
// The few lane operations the packed kernels are written in, once per register width, so that one
// kernel source compiles for both. minimum and maximum return their second operand when either is
// NaN; the comparisons are ordered (false for NaN).
namespace sse
{
using Vec = __m128;
constexpr int kWidth = 4;
inline Vec splat (float v) noexcept { return _mm_set1_ps (v); }
inline Vec load (const float* p) noexcept { return _mm_loadu_ps (p); }
inline void store (float* p, Vec v) noexcept { _mm_storeu_ps (p, v); }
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
// Zero where the mask is set, the value elsewhere.
inline Vec zeroWhere (Vec mask, Vec v) noexcept { return _mm_andnot_ps (mask, v); }
inline bool anySet (Vec mask) noexcept { return _mm_movemask_ps (mask) != 0; }
inline bool allSet (Vec mask) noexcept { return _mm_movemask_ps (mask) == 0xf; }
// a * b + c, as a product and a sum (two roundings).
inline Vec mulAdd (Vec a, Vec b, Vec c) noexcept { return _mm_add_ps (_mm_mul_ps (a, b), c); }
// Whole part toward zero and toward minus infinity, for values within +-2^23 (beyond, every float
// is whole already, but the conversion would overflow: callers clamp first).
inline Vec truncated (Vec a) noexcept { return _mm_cvtepi32_ps (_mm_cvttps_epi32 (a)); }
inline Vec floored (Vec a) noexcept
{
    const auto t = truncated (a);
    return _mm_sub_ps (t, _mm_and_ps (_mm_cmpgt_ps (t, a), _mm_set1_ps (1.0f)));
}
// A finite value brought into the range the whole-part conversions above take.
inline Vec convertible (Vec a) noexcept { return _mm_min_ps (_mm_max_ps (a, _mm_set1_ps (-8388608.0f)), _mm_set1_ps (8388608.0f)); }
// Row r of the result is element r of every input row.
inline void transpose (Vec (&rows)[kWidth]) noexcept { _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]); }
} // namespace sse

// Compiled for AVX2 only; call these only from code in an AVX2 region that runs after
// cpuHasAvx2() said yes.
ZYO_AVX2_BEGIN
namespace avx
{
using Vec = __m256;
constexpr int kWidth = 8;
inline Vec splat (float v) noexcept { return _mm256_set1_ps (v); }
inline Vec load (const float* p) noexcept { return _mm256_loadu_ps (p); }
inline void store (float* p, Vec v) noexcept { _mm256_storeu_ps (p, v); }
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
inline Vec zeroWhere (Vec mask, Vec v) noexcept { return _mm256_andnot_ps (mask, v); }
inline bool anySet (Vec mask) noexcept { return _mm256_movemask_ps (mask) != 0; }
inline bool allSet (Vec mask) noexcept { return _mm256_movemask_ps (mask) == 0xff; }
inline Vec truncated (Vec a) noexcept { return _mm256_round_ps (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
inline Vec floored (Vec a) noexcept { return _mm256_round_ps (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
// The rounding instructions take any finite value.
inline Vec convertible (Vec a) noexcept { return a; }

inline void transpose (Vec (&rows)[kWidth]) noexcept
{
    Vec t[kWidth], u[kWidth];
    for (int i = 0; i < kWidth; i += 2)
    {
        t[i] = _mm256_unpacklo_ps (rows[i], rows[i + 1]);
        t[i + 1] = _mm256_unpackhi_ps (rows[i], rows[i + 1]);
    }
    for (int i = 0; i < kWidth; i += 4)
    {
        u[i] = _mm256_shuffle_ps (t[i], t[i + 2], _MM_SHUFFLE (1, 0, 1, 0));
        u[i + 1] = _mm256_shuffle_ps (t[i], t[i + 2], _MM_SHUFFLE (3, 2, 3, 2));
        u[i + 2] = _mm256_shuffle_ps (t[i + 1], t[i + 3], _MM_SHUFFLE (1, 0, 1, 0));
        u[i + 3] = _mm256_shuffle_ps (t[i + 1], t[i + 3], _MM_SHUFFLE (3, 2, 3, 2));
    }
    for (int i = 0; i < 4; ++i)
    {
        rows[i] = _mm256_permute2f128_ps (u[i], u[i + 4], 0x20);
        rows[i + 4] = _mm256_permute2f128_ps (u[i], u[i + 4], 0x31);
    }
}
} // namespace avx
ZYO_AVX2_END

// The AVX2 operations with a fused multiply-add, for kernels whose results are tested against
// their exact form with a tolerance rather than bit for bit.
ZYO_AVX2_FMA_BEGIN
namespace avxfma
{
using namespace avx;
inline Vec mulAdd (Vec a, Vec b, Vec c) noexcept { return _mm256_fmadd_ps (a, b, c); }
} // namespace avxfma
ZYO_AVX2_END
} // namespace zyo::simd
