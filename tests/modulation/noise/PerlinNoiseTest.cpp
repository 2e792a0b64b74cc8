/*
 * Checks seeded 2D Perlin noise at three levels that build on each other: one octave, a weighted
 * sum of octaves, and a grid filled from that sum. The single octave is held to fixed points, the
 * layered value is rebuilt from single octaves, and the grid is compared with the layered function
 * sample by sample. A change in the single octave can therefore show up in several tests at once.
 */
#include <gtest/gtest.h>

#include "modulation/noise/PerlinNoise.h"

#include <cmath>
#include <vector>

using namespace zyo;

using zyo::noise::PerlinNoise;

TEST (PerlinNoise, DeterministicPerSeedAndZeroOnTheLattice)
{
    for (const auto seed : { 0, 5462, -17, 2147483647 })
    {
        for (int i = 0; i < 50; ++i)
        {
            const auto x = i * 0.37 - 5.0;
            const auto y = i * -0.61 + 3.0;
            ASSERT_EQ (PerlinNoise::perlin2D (x, y, seed), PerlinNoise::perlin2D (x, y, seed));
            ASSERT_EQ (PerlinNoise::fractal2D (x, y, seed, 3), PerlinNoise::fractal2D (x, y, seed, 3));
        }
        // Whole-number coordinates are lattice points, where the noise is exactly 0 whatever the
        // seed. The second pair asks the same far from the origin; doubles hold both values
        // exactly.
        EXPECT_EQ (PerlinNoise::perlin2D (3.0, -8.0, seed), 0.0f);
        EXPECT_EQ (PerlinNoise::perlin2D (-1.0e6, 2.0e6, seed), 0.0f);
    }

    // Another seed is another field.
    int differing = 0;
    // The offsets 0.1 and 0.2 keep i = 0 off the lattice, where both seeds would give 0 and count
    // as equal.
    for (int i = 0; i < 100; ++i)
        differing += PerlinNoise::perlin2D (i * 0.53 + 0.1, i * 0.29 + 0.2, 1) != PerlinNoise::perlin2D (i * 0.53 + 0.1, i * 0.29 + 0.2, 2);
    EXPECT_GT (differing, 90);
    // NaN has no cell to fall in, and the result must be a plain 0 rather than another NaN.
    EXPECT_EQ (PerlinNoise::perlin2D (std::nan (""), 0.0, 1), 0.0f);
}

TEST (PerlinNoise, RangeSpreadAndContinuity)
{
    for (const auto octaves : { 1, 2, 3 })
    {
        double sum = 0.0, sumSquares = 0.0, largestStep = 0.0;
        float minimum = 1.0f, maximum = -1.0f;
        // 200 samples 0.05 apart span 10 units, so the statistics cover about 10 x 10 lattice
        // cells.
        constexpr int n = 200;
        float previous = 0.0f;
        for (int j = 0; j < n; ++j)
        {
            for (int i = 0; i < n; ++i)
            {
                const auto v = PerlinNoise::fractal2D (i * 0.05, j * 0.05, 77, octaves);
                ASSERT_GE (v, -1.0f);
                ASSERT_LE (v, 1.0f);
                sum += v;
                sumSquares += (double) v * v;
                minimum = std::min (minimum, v);
                maximum = std::max (maximum, v);
                // At i = 0 the previous value belongs to the far end of the row before, so that
                // jump is not a step in x.
                if (i > 0)
                    largestStep = std::max (largestStep, (double) std::abs (v - previous));
                previous = v;
            }
        }
        const auto mean = sum / (n * n);
        // Root of the mean square less the squared mean; a field that is nearly flat would fail
        // the lower bound.
        const auto deviation = std::sqrt (sumSquares / (n * n) - mean * mean);
        EXPECT_NEAR (mean, 0.0, 0.08) << octaves;
        EXPECT_GT (deviation, 0.12) << octaves;
        EXPECT_LT (minimum, -0.5f) << octaves;
        EXPECT_GT (maximum, 0.5f) << octaves;
        // Smooth: a step of 0.05 in x never jumps far (steeper with more octaves).
        EXPECT_LT (largestStep, 0.15 * octaves) << octaves;
    }
}

TEST (PerlinNoise, FractalLayersSeedPlusOneDoubleFrequencyHalfAmplitude)
{
    for (int i = 0; i < 40; ++i)
    {
        const auto x = 0.13 + i * 0.71;
        const auto y = -2.4 + i * 0.37;
        const auto p0 = (double) PerlinNoise::perlin2D (x, y, 9);
        // Layer k uses seed 9 + k and coordinates times 2^k. Dividing by the sum of the weights, 1
        // + 0.5 + 0.25 = 1.75, keeps the result within the range of one octave.
        const auto p1 = (double) PerlinNoise::perlin2D (2 * x, 2 * y, 10);
        const auto p2 = (double) PerlinNoise::perlin2D (4 * x, 4 * y, 11);
        EXPECT_FLOAT_EQ (PerlinNoise::fractal2D (x, y, 9, 1), (float) p0);
        EXPECT_NEAR (PerlinNoise::fractal2D (x, y, 9, 2), (p0 + 0.5 * p1) / 1.5, 1e-6);
        EXPECT_NEAR (PerlinNoise::fractal2D (x, y, 9, 3), (p0 + 0.5 * p1 + 0.25 * p2) / 1.75, 1e-6);
    }
    EXPECT_EQ (PerlinNoise::fractal2D (0.3, 0.4, 9, 0), PerlinNoise::fractal2D (0.3, 0.4, 9, 1));  // clamped
}

TEST (PerlinNoise, UniformGridSamplesIntegerPointsScaledByFrequency)
{
    struct Case
    {
        int xStart, yStart, xSize, ySize;
        float frequency;
        int seed, octaves;
    };
    const Case cases[] = { { 0, 0, 4, 3, 0.01f, 5462, 2 }, { -300, 127, 1, 1, 0.1f, 1, 1 }, { 1000000, -5, 3, 2, 0.037f, -9, 3 } };
    for (const auto& c : cases)
    {
        // 99 lies outside the noise range, so a cell that was never written fails the comparison.
        std::vector<float> grid ((size_t) (c.xSize * c.ySize), 99.0f);
        PerlinNoise::genUniformGrid2D (grid.data(), c.xStart, c.yStart, c.xSize, c.ySize, c.frequency, c.seed, c.octaves);
        for (int j = 0; j < c.ySize; ++j)
            for (int i = 0; i < c.xSize; ++i)
                EXPECT_EQ (grid[(size_t) (j * c.xSize + i)],
                           PerlinNoise::fractal2D ((c.xStart + i) * (double) c.frequency, (c.yStart + j) * (double) c.frequency,
                                                   c.seed, c.octaves));
    }
}
