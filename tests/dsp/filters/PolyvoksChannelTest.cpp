/*
 * Feeds the same stereo signal to PolyvoksChannel::processPair and to two separate processSamples
 * calls and expects identical buffers. All four channels are built on one shared PolyvoksParams,
 * whose controls are refilled before each block, while the channels themselves carry on through
 * four blocks.
 */
#include <gtest/gtest.h>

#include "dsp/filters/PolyvoksChannel.h"

#include <vector>

using namespace zyo;

// A stereo pair run side by side gives exactly what the two channels give one after the other,
// with moving controls, chaos on both clippers and a channel that blows up and is silenced.
TEST (PolyvoksChannel, PairRunsLikeTheChannelsOneAfterTheOther)
{
    constexpr int kSamples = 300;
    const juce::dsp::ProcessSpec spec { 96000.0, (juce::uint32) kSamples, 1 };

    for (const int bandPass : { 0, 1 })
    {
        PolyvoksParams<float>::Ptr state (new PolyvoksParams<float>());
        state->resize (kSamples);
        state->offsetL = 0.07f;
        state->offsetR = -0.05f;
        state->bandPass = bandPass;

        PolyvoksChannel pairLeft (state), pairRight (state), soloLeft (state), soloRight (state);
        for (auto* c : { &pairLeft, &pairRight, &soloLeft, &soloRight })
            c->prepare (spec);
        // The third channel built on this state must have the same index as the first, or the solo
        // run would not stand for the pair's left side.
        ASSERT_EQ (pairLeft.getChannelIndex(), soloLeft.getChannelIndex());

        juce::Random random (11 + bandPass);
        for (int block = 0; block < 4; ++block)
        {
            std::vector<float> left (kSamples), right (kSamples);
            for (int i = 0; i < kSamples; ++i)
            {
                const auto s = (size_t) i;
                state->cutoff[s] = 20.0f + 15000.0f * random.nextFloat();
                state->resonance[s] = i < kSamples / 2 ? 0.3f : random.nextFloat();
                state->chaos[s] = random.nextFloat();
                state->drive[s] = 4.0f * random.nextFloat();
                left[s] = 2.0f * random.nextFloat() - 1.0f;
                right[s] = 2.0f * random.nextFloat() - 1.0f;
            }
            // Only the left side gets the infinity, in the third block; the fourth then compares
            // how both runs carry on after it.
            if (block == 2)
                left[7] = std::numeric_limits<float>::infinity();

            auto soloL = left, soloR = right;
            soloLeft.processSamples (soloL.data(), kSamples);
            soloRight.processSamples (soloR.data(), kSamples);
            PolyvoksChannel::processPair (pairLeft, pairRight, left.data(), right.data(), kSamples);

            // Vector equality fails on any NaN, so a pass also means that none is left in the
            // output.
            EXPECT_TRUE (left == soloL) << "block " << block;
            EXPECT_TRUE (right == soloR) << "block " << block;
        }
    }
}
