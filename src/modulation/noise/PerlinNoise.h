#pragma once

namespace zyo::noise
{
// Deterministic 2D gradient (Perlin) noise and fractal Brownian motion over it. Plain functions
// on plain numbers, shared by the noise-field modulator and the editor's noise-field pad.
// Values lie in [-1, 1]; the same coordinates and seed always give the same value.
struct PerlinNoise
{
    static constexpr int kMaxOctaves = 8;
    static constexpr double kGain = 0.5;        // amplitude factor per octave
    static constexpr double kLacunarity = 2.0;  // frequency factor per octave

    // Single-octave noise at (x, y). Zero on every integer lattice point.
    static float perlin2D (double x, double y, int seed) noexcept;

    // octaves layers (1 to kMaxOctaves; out-of-range counts are clamped): layer o uses
    // seed + o, frequency 2^o and amplitude 0.5^o; the sum is divided by the sum of the
    // amplitudes so that it stays in [-1, 1]. One octave is plain perlin2D.
    static float fractal2D (double x, double y, int seed, int octaves) noexcept;

    // Fills out (xSize x ySize values, x fastest) with fractal2D sampled on the integer grid
    // starting at (xStart, yStart), each grid point scaled by frequency.
    static void genUniformGrid2D (float* out, int xStart, int yStart, int xSize, int ySize,
                                  float frequency, int seed, int octaves) noexcept;
};
} // namespace zyo::noise
