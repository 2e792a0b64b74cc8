/*
 * Checks the packed quaternion rotation in two ways: its accuracy against a double precision model
 * of one step, and its independence of how many voices share a pack. Both tests turn Controls into
 * voices through packVoice, which hands over addresses of the test's own quaternions, so process
 * advances that state in place and fills the trace with one quaternion per step. In the second
 * test the state carries over from block to block, so an early difference would spread into later
 * ones.
 */
#include <gtest/gtest.h>

#include "dsp/oscillators/QuaternionPack.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace zyo;

namespace
{
using Quaternion = QuaternionPack::Quaternion;

// The case table fills this aggregate by position, so reordering the fields would silently change
// the cases.
struct Controls
{
    float ip, im, jp, jm, kp, km, clip, increment, kick;
    std::array<float, 3> offsets;
};

// The rotation step in double precision with the exact sine, cosine and square root.
Quaternion exactStep (const Quaternion& q, const Controls& c)
{
    // A NaN fails both comparisons here and passes through, whereas component turns it into -1000
    // because its first comparison fails. The NaN case therefore ends its first step with -1000 in
    // all four components.
    const auto limit = [] (double lo, double hi, double v) { return v < lo ? lo : (hi < v ? hi : v); };
    const auto component = [] (double v) { return v >= -1000.0 ? (v <= 1000.0 ? v : 1000.0) : -1000.0; };

    const double l = q[0], i = q[1], j = q[2], k = q[3];
    const auto sq = l * l + i * i + j * j + k * k;
    // One Newton step toward 1 / sqrt (sq), close only near unit length: the slow turn has sq =
    // 1.0025 and s = 0.99875. From sq = 2.8 upward the floor of 0.1 holds, so the huge components
    // shrink to 90, -70, 100 and -100.
    const auto s = limit (0.1, 2.0, 1.5 - 0.5 * sq);
    // Scaling cannot revive a zero quaternion, so a short one is pushed off zero: four zeros
    // become -1, 0, -1, 0.
    const auto bias = sq < 0.1 ? -1.0 : 0.0;
    const double n[4] { s * l + bias, s * i, s * j + bias, s * k };

    const auto a = limit (-1.0, 1.0, n[0] * c.clip);
    const auto b = limit (-1.0, 1.0, n[1] * c.clip);
    // The weights sum to 1 and blend the two rates of each axis: a * b = 1 takes ip alone, -1
    // takes im alone, 0 takes half of each.
    const auto p = 0.5 + a * b * 0.5, m = 0.5 - a * b * 0.5;
    const auto rI = (p * c.ip + m * c.im) * c.increment + c.kick * c.offsets[0];
    const auto rJ = (p * c.jp + m * c.jm) * c.increment + c.kick * c.offsets[1];
    const auto rK = (p * c.kp + m * c.km) * c.increment + c.kick * c.offsets[2];

    // The floor keeps the magnitude at 1e-5 or more, so the division below is defined even without
    // any rotation.
    const auto length2 = rI * rI + rJ * rJ + rK * rK;
    const auto magnitude = std::sqrt (length2 >= 1.0e-10 ? length2 : 1.0e-10); // NaN too
    const auto angle = std::min (magnitude, 0.5);
    // Dividing by the uncapped magnitude keeps the axis while the angle stops at 0.5. The case
    // just under the limit has rI = 49 * 0.01 = 0.49.
    const auto cosine = std::cos (angle), scale = std::sin (angle) / magnitude;
    const auto uI = rI * scale, uJ = rJ * scale, uK = rK * scale;

    // Hamilton product with n on the left and the rotation on the right; swapping the two would
    // flip the signs of the cross terms.
    return { (float) component (n[0] * cosine - (n[1] * uI + n[2] * uJ + n[3] * uK)),
             (float) component (n[0] * uI + n[1] * cosine + n[2] * uK - n[3] * uJ),
             (float) component (n[0] * uJ + n[2] * cosine + n[3] * uI - n[1] * uK),
             (float) component (n[0] * uK + n[3] * cosine + n[1] * uJ - n[2] * uI) };
}

// The trace needs room for as many quaternions as process is asked to step, and the targets must
// outlive that call.
QuaternionPack::Voice packVoice (Quaternion& state, Quaternion& normalised, Quaternion* trace, const Controls& c)
{
    QuaternionPack::Voice v;
    v.state = &state;
    v.normalised = &normalised;
    v.trace = trace;
    v.ip = c.ip, v.im = c.im, v.jp = c.jp, v.jm = c.jm, v.kp = c.kp, v.km = c.km;
    v.clip = c.clip;
    v.phaseIncrement = c.increment;
    v.pendingKick = c.kick;
    v.kickOffsets = c.offsets;
    return v;
}
} // namespace

// Two steps of each kernel against the exact rotation: small and large rotation vectors (the
// angle's limit), the kick (first step only), a collapsed quaternion, and components that
// overflow or are NaN.
TEST (QuaternionPack, OneStepFollowsTheExactRotation)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Quaternion q;
        Controls c;
    };
    const Case cases[] = {
        { "slow turn", { 0.6f, 0.3f, -0.5f, 0.55f }, { 1, 0.5f, 2, -1, 0.25f, 3, 1, 0.01f, 0, { 0.1f, -0.2f, 0.05f } } },
        { "just under the angle limit", { 1, 0, 0, 0 }, { 49, 49, 0, 0, 0, 0, 1, 0.01f, 0, {} } },
        { "beyond the angle limit", { 0.2f, -0.9f, 0.1f, 0.4f }, { 300, -200, 150, 50, -80, 20, 2, 0.02f, 0, {} } },
        { "kicked", { 0.5f, 0.5f, 0.5f, 0.5f }, { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 1, 0.001f, 1, { 0.2f, -0.1f, 0.24f } } },
        { "collapsed", { 0, 0, 0, 0 }, { 1, 2, 3, 4, 5, 6, 1, 0.01f, 0, {} } },
        { "no rotation", { 0.3f, 0.2f, 0.1f, 0.9f }, { 0, 0, 0, 0, 0, 0, 1, 0.01f, 0, {} } },
        { "strong clip", { 0.9f, -0.8f, 0.1f, 0.2f }, { 5, -3, 2, 1, 0.5f, -4, 50, 0.01f, 0, {} } },
        { "huge components", { 900, -700, 1000, -1000 }, { 1, 2, 3, 4, 5, 6, 1, 0.01f, 0, {} } },
        { "NaN component", { nan, 0.5f, 0.5f, 0.5f }, { 1, 2, 3, 4, 5, 6, 1, 0.01f, 0, {} } },
    };

    for (const auto kernel : { QuaternionPack::Kernel::best, QuaternionPack::Kernel::sse })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A copy, because process overwrites the state and c.q is still needed as the model's
            // starting point.
            auto state = c.q;
            Quaternion normalised {}, trace[2] {};
            const auto voice = packVoice (state, normalised, trace, c.c);
            QuaternionPack::process (&voice, 1, 2, kernel);

            auto unkicked = c.c;
            unkicked.kick = 0.0f;
            // The second step starts from the kernel's own first result, so each step's error is
            // measured alone and does not build up.
            const Quaternion expected[2] { exactStep (c.q, c.c), exactStep (trace[0], unkicked) };
            // The tolerance is absolute up to 1 and relative above: an expected -1000 allows 1e-3.
            for (size_t n = 0; n < 2; ++n)
                for (size_t k = 0; k < 4; ++k)
                    EXPECT_NEAR (trace[n][k], expected[n][k], 1.0e-6 * std::max (1.0, std::abs ((double) expected[n][k])))
                        << "step " << n << ", component " << k;
            EXPECT_EQ (state, trace[1]);
        }
}

// Packed voices give bit for bit what each voice gives alone, block after block, for every pack
// size and both kernels; the kick applies on the first step of a block only.
TEST (QuaternionPack, PackedVoicesMatchEachVoiceAlone)
{
    constexpr int kSamples = 203;
    constexpr int kBlocks = 3;

    for (const auto kernel : { QuaternionPack::Kernel::best, QuaternionPack::Kernel::sse })
        for (const int numVoices : { 1, 3, 4, 5, 8 })
        {
            SCOPED_TRACE (juce::String (numVoices) + (kernel == QuaternionPack::Kernel::sse ? " voices, SSE" : " voices, best"));
            // Seeded by the voice count, so both kernels meet the same states and controls.
            juce::Random random (numVoices);
            std::vector<Quaternion> state ((size_t) numVoices), alone ((size_t) numVoices);
            std::vector<Quaternion> normalised ((size_t) numVoices), aloneNormalised ((size_t) numVoices);
            std::vector<std::vector<Quaternion>> traces ((size_t) numVoices, std::vector<Quaternion> (kSamples));
            std::vector<Quaternion> aloneTrace (kSamples);
            for (int v = 0; v < numVoices; ++v)
                for (auto& x : state[(size_t) v])
                    x = random.nextFloat() * 2.0f - 1.0f;
            // Copied only after the random fill, so both sets start equal.
            alone = state;

            for (int block = 0; block < kBlocks; ++block)
            {
                std::vector<Controls> controls ((size_t) numVoices);
                std::vector<QuaternionPack::Voice> packed;
                for (int v = 0; v < numVoices; ++v)
                {
                    auto& c = controls[(size_t) v];
                    for (auto* x : { &c.ip, &c.im, &c.jp, &c.jm, &c.kp, &c.km })
                        *x = random.nextFloat() * 40.0f - 20.0f;
                    c.clip = random.nextFloat() * 4.0f;
                    c.increment = random.nextFloat() * 0.05f;
                    c.kick = (float) random.nextInt (2);
                    for (auto& o : c.offsets)
                        o = random.nextFloat() * 0.5f - 0.25f;
                    packed.push_back (packVoice (state[(size_t) v], normalised[(size_t) v], traces[(size_t) v].data(), c));
                }
                QuaternionPack::process (packed.data(), numVoices, kSamples, kernel);

                for (int v = 0; v < numVoices; ++v)
                {
                    const auto one = packVoice (alone[(size_t) v], aloneNormalised[(size_t) v], aloneTrace.data(), controls[(size_t) v]);
                    // The lone voice uses the SSE kernel even when the pack ran with best, so the
                    // two kernels must also agree with each other bit for bit.
                    QuaternionPack::process (&one, 1, kSamples, QuaternionPack::Kernel::sse);
                    // aloneTrace is reused for the next voice, so it has to be compared before the
                    // loop goes on.
                    ASSERT_EQ (traces[(size_t) v], aloneTrace) << "voice " << v << ", block " << block;
                    ASSERT_EQ (state[(size_t) v], alone[(size_t) v]);
                    ASSERT_EQ (normalised[(size_t) v], aloneNormalised[(size_t) v]);
                }
            }
        }
}
