/*
 * Runs LadderPack::process on several stereo voices at once and compares the result, float for
 * float, with LadderChannel::tick called one sample at a time on separate reference channels. Both
 * sides get the same samples and controls, and each channel keeps its state from one block to the
 * next, so an error in what a pack leaves behind shows up a block later. A second test looks at
 * the edges: zero voices, one voice, and a channel that was never handed over.
 */
#include <gtest/gtest.h>

#include "dsp/filters/LadderPack.h"

#include <memory>
#include <vector>

using namespace zyo;

namespace
{
constexpr double kRate = 192000.0;
constexpr int kSamples = 203; // not a multiple of four: the packs' last samples go one by one
// More than one block is needed: the second and third start from the filter state that the block
// before left in each channel.
constexpr int kBlocks = 3;

// Owns everything one voice needs: the two channels given to the pack, two twins for the expected
// result, and the buffers. The pack only gets raw pointers into these, so a VoiceData must stay in
// place until process returns.
struct VoiceData
{
    std::unique_ptr<LadderChannel> left, right, referenceLeft, referenceRight;
    std::vector<float> leftSamples, rightSamples, drive, tune, feedback;
};
} // namespace

// Packed Ladders give exactly what each channel's own tick gives, block after block, for every pack
// size and both kernels; the inputs reach every branch of the saturators.
TEST (LadderPack, MatchesEachChannelsOwnTickExactly)
{
    const LadderParams<float>::Ptr params (new LadderParams<float>());
    const juce::dsp::ProcessSpec spec { kRate, (juce::uint32) kSamples, 1 };

    for (const auto kernel : { LadderPack::Kernel::best, LadderPack::Kernel::sse })
        for (const int numVoices : { 1, 3, 4, 5, 8 })
        {
            SCOPED_TRACE (juce::String (numVoices) + (kernel == LadderPack::Kernel::sse ? " voices, SSE" : " voices, best"));
            // The seed depends on the voice count alone, so both kernels see the same input for a
            // given size.
            juce::Random random (numVoices);
            std::vector<VoiceData> voices ((size_t) numVoices);
            for (auto& v : voices)
            {
                for (auto* channel : { &v.left, &v.right, &v.referenceLeft, &v.referenceRight })
                {
                    *channel = std::make_unique<LadderChannel> (params);
                    (*channel)->prepare (spec);
                }
                for (auto* values : { &v.leftSamples, &v.rightSamples, &v.drive, &v.tune, &v.feedback })
                    values->resize (kSamples);
            }

            for (int block = 0; block < kBlocks; ++block)
            {
                std::vector<LadderPack::Voice> packed;
                std::vector<std::vector<float>> expectedLeft, expectedRight;
                for (auto& v : voices)
                {
                    for (int i = 0; i < kSamples; ++i)
                    {
                        // Mostly moderate signals, now and then a burst that drives the stages into saturation.
                        const auto scale = random.nextInt (20) == 0 ? 2.0e4f : 2.0f;
                        // The samples lie within 1 of zero, or within 10000 in a burst, which
                        // comes about once in twenty samples.
                        v.leftSamples[(size_t) i] = scale * (random.nextFloat() - 0.5f);
                        v.rightSamples[(size_t) i] = scale * (random.nextFloat() - 0.5f);
                        v.drive[(size_t) i] = 10.0f * random.nextFloat();
                        v.tune[(size_t) i] = 3.0e4f * random.nextFloat();
                        v.feedback[(size_t) i] = 4.0f * random.nextFloat();
                    }

                    std::vector<float> l (kSamples), r (kSamples);
                    for (int i = 0; i < kSamples; ++i)
                    {
                        const auto s = (size_t) i;
                        // The reference has to run before the pack, because process overwrites
                        // leftSamples and rightSamples in place.
                        l[s] = v.referenceLeft->tick (v.leftSamples[s], v.drive[s], v.tune[s], v.feedback[s], params->thermal);
                        r[s] = v.referenceRight->tick (v.rightSamples[s], v.drive[s], v.tune[s], v.feedback[s], params->thermal);
                    }
                    expectedLeft.push_back (std::move (l));
                    expectedRight.push_back (std::move (r));

                    packed.push_back ({ v.left.get(), v.right.get(), v.leftSamples.data(), v.rightSamples.data(),
                                        v.drive.data(), v.tune.data(), v.feedback.data(), params->thermal });
                }

                LadderPack::process (packed.data(), numVoices, kSamples, kernel);

                int mismatches = 0;
                // Each unequal sample adds one; a NaN counts too, since it compares unequal even
                // to itself.
                for (size_t v = 0; v < voices.size(); ++v)
                    for (size_t i = 0; i < (size_t) kSamples; ++i)
                        mismatches += (voices[v].leftSamples[i] != expectedLeft[v][i]) + (voices[v].rightSamples[i] != expectedRight[v][i]);
                ASSERT_EQ (mismatches, 0) << "block " << block;
            }
        }
}

// A pack leaves the channels of voices it does not hold alone: lanes past the last voice are scratch.
TEST (LadderPack, EmptyOrShortPacksTouchNothingElse)
{
    const LadderParams<float>::Ptr params (new LadderParams<float>());
    LadderChannel left (params), right (params), bystander (params);
    for (auto* c : { &left, &right, &bystander })
        c->prepare ({ kRate, 16, 1 });

    std::vector<float> l (16, 0.5f), r (16, -0.5f), drive (16, 1.0f), tune (16, 1.0e4f), feedback (16, 1.0f);
    const LadderPack::Voice voice { &left, &right, l.data(), r.data(), drive.data(), tune.data(), feedback.data(), params->thermal };

    // With zero voices the pointer is valid, but nothing may be written through it.
    LadderPack::process (&voice, 0, 16);
    EXPECT_EQ (l[0], 0.5f);

    // The second kernel filters what the first one wrote, as the buffers are not refilled.
    for (const auto kernel : { LadderPack::Kernel::best, LadderPack::Kernel::sse })
        LadderPack::process (&voice, 1, 16, kernel);
    EXPECT_NE (l[15], 0.5f);
    EXPECT_EQ (bystander.getMemory().delay0, 0.0f);
    EXPECT_EQ (bystander.getMemory().output, 0.0f);
}
