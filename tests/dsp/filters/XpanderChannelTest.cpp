/*
 * Compares XpanderChannel::processPair with two separate processSamples calls, sample for sample,
 * for each built-in filter mode. The four channels of a mode share one XpanderParams, whose
 * per-sample controls are rewritten before each block; the channels themselves carry on through
 * the three blocks of that mode.
 */
#include <gtest/gtest.h>

#include "dsp/filters/XpanderChannel.h"

#include <vector>

using namespace zyo;

// A stereo pair run side by side gives exactly what the two channels give one after the other, for
// every built-in mode (with and without the first stage), with moving cutoffs and a blow-up.
TEST (XpanderChannel, PairRunsLikeTheChannelsOneAfterTheOther)
{
    constexpr int kSamples = 300;
    const juce::dsp::ProcessSpec spec { 96000.0, (juce::uint32) kSamples, 1 };
    const auto modes = XpanderFilterMode::createBuiltInModes();
    // An empty list would skip the loop and let the test pass without checking anything.
    ASSERT_FALSE (modes.isEmpty());

    for (int modeIndex = 0; modeIndex < modes.size(); ++modeIndex)
    {
        SCOPED_TRACE (modeIndex);
        XpanderParams<float>::Ptr state (new XpanderParams<float> (&modes));
        state->resize (kSamples);
        state->modeIndex = modeIndex;

        XpanderChannel pairLeft (state), pairRight (state), soloLeft (state), soloRight (state);
        for (auto* c : { &pairLeft, &pairRight, &soloLeft, &soloRight })
            c->prepare (spec);
        ASSERT_EQ (pairLeft.getChannelIndex(), soloLeft.getChannelIndex());

        juce::Random random (modeIndex);
        for (int block = 0; block < 3; ++block)
        {
            std::vector<float> left (kSamples), right (kSamples);
            for (int i = 0; i < kSamples; ++i)
            {
                const auto s = (size_t) i;
                // For the first 100 samples the left cutoff stands still while the right one
                // moves, so the pair has to handle a steady and a moving side at the same time.
                state->cutoffL[s] = i < 100 ? 800.0f : 20.0f + 20000.0f * random.nextFloat();
                state->cutoffR[s] = 20.0f + 20000.0f * random.nextFloat();
                state->resonanceL[s] = random.nextFloat();
                state->resonanceR[s] = random.nextFloat();
                state->drive[s] = 3.0f * random.nextFloat();
                left[s] = 2.0f * random.nextFloat() - 1.0f;
                right[s] = 2.0f * random.nextFloat() - 1.0f;
            }
            // Only the right side gets the infinity, so the left must still match its solo run;
            // the last block shows how both runs go on afterwards.
            if (block == 1)
                right[5] = std::numeric_limits<float>::infinity();

            auto soloL = left, soloR = right;
            soloLeft.processSamples (soloL.data(), kSamples);
            soloRight.processSamples (soloR.data(), kSamples);
            XpanderChannel::processPair (pairLeft, pairRight, left.data(), right.data(), kSamples);

            EXPECT_TRUE (left == soloL) << "block " << block;
            EXPECT_TRUE (right == soloR) << "block " << block;
        }
    }
}
