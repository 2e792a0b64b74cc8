/*
 * Folds a signal by summing five dead-zone cells with the direct signal, then smooths it and
 * removes its DC. process runs the whole chain and fold just the first part; both advance the
 * per-cell history, so each input sample should go through one of them once. prepare must come
 * first, because the tone and DC coefficients depend on the sample rate.
 */
#pragma once

#include <array>
#include <cmath>

namespace zyo
{
// Five-cell wavefolder with a band-limited ramp correction at every fold, followed by the tone
// low-pass and a DC blocker. Small signals (below 0.4 at drive 1) pass as five times the input.
class WestCoastFolder
{
public:
    static constexpr int kNumCells = 5;

    // The offset is about slope * threshold (0.8333 x 0.6 = 0.5), so a cell gives almost nothing
    // up to its threshold and rises from there without a step.
    struct Cell
    {
        float threshold, slope, offset, gain;
    };

    static constexpr std::array<Cell, kNumCells> kCells { { { 0.6f, 0.8333f, 0.5f, -12.0f },
                                                            { 2.994f, 0.3768f, 1.1281f, -27.777f },
                                                            { 5.46f, 0.2829f, 1.5446f, -21.428f },
                                                            { 1.8f, 0.5743f, 1.0338f, 17.647f },
                                                            { 4.08f, 0.2673f, 1.0907f, 36.363f } } };

    static constexpr float kClassicToneHz = 1330.0f;
    static constexpr float kBrightToneHz = 5000.0f;
    static constexpr float kToneLimit = 2.0f;
    static constexpr float kPi = 3.14159265358979f;

    void prepare (float rate) noexcept
    {
        sampleRate = rate;
        // Puts the DC blocker's corner near 5 Hz at any usual rate; at 44.1 kHz the coefficient is
        // about 0.9993.
        dcCoefficient = 1.0f - 10.0f * kPi / rate;
        setBright (false);
        reset();
    }

    void reset() noexcept
    {
        previousAbs.fill (0.0f);
        previousInput.fill (0.0f);
        pendingCorrection.fill (0.0f);
        toneState = dcPreviousInput = dcPreviousOutput = 0.0f;
    }

    // Recomputes the tone coefficient for the "Classic" (1330 Hz) or "Bright" (5000 Hz) corner.
    void setBright (bool bright) noexcept
    {
        // The corner is kept just under half the sample rate. At 44.1 kHz, 1330 Hz gives toneA of
        // about 0.159.
        const float fc = std::fmin (sampleRate * 0.4999f, bright ? kBrightToneHz : kClassicToneHz);
        const float period = 1.0f / sampleRate;
        toneA = period / (1.0f / (2.0f * kPi * fc) + period);
    }

    // The folder alone: x = drive * (in + symmetry / 2).
    float fold (float in, float drive, float symmetry) noexcept
    {
        const float x = drive * (in + 0.5f * symmetry);
        const float v = 1.5f * x;
        const float a = std::abs (v);
        float sum = 0.0f;

        for (size_t k = 0; k < (size_t) kNumCells; ++k)
        {
            const auto& cell = kCells[k];
            float correction = pendingCorrection[k];
            pendingCorrection[k] = 0.0f;

            const float prevA = previousAbs[k];
            const bool above = a > cell.threshold;
            if (above != (prevA > cell.threshold))
            {
                const float da = a - prevA;
                // d is how far between the two samples the threshold was crossed: from 0.5 to 0.7
                // with threshold 0.6 it is 0.5, which makes the correction 0.2 x 0.125 / 6 =
                // 0.0042.
                float d = std::abs (da) > 1.0e-10f ? (cell.threshold - prevA) / da : 0.5f;
                d = d > 0.0f ? (d < 0.999f ? d : 0.999f) : 0.0f;
                // Swapping the operands on the way down gives the correction the signal's own sign
                // in both directions, as long as it stays on one side of zero.
                const float slope = above ? v - previousInput[k] : previousInput[k] - v;
                const float oneMinusD = 1.0f - d;
                correction += slope * oneMinusD * oneMinusD * oneMinusD / 6.0f;
            }
            previousAbs[k] = a;
            previousInput[k] = v;

            const float u = (above ? v : std::copysign (cell.threshold, v)) + correction;
            const float out = cell.slope * u - (u >= 0.0f ? cell.offset : -cell.offset);
            sum += cell.gain * out;
        }

        constexpr float kDirect = 7.5f;
        // Past the first threshold the slope turns from +5 to about -5: x = 0.4 gives 2, while x =
        // 0.8 gives v = 1.2, a sum of -6 against 7.5 x 0.8 = 6, and so about 0.
        return (2.0f / 3.0f) * (sum + kDirect * x);
    }

    // Folder, tone low-pass and DC blocker.
    float process (float in, float drive, float symmetry) noexcept
    {
        const float folded = fold (in, drive, symmetry);
        // NaN goes to the low limit, so a broken input cannot stick in the state.
        const float t = toneA * folded + (1.0f - toneA) * toneState;
        toneState = t > -kToneLimit ? (t < kToneLimit ? t : kToneLimit) : -kToneLimit;
        // With a constant toneState the difference is 0 and the output shrinks by dcCoefficient
        // each sample.
        const float y = (toneState - dcPreviousInput) + dcCoefficient * dcPreviousOutput;
        dcPreviousInput = toneState;
        dcPreviousOutput = y;
        return y;
    }

    float getToneCoefficient() const noexcept { return toneA; }

private:
    float sampleRate = 44100.0f;
    std::array<float, kNumCells> previousAbs {};
    std::array<float, kNumCells> previousInput {};
    std::array<float, kNumCells> pendingCorrection {};
    float toneA = 0.0f;
    float toneState = 0.0f;
    float dcPreviousInput = 0.0f;
    float dcPreviousOutput = 0.0f;
    float dcCoefficient = 0.995f;
};
} // namespace zyo
