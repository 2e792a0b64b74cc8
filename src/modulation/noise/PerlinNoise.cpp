/*
 * Computes repeatable 2D gradient noise in the range -1 to 1. genUniformGrid2D calls fractal2D for
 * each grid point, which adds up octaves of perlin2D, which blends four hashed corner gradients.
 * No state is kept, so equal inputs give equal values.
 */
#include "modulation/noise/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zyo::noise
{
namespace
{
// Unit gradients in eight directions.
constexpr double kDiagonal = 0.70710678118654752;
constexpr double kGradients[8][2] = { { 1.0, 0.0 },        { kDiagonal, kDiagonal },   { 0.0, 1.0 },
                                      { -kDiagonal, kDiagonal }, { -1.0, 0.0 },     { -kDiagonal, -kDiagonal },
                                      { 0.0, -1.0 },       { kDiagonal, -kDiagonal } };

// With unit gradients 2D Perlin noise peaks at sqrt(0.5); this brings the peak to 1.
constexpr double kOutputScale = 1.41421356237309505;

// Integer hash of a lattice point and the seed (multiply-xorshift mixing).
inline std::uint32_t hashLattice (std::int64_t ix, std::int64_t iy, int seed) noexcept
{
    auto h = (std::uint64_t) ix * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t) iy * 0xC2B2AE3D27D4EB4Full;
    // The seed becomes unsigned 32-bit first, so a negative seed is not sign-extended into the
    // upper half.
    h ^= (std::uint64_t) (std::uint32_t) seed * 0x165667B19E3779F9ull;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return (std::uint32_t) h;
}

inline double gradientDot (std::int64_t ix, std::int64_t iy, int seed, double dx, double dy) noexcept
{
    // The low three bits choose one of the eight gradients.
    const auto& g = kGradients[hashLattice (ix, iy, seed) & 7u];
    return g[0] * dx + g[1] * dy;
}

// Quintic fade: zero first and second derivatives at the cell edges.
inline double fade (double t) noexcept
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

inline double lerp (double a, double b, double t) noexcept
{
    return a + t * (b - a);
}
} // namespace

float PerlinNoise::perlin2D (double x, double y, int seed) noexcept
{
    if (! std::isfinite (x) || ! std::isfinite (y))
        return 0.0f;

    // floor, not a cast, keeps the offsets in 0 to 1 for negative input: x = -0.25 gives cell -1
    // and dx = 0.75.
    const auto fx = std::floor (x);
    const auto fy = std::floor (y);
    const auto ix = (std::int64_t) fx;
    const auto iy = (std::int64_t) fy;
    const auto dx = x - fx;
    const auto dy = y - fy;

    const auto n00 = gradientDot (ix, iy, seed, dx, dy);
    const auto n10 = gradientDot (ix + 1, iy, seed, dx - 1.0, dy);
    const auto n01 = gradientDot (ix, iy + 1, seed, dx, dy - 1.0);
    const auto n11 = gradientDot (ix + 1, iy + 1, seed, dx - 1.0, dy - 1.0);

    const auto u = fade (dx);
    const auto v = fade (dy);
    const auto value = lerp (lerp (n00, n10, u), lerp (n01, n11, u), v) * kOutputScale;
    return (float) std::clamp (value, -1.0, 1.0);
}

float PerlinNoise::fractal2D (double x, double y, int seed, int octaves) noexcept
{
    octaves = std::clamp (octaves, 1, kMaxOctaves);

    double sum = 0.0;
    double amplitude = 1.0;
    double amplitudeSum = 0.0;
    double frequency = 1.0;

    for (int o = 0; o < octaves; ++o)
    {
        // Each octave has its own seed; the unsigned sum wraps where a signed one would overflow.
        sum += amplitude * (double) perlin2D (x * frequency, y * frequency, (int) ((unsigned int) seed + (unsigned int) o));
        amplitudeSum += amplitude;
        amplitude *= kGain;
        frequency *= kLacunarity;
    }

    // Dividing by the summed amplitudes keeps the range independent of the octave count. At least
    // one octave runs, so the divisor is not zero.
    return (float) std::clamp (sum / amplitudeSum, -1.0, 1.0);
}

// Writes row by row, x fastest, so out needs room for xSize * ySize floats. A size of zero or less
// writes nothing.
void PerlinNoise::genUniformGrid2D (float* out, int xStart, int yStart, int xSize, int ySize,
                                    float frequency, int seed, int octaves) noexcept
{
    if (out == nullptr)
        return;

    for (int j = 0; j < ySize; ++j)
        for (int i = 0; i < xSize; ++i)
            *out++ = fractal2D (((double) xStart + i) * (double) frequency,
                                ((double) yStart + j) * (double) frequency, seed, octaves);
}
} // namespace zyo::noise
