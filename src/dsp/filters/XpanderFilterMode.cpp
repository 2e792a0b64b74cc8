/*
 * Keeps the built-in pole mixes as constant data and copies them into an array in the same order,
 * so a row's position is the index that selects its mode.
 */
#include "dsp/filters/XpanderFilterMode.h"

namespace zyo
{
namespace
{
// Literal fields let the table be constexpr, which juce::String would not; the string is made
// during the copy.
struct BuiltInMode
{
    const char* name;
    float coeffs[XpanderFilterMode::kNumCoeffs];
    float makeupGain;
    bool bypassFirstStage;
    float kTrim;
};

// The 24dB HP row is (1 - L)^4 multiplied out: at DC, where L = 1, the weights cancel to 0, and at
// Nyquist, where L = 0, only the 1 is left. The 18dB Allpass row bypasses a stage, so it reads as
// (1 - 2L)^3, and its kTrim of 0 switches the feedback off.
constexpr BuiltInMode builtInModes[XpanderFilterMode::kNumBuiltInModes] = {
    { "24dB LP",               { 0.0f,  0.0f,  0.0f,  0.0f,  1.0f }, 1.0f,  false, 1.0f },
    { "18dB LP",               { 0.0f,  0.0f,  0.0f, -1.0f,  0.0f }, 1.0f,  false, 0.9f },
    { "12dB LP",               { 0.0f,  0.0f,  1.0f,  0.0f,  0.0f }, 1.0f,  false, 0.8f },
    { "6dB LP",                { 0.0f, -1.0f,  0.0f,  0.0f,  0.0f }, 1.0f,  false, 1.0f },
    { "24dB HP",               { 1.0f, -4.0f,  6.0f, -4.0f,  1.0f }, 0.9f,  false, 1.0f },
    { "18dB HP",               { 1.0f, -3.0f,  3.0f, -1.0f,  0.0f }, 0.9f,  false, 1.0f },
    { "12dB HP",               { 1.0f, -2.0f,  1.0f,  0.0f,  0.0f }, 0.95f, false, 1.0f },
    { "6dB HP",                { 1.0f, -1.0f,  0.0f,  0.0f,  0.0f }, 1.15f, false, 0.9f },
    { "24dB BP",               { 0.0f,  0.0f,  1.0f, -2.0f,  1.0f }, 0.85f, false, 0.95f },
    { "12dB BP",               { 0.0f, -1.0f,  1.0f,  0.0f,  0.0f }, 0.8f,  false, 1.2f },
    { "12dB Notch",            { 1.0f, -2.0f,  2.0f,  0.0f,  0.0f }, 1.05f, false, 0.6f },
    { "18dB Allpass",          { 1.0f,  0.0f, -6.0f, 12.0f, -8.0f }, 1.0f,  true,  0.0f },
    { "6dBLP + 18dB HP",       { 1.0f,  0.0f, -3.0f,  3.0f, -1.0f }, 0.85f, true,  1.1f },
    { "6dBLP + 12dB HP",       { 1.0f,  0.0f, -2.0f,  1.0f,  0.0f }, 0.9f,  true,  1.0f },
    { "6dB LP + 12dB Notch",   { 1.0f,  0.0f, -2.0f,  2.0f,  0.0f }, 0.95f, true,  0.9f },
    { "18dB Allpass + 6dB LP", { 0.0f, -1.0f,  3.0f, -6.0f,  4.0f }, 1.0f,  false, 0.8f },
};
} // namespace

// The caller owns the returned array. XpanderParams and the channels keep only a pointer to their
// table, so it must outlive them.
juce::Array<XpanderFilterMode> XpanderFilterMode::createBuiltInModes()
{
    juce::Array<XpanderFilterMode> modes;
    modes.ensureStorageAllocated (kNumBuiltInModes);

    for (const auto& source : builtInModes)
    {
        XpanderFilterMode mode;
        mode.name = source.name;
        std::copy (std::begin (source.coeffs), std::end (source.coeffs), std::begin (mode.coeffs));
        mode.makeupGain = source.makeupGain;
        mode.bypassFirstStage = source.bypassFirstStage;
        mode.kTrim = source.kTrim;
        modes.add (mode);
    }

    return modes;
}
} // namespace zyo
