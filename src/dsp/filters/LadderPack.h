#pragma once

#include "dsp/filters/LadderChannel.h"

namespace zyo
{
// The stereo ladders of up to eight voices stepped together: four voices side by side in the
// lanes of one SSE register per channel, and two such packs interleaved, so that up to four
// independent saturator chains are in flight instead of the two of one voice. Every lane runs
// the same arithmetic as LadderChannel::tick, in the same order, so the result is the same.
class LadderPack
{
public:
    static constexpr int kLanes = 4;
    static constexpr int kMaxVoices = 8;

    // One voice's share: its two channels' state, its samples (processed in place) and its
    // per-sample controls, shared by both channels.
    struct Voice
    {
        LadderChannel* left = nullptr;
        LadderChannel* right = nullptr;
        float* leftSamples = nullptr;
        float* rightSamples = nullptr;
        const float* drive = nullptr;
        const float* tune = nullptr;
        const float* feedback = nullptr;
        float thermal = 0.0f;
    };

    enum class Kernel
    {
        best,   // AVX2 when the processor has it, else SSE
        sse
    };

    // Processes numSamples samples of every voice (all of them share the length and thermal).
    static void process (const Voice* voices, int numVoices, int numSamples, Kernel kernel = Kernel::best) noexcept;
};
} // namespace zyo
