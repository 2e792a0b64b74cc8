#pragma once

#include "dsp/filters/LadderPack.h"
#include "dsp/oscillators/VPSPack.h"

namespace zyo
{
// VPS voices whose samples go straight on through their Ladders, the two packs stepped in one pass:
// the lanes are plenty of independent work and the ladder one long chain of dependent steps per
// sample, so the processor runs the two side by side instead of waiting on the chain. The samples
// are exactly those of VPSPack::process followed by LadderPack::process, which is what runs where
// the processor lacks AVX2 with fused multiply-adds or a group is too small to pack.
struct VPSLadderPack
{
    // Voice v's share of each pack: voices[v] and ladders[v] over the same samples, the Ladder's
    // samples being the oscillator's outputs.
    static void process (const VPSPack::Voice* voices, const LadderPack::Voice* ladders, int numVoices, int numSamples) noexcept;
};
} // namespace zyo
