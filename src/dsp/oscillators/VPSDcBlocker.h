#pragma once

namespace zyo
{
// The VPS oscillator's first-order DC blocker (about 5 Hz): y = x - previous x + R previous y.
struct VPSDcBlocker
{
    float previousInput = 0.0f, previousOutput = 0.0f, coefficient = 0.995f;

    void prepare (float rate) noexcept { coefficient = 1.0f - 10.0f * 3.14159265358979f / rate; }

    float process (float x) noexcept
    {
        const float y = x - previousInput + coefficient * previousOutput;
        previousInput = x;
        previousOutput = y;
        return y;
    }
};
} // namespace zyo
