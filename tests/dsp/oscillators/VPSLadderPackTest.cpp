/*
 * Compares the fused lane and ladder pass with the two separate packs run in sequence. Two sets of
 * identically built voices receive the same random controls; one goes through VPSLadderPack, the
 * other through VPSPack and then LadderPack. Oscillator and filter state lives in VoiceData and
 * persists across blocks, while the lists of shares are rebuilt for each block. Outputs and part
 * of the internal state must be equal, with no tolerance.
 */
#include <gtest/gtest.h>

#include "dsp/oscillators/VPSLadderPack.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

using namespace zyo;

namespace
{
constexpr float kRate = 192000.0f;
constexpr int kSamples = 203; // not a multiple of eight: the last samples go one by one
constexpr int kBlocks = 3;

// One voice: its oscillator state, its two ladder channels and the block's buffers.
struct VoiceData
{
    explicit VoiceData (const LadderParams<float>::Ptr& params) : ladderLeft (params), ladderRight (params)
    {
        // One channel per spec, since left and right each have a ladder of their own.
        const juce::dsp::ProcessSpec spec { kRate, (juce::uint32) kSamples, 1 };
        ladderLeft.prepare (spec);
        ladderRight.prepare (spec);
        dcLeft.prepare (kRate);
        dcRight.prepare (kRate);
        // The buffers get their full length here, before their addresses are handed to the packs;
        // the packs receive bare pointers and a sample count.
        for (auto* values : { &d, &v, &left, &right, &drive, &tune, &feedback })
            values->assign (kSamples, 0.0f);
    }

    VPSLaneBank lanes;
    VPSDcBlocker dcLeft, dcRight;
    LadderChannel ladderLeft, ladderRight;
    std::vector<float> d, v, left, right, drive, tune, feedback;
};
} // namespace

// The lanes and ladders in one pass give exactly what the two packs give one after the other,
// block after block, for every group size and a mix of anti-aliasing settings.
TEST (VPSLadderPack, OnePassMatchesTheTwoPacksExactly)
{
    // One parameter object serves both sets, so they cannot differ in their ladder settings.
    const LadderParams<float>::Ptr params (new LadderParams<float>());
    for (const int numVoices : { 1, 3, 5, 8 })
    {
        SCOPED_TRACE (juce::String (numVoices) + " voices");
        juce::Random random (numVoices);
        std::vector<std::unique_ptr<VoiceData>> fused, separate;
        for (int i = 0; i < numVoices; ++i)
        {
            fused.push_back (std::make_unique<VoiceData> (params));
            separate.push_back (std::make_unique<VoiceData> (params));
        }

        for (int block = 0; block < kBlocks; ++block)
        {
            std::vector<VPSPack::Voice> fusedShares, separateShares;
            std::vector<LadderPack::Voice> fusedLadders, separateLadders;
            for (size_t i = 0; i < (size_t) numVoices; ++i)
            {
                const auto frequency = 30.0f + 2000.0f * random.nextFloat();
                // Voices 1, 4 and 7 render without anti-aliasing, so groups of three or more mix
                // both settings and a single voice has it on.
                const bool aa = i % 3 != 1;
                for (size_t n = 0; n < (size_t) kSamples; ++n)
                {
                    // Drawn once and written to both sets; separate draws would give them
                    // different inputs. The floor keeps d from falling below the lane bank's
                    // minimum.
                    const auto d = juce::jmax (VPSLaneBank::kMinD, random.nextFloat());
                    const auto v = 8.0f * random.nextFloat();
                    const auto g = 10.0f * random.nextFloat(), t = 3.0e4f * random.nextFloat(), f = 4.0f * random.nextFloat();
                    for (auto* voice : { fused[i].get(), separate[i].get() })
                    {
                        voice->d[n] = d;
                        voice->v[n] = v;
                        voice->drive[n] = g;
                        voice->tune[n] = t;
                        voice->feedback[n] = f;
                    }
                }
                for (auto* voice : { fused[i].get(), separate[i].get() })
                {
                    auto& shares = voice == fused[i].get() ? fusedShares : separateShares;
                    auto& ladders = voice == fused[i].get() ? fusedLadders : separateLadders;
                    shares.push_back ({ &voice->lanes, &voice->dcLeft, &voice->dcRight, voice->d.data(), voice->v.data(),
                                        voice->left.data(), voice->right.data(), frequency, kRate, 0.4f, aa });
                    // The ladder gets the same left and right buffers the lanes write to, so it
                    // filters them in place.
                    ladders.push_back ({ &voice->ladderLeft, &voice->ladderRight, voice->left.data(), voice->right.data(),
                                         voice->drive.data(), voice->tune.data(), voice->feedback.data(), params->thermal });
                }
            }

            VPSLadderPack::process (fusedShares.data(), fusedLadders.data(), numVoices, kSamples);
            // The lanes must run first, because the ladders take their output as input.
            VPSPack::process (separateShares.data(), numVoices, kSamples);
            LadderPack::process (separateLadders.data(), numVoices, kSamples);

            // A whole buffer that differs counts once, however many samples are off.
            int mismatches = 0;
            for (size_t i = 0; i < (size_t) numVoices; ++i)
            {
                mismatches += (fused[i]->left != separate[i]->left) + (fused[i]->right != separate[i]->right);
                // Comparing stored state as well exposes a divergence that might reach the samples
                // only in the next block.
                mismatches += fused[i]->ladderLeft.getMemory().delay3 != separate[i]->ladderLeft.getMemory().delay3;
                mismatches += fused[i]->ladderRight.getMemory().dcOutput != separate[i]->ladderRight.getMemory().dcOutput;
                for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
                    mismatches += fused[i]->lanes.getPhase (k) != separate[i]->lanes.getPhase (k);
            }
            ASSERT_EQ (mismatches, 0) << "block " << block;
        }
    }
}
