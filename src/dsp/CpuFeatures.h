#pragma once

namespace zyo
{
// Whether the processor runs AVX2 code: the kernels that have an AVX2 form choose it at run time,
// so the binary itself stays baseline x86-64.
inline bool cpuHasAvx2() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = __builtin_cpu_supports ("avx2");
    return has;
#else
    return false;
#endif
}

// AVX2 together with fused multiply-adds (every AVX2 processor made so far has both, but they are
// separate features).
inline bool cpuHasAvx2Fma() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    return has;
#else
    return false;
#endif
}
} // namespace zyo
