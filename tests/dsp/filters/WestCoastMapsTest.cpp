/*
 * Sweeps the approximations in WestCoastMaps against the exact functions they replace and holds
 * the worst error to the tolerance constants that the class itself declares, so a looser constant
 * also loosens these tests.
 */
#include <gtest/gtest.h>

#include "dsp/filters/WestCoastMaps.h"

#include <algorithm>
#include <cmath>

using zyo::WestCoastMaps;

namespace
{
double relativeError (double approx, double exact) { return std::abs (approx - exact) / std::abs (exact); }
} // namespace

TEST (WestCoastMaps, GateCoefficientsStayWithinToleranceOverEveryCutoffRatio)
{
    // From 10 Hz at several MHz up to the 0.225 ceiling, sampled off the table's grid too.
    const double top = std::log2 (0.225);
    double worst[3] = {};
    for (double t = WestCoastMaps::kMinLog2Ratio; t <= top; t += 1.0 / 997.0)
    {
        const auto approx = WestCoastMaps::gate ((float) t);
        // The ratio is cutoff over sample rate, passed as its log2. At the top, 0.225, g is 0.854,
        // the two-pole scale 0.414 and the one-pole gain 0.461.
        const double g = std::tan (3.141592653589793 * std::exp2 (t));
        const double exact[3] = { g, 1.0 / (1.0 + g * (g + 0.8)), g / (1.0 + g) };
        const double got[3] = { approx.g, approx.twoPoleScale, approx.onePoleGain };
        for (int k = 0; k < 3; ++k)
            worst[k] = std::max (worst[k], relativeError (got[k], exact[k]));
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_LE (worst[k], WestCoastMaps::kGateTolerance) << k;
}

TEST (WestCoastMaps, LightCurveStaysWithinToleranceAndSaturatesAtFullLight)
{
    // Drive, strike transients and rises can push the lamp's input past 1 before the clamp.
    double worst = 0.0;
    for (double x = 0.0; x <= 3.0; x += 1.0 / 3331.0)
    {
        const double exact = std::clamp (WestCoastMaps::exactCurve (x), 0.0, 1.0);
        const double got = std::clamp ((double) WestCoastMaps::curve ((float) x), 0.0, 1.0);
        worst = std::max (worst, std::abs (got - exact));
    }
    EXPECT_LE (worst, WestCoastMaps::kCurveTolerance);
    // Both ends must be exact after the clamp, not merely close: an input of 0 gives 0 and one of
    // 2.5 gives 1.
    EXPECT_EQ (std::clamp ((double) WestCoastMaps::curve (0.0f), 0.0, 1.0), 0.0);
    EXPECT_EQ (std::clamp ((double) WestCoastMaps::curve (2.5f), 0.0, 1.0), 1.0);
}
