#pragma once

#include <array>

namespace zyo
{
// The quaternion rotations of up to eight main oscillators stepped together: four voices side by
// side in the lanes of one SSE register per component, two such packs interleaved (or all eight
// in one AVX2 register), since each voice's next step waits on its last one. The rotation's sine
// and cosine come from short polynomials in the squared angle, which the angle's 0.5 limit keeps
// within a few float steps of the exact functions.
class QuaternionPack
{
public:
    static constexpr int kLanes = 4;
    static constexpr int kMaxVoices = 8;

    using Quaternion = std::array<float, 4>; // l, i, j, k

    // One voice's share: its state (advanced in place), its controls for the block and where the
    // quaternion after each step goes.
    struct Voice
    {
        Quaternion* state = nullptr;
        Quaternion* normalised = nullptr; // receives the last step's normalised quaternion
        Quaternion* trace = nullptr;      // numSamples records
        float ip = 0.0f, im = 0.0f, jp = 0.0f, jm = 0.0f, kp = 0.0f, km = 0.0f;
        float clip = 1.0f;
        float phaseIncrement = 0.0f;
        float pendingKick = 0.0f;         // applied on the first step only
        std::array<float, 3> kickOffsets {};
    };

    enum class Kernel
    {
        best, // AVX2 when the processor has it, else SSE
        sse
    };

    static void process (const Voice* voices, int numVoices, int numSamples, Kernel kernel = Kernel::best) noexcept;

    // The largest angle of one step, in radians; longer rotation vectors are shortened to it.
    static constexpr float kMaxAngle = 0.5f;
    static constexpr float kComponentLimit = 1000.0f;
};
} // namespace zyo
