#pragma once

#include "dsp/oscillators/VPSDcBlocker.h"
#include "dsp/oscillators/VPSLaneBank.h"

namespace zyo
{
// The lane banks of up to eight VPS oscillators stepped together for a block whose controls hold
// still (frequency, detune, gains and sub mode; d and v move every sample). Lane k of every voice
// shares one register (eight voices with AVX2, four per SSE register otherwise), so the sum over
// the lanes is plain vertical arithmetic. Each voice's phases advance exactly as
// VPSLaneBank::render advances them; the samples differ from its render by rounding only: the two
// cosines of a lane share one division and the lanes are summed in another order (with fused
// multiply-adds on AVX2), within 2e-6 of full scale. A single voice renders through its own lane
// bank, as before.
class VPSPack
{
public:
    static constexpr int kMaxVoices = 8;
    // Fewer voices than this run one by one through their lane banks: the packed lanes would stand
    // mostly empty.
    static constexpr int kMinPacked = 3;

    struct Voice
    {
        VPSLaneBank* lanes = nullptr; // phases advanced in place; multipliers and gains read
        VPSDcBlocker* dcLeft = nullptr;
        VPSDcBlocker* dcRight = nullptr;
        const float* d = nullptr;     // per sample, within kMinD..1
        const float* v = nullptr;     // per sample, at least 0
        float* left = nullptr;        // numSamples outputs each
        float* right = nullptr;
        float frequencyHz = 440.0f;
        float sampleRate = 48000.0f;
        float detune = 0.0f;
        bool antiAliased = true;      // with the DC blockers
    };

    enum class Kernel
    {
        best,   // AVX2 with fused multiply-adds when the processor has them, else SSE
        sse,
        single  // every voice through its own lane bank
    };

    static void process (const Voice* voices, int numVoices, int numSamples, Kernel kernel = Kernel::best) noexcept;
};
} // namespace zyo
