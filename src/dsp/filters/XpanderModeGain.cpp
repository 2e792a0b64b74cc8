#include "dsp/filters/XpanderModeGain.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zyo
{
namespace
{
// Points on the half circle (the other half mirrors it). The mix is a polynomial of degree four
// in the point on the circle, so its peak between two points exceeds theirs by under 1e-4 of it.
constexpr int kSteps = 1024;
} // namespace

double xpanderModeGain (const XpanderFilterMode& mode) noexcept
{
    // Weights of 1, L, L^2, ... as the channel applies them.
    double weights[XpanderFilterMode::kNumCoeffs] {};
    if (mode.bypassFirstStage)
    {
        weights[0] = (double) mode.coeffs[0] + (double) mode.coeffs[1];
        for (int i = 2; i < XpanderFilterMode::kNumCoeffs; ++i)
            weights[i - 1] = mode.coeffs[i];
    }
    else
    {
        for (int i = 0; i < XpanderFilterMode::kNumCoeffs; ++i)
            weights[i] = mode.coeffs[i];
    }

    double peak = 0.0;
    for (int step = 0; step <= kSteps; ++step)
    {
        const auto angle = 3.141592653589793 * step / kSteps;
        const auto stage = 0.5 * (1.0 + std::polar (1.0, angle));

        std::complex<double> mix = 0.0;
        for (int i = XpanderFilterMode::kNumCoeffs; --i >= 0;)
            mix = mix * stage + weights[i];

        peak = std::max (peak, std::abs (mix));
    }

    return peak * (double) mode.makeupGain;
}
} // namespace zyo
