#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace zyo
{
// Per-sample coefficient maps of the West Coast filter as linearly interpolated tables, so a
// moving light costs a few multiplies instead of exp2, tan, a division and a double exponential.
// Interpolation keeps every entry within kGateTolerance (relative) and kCurveTolerance (absolute)
// of the exact maps; the indexing clamps instead of branching.
class WestCoastMaps
{
public:
    // Low-pass coefficients for a cutoff at 2^t times the sample rate.
    struct GateCoefficients
    {
        float g;           // tan (pi * cutoff / rate)
        float twoPoleScale; // 1 / (1 + g (g + damping))
        float onePoleGain;  // g / (1 + g)
    };

    static constexpr double kDamping = 0.8;
    static constexpr float kMinLog2Ratio = -20.0f;
    static constexpr float kMaxLog2Ratio = -2.0f;
    static constexpr float kGateStepsPerOctave = 64.0f;
    static constexpr int kGateSteps = (int) ((kMaxLog2Ratio - kMinLog2Ratio) * kGateStepsPerOctave);
    static constexpr double kGateTolerance = 1.0e-4; // under 0.2 cent of cutoff

    static constexpr float kCurveTop = 1.5f; // the curve is above 1 from here on, so the light is full
    static constexpr float kCurveStepsPerUnit = 1024.0f;
    static constexpr int kCurveSteps = (int) (kCurveTop * kCurveStepsPerUnit);
    static constexpr double kCurveTolerance = 5.0e-6;

    static GateCoefficients exactGate (double log2Ratio) noexcept
    {
        const double g = std::tan (3.141592653589793 * std::exp2 (log2Ratio));
        return { (float) g, (float) (1.0 / (1.0 + g * (g + kDamping))), (float) (g / (1.0 + g)) };
    }

    static double exactCurve (double x) noexcept
    {
        return 1.0427117679824507 * std::exp (-std::exp (-8.0 * x + 3.2)) - 0.042503225628854252;
    }

    static GateCoefficients gate (float log2Ratio) noexcept
    {
        const auto& t = tables();
        const float pos = std::min (std::max ((log2Ratio - kMinLog2Ratio) * kGateStepsPerOctave, 0.0f), (float) kGateSteps);
        const auto i = (size_t) pos;
        const float f = pos - (float) i;
        const auto& a = t.gate[i];
        const auto& b = t.gate[i + 1];
        return { a.g + f * (b.g - a.g), a.twoPoleScale + f * (b.twoPoleScale - a.twoPoleScale),
                 a.onePoleGain + f * (b.onePoleGain - a.onePoleGain) };
    }

    // The Gompertz response of the lamp; beyond the table the caller's clamp to 1 holds.
    static float curve (float x) noexcept
    {
        const auto& t = tables();
        const float pos = std::min (std::max (x * kCurveStepsPerUnit, 0.0f), (float) kCurveSteps);
        const auto i = (size_t) pos;
        const float f = pos - (float) i;
        return t.curve[i] + f * (t.curve[i + 1] - t.curve[i]);
    }

private:
    struct Tables
    {
        // One spare entry at the top so the last step interpolates without a branch.
        std::array<GateCoefficients, (size_t) kGateSteps + 2> gate {};
        std::array<float, (size_t) kCurveSteps + 2> curve {};

        Tables() noexcept
        {
            for (size_t i = 0; i < gate.size(); ++i)
                gate[i] = exactGate (kMinLog2Ratio + (double) i / kGateStepsPerOctave);
            for (size_t i = 0; i < curve.size(); ++i)
                curve[i] = (float) exactCurve ((double) i / kCurveStepsPerUnit);
        }
    };

    static const Tables& tables() noexcept { return instance; }

    static const Tables instance;
};

// Built at load time, before any audio callback can run.
inline const WestCoastMaps::Tables WestCoastMaps::instance;
} // namespace zyo
