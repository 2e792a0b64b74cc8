#include <gtest/gtest.h>

#include "dsp/oscillators/VPSPack.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zyo;

namespace
{
constexpr float kRate = 192000.0f;
constexpr int kSamples = 203; // not a multiple of eight: the last samples go one by one
constexpr int kBlocks = 3;

// How far a packed sample may stray from the lane bank's own render: the shared division and the
// other order of the lane sum round differently. Outputs reach about 0.6 of full scale here.
constexpr float kTolerance = 5.0e-6f;

// One voice's oscillator state and block buffers.
struct VoiceData
{
    VPSLaneBank lanes;
    VPSDcBlocker dcLeft, dcRight;
    std::vector<float> d, v, left, right;

    VPSPack::Voice share (float frequency, float detune, bool antiAliased)
    {
        return { &lanes, &dcLeft, &dcRight, d.data(), v.data(), left.data(), right.data(), frequency, kRate, detune, antiAliased };
    }
};

// Two identical sets of voices: one rendered by the pack, one voice by voice through its lane bank.
struct Twins
{
    Twins (int numVoices, juce::Random& random)
    {
        for (int i = 0; i < numVoices; ++i)
        {
            packed.push_back (std::make_unique<VoiceData>());
            single.push_back (std::make_unique<VoiceData>());
        }
        for (int i = 0; i < numVoices; ++i)
        {
            const auto mix = random.nextFloat(), size = random.nextFloat();
            for (auto* voice : { packed[(size_t) i].get(), single[(size_t) i].get() })
            {
                voice->lanes.setGains (mix, size);
                voice->lanes.setSubMode (i % VPSLaneBank::kNumSubModes);
                voice->dcLeft.prepare (kRate);
                voice->dcRight.prepare (kRate);
                for (auto* values : { &voice->d, &voice->v, &voice->left, &voice->right })
                    values->assign (kSamples, 0.0f);
            }
            for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
            {
                const auto phase = random.nextFloat();
                packed[(size_t) i]->lanes.setPhase (k, phase);
                single[(size_t) i]->lanes.setPhase (k, phase);
            }
        }
    }

    std::vector<std::unique_ptr<VoiceData>> packed, single;
};

// d across its whole range with the ends themselves now and then, v up to the parameter's ten and
// a little beyond (modulation adds to it).
void fillControls (VoiceData& a, VoiceData& b, juce::Random& random)
{
    for (size_t n = 0; n < (size_t) kSamples; ++n)
    {
        const auto pick = random.nextInt (40);
        const auto d = pick == 0 ? 1.0f : pick == 1 ? VPSLaneBank::kMinD : juce::jmax (VPSLaneBank::kMinD, random.nextFloat());
        const auto v = pick == 2 ? 0.0f : 12.0f * random.nextFloat();
        a.d[n] = b.d[n] = d;
        a.v[n] = b.v[n] = v;
    }
}
} // namespace

// The packed lanes against each voice's own lane bank, block after block, for both kernels, both
// renderings and a mix of them: the phases to the last bit, the samples within the tolerance.
TEST (VPSPack, PackedLanesFollowEachVoicesOwnLaneBank)
{
    enum Setting { antiAliased, plain, mixed };
    for (const auto kernel : { VPSPack::Kernel::best, VPSPack::Kernel::sse })
        for (const int numVoices : { 3, 5, 8 })
            for (const auto setting : { antiAliased, plain, mixed })
            {
                SCOPED_TRACE (juce::String (numVoices) + " voices, setting " + juce::String ((int) setting)
                              + (kernel == VPSPack::Kernel::sse ? ", SSE" : ", best"));
                juce::Random random (numVoices * 10 + (int) setting);
                Twins twins (numVoices, random);

                for (int block = 0; block < kBlocks; ++block)
                {
                    std::vector<VPSPack::Voice> packedShares, singleShares;
                    for (size_t i = 0; i < (size_t) numVoices; ++i)
                    {
                        fillControls (*twins.packed[i], *twins.single[i], random);
                        const auto frequency = 20.0f + 4000.0f * random.nextFloat();
                        const auto detune = random.nextFloat();
                        const bool aa = setting == antiAliased || (setting == mixed && i % 2 == 0);
                        packedShares.push_back (twins.packed[i]->share (frequency, detune, aa));
                        singleShares.push_back (twins.single[i]->share (frequency, detune, aa));
                    }

                    VPSPack::process (packedShares.data(), numVoices, kSamples, kernel);
                    VPSPack::process (singleShares.data(), numVoices, kSamples, VPSPack::Kernel::single);

                    float worst = 0.0f;
                    int phaseMismatches = 0;
                    for (size_t i = 0; i < (size_t) numVoices; ++i)
                    {
                        const auto& a = *twins.packed[i];
                        const auto& b = *twins.single[i];
                        for (size_t n = 0; n < (size_t) kSamples; ++n)
                            worst = std::max ({ worst, std::abs (a.left[n] - b.left[n]), std::abs (a.right[n] - b.right[n]) });
                        for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
                            phaseMismatches += a.lanes.getPhase (k) != b.lanes.getPhase (k);
                        EXPECT_NEAR (a.dcLeft.previousOutput, b.dcLeft.previousOutput, kTolerance);
                        EXPECT_NEAR (a.dcRight.previousInput, b.dcRight.previousInput, kTolerance);
                    }
                    ASSERT_EQ (phaseMismatches, 0) << "block " << block;
                    ASSERT_LE (worst, kTolerance) << "block " << block;
                }
            }
}

// Too few voices for a pack each render through their own lane bank: the very same samples.
TEST (VPSPack, FewVoicesRenderExactlyAsAlone)
{
    for (int numVoices = 1; numVoices < VPSPack::kMinPacked; ++numVoices)
    {
        juce::Random random (numVoices);
        Twins twins (numVoices, random);
        std::vector<VPSPack::Voice> packedShares, singleShares;
        for (size_t i = 0; i < (size_t) numVoices; ++i)
        {
            fillControls (*twins.packed[i], *twins.single[i], random);
            packedShares.push_back (twins.packed[i]->share (220.0f, 0.3f, true));
            singleShares.push_back (twins.single[i]->share (220.0f, 0.3f, true));
        }
        VPSPack::process (packedShares.data(), numVoices, kSamples);
        VPSPack::process (singleShares.data(), numVoices, kSamples, VPSPack::Kernel::single);
        for (size_t i = 0; i < (size_t) numVoices; ++i)
        {
            EXPECT_EQ (twins.packed[i]->left, twins.single[i]->left);
            EXPECT_EQ (twins.packed[i]->right, twins.single[i]->right);
        }
    }
}

// Hostile frequencies and controls keep every sample finite and within the lanes' summed gains,
// and a pack writes nothing of the voices it does not hold.
TEST (VPSPack, HostileInputsStayFiniteAndBounded)
{
    struct Case
    {
        float frequency, d, v;
    };
    const Case cases[] = { { -3000.0f, 0.5f, 0.5f }, { 1.0e12f, VPSLaneBank::kMinD, 15.0f }, { std::nanf (""), 0.5f, 0.5f },
                           { 440.0f, 1.0f, 10.0f }, { 440.0f, 0.5f, 1.0e30f }, { 440.0f, 0.999999f, 3.5f } };
    for (const auto kernel : { VPSPack::Kernel::best, VPSPack::Kernel::sse })
        for (const auto& c : cases)
            for (const bool aa : { true, false })
            {
                SCOPED_TRACE (juce::String (c.frequency) + " " + juce::String (c.d) + " " + juce::String (c.v) + (aa ? " aa" : ""));
                juce::Random random (1);
                constexpr int kHeld = 4;
                Twins twins (kHeld + 1, random);
                std::vector<VPSPack::Voice> shares;
                for (auto& voice : twins.packed)
                {
                    voice->lanes.setGains (1.0f, 1.0f);
                    std::fill (voice->d.begin(), voice->d.end(), c.d);
                    std::fill (voice->v.begin(), voice->v.end(), c.v);
                    std::fill (voice->left.begin(), voice->left.end(), 123.0f);
                    shares.push_back (voice->share (c.frequency, 1.0f, aa));
                }

                // The lane sum stays within the summed gains / 7; the DC blocker's impulse response
                // sums to 2 in magnitude, so at most twice that after it.
                float gains = 0.0f;
                for (const auto g : twins.packed[0]->lanes.getLeftGains())
                    gains += g;
                const float bound = 2.0f * gains / (float) VPSLaneBank::kNumLanes + 1.0e-3f;
                for (int block = 0; block < kBlocks; ++block)
                {
                    VPSPack::process (shares.data(), kHeld, kSamples, kernel);
                    for (size_t i = 0; i < (size_t) kHeld; ++i)
                        for (size_t n = 0; n < (size_t) kSamples; ++n)
                        {
                            ASSERT_TRUE (std::isfinite (twins.packed[i]->left[n]) && std::isfinite (twins.packed[i]->right[n]));
                            ASSERT_LE (std::abs (twins.packed[i]->left[n]), bound);
                            ASSERT_LE (std::abs (twins.packed[i]->right[n]), bound);
                        }
                }
                EXPECT_EQ (twins.packed[kHeld]->left[0], 123.0f);
                EXPECT_EQ (twins.packed[kHeld]->dcLeft.previousOutput, 0.0f);
            }
}
