#include <gtest/gtest.h>

#include "engine/ModulationAccess.h"
#include "modulation/ModulationContext.h"
#include "modulation/ModulationSource.h"

#include <memory>
#include <vector>

using namespace zyo;

namespace
{
// Two outputs that change at every computation, so each held run has its own value.
class CountingSource : public ModulationSource
{
public:
    CountingSource() : ModulationSource ("MLFO1@0", 2) {}
    void computeOutputs (float* outputs, int) override
    {
        ++computations;
        outputs[0] = 0.01f * (float) computations;
        outputs[1] = -0.5f + 0.03f * (float) (computations % 29);
    }
    int computations = 0;
};

// One voice context with the source's second output routed to a target.
struct Rig
{
    explicit Rig (bool fullRate)
    {
        auto owned = std::make_unique<CountingSource>();
        source = owned.get();
        source->keepsFullRateOutputs = fullRate;
        context.registerModulator (std::move (owned));
        target = context.getMatrix()->addTargetSlot ("LADDER_FREQ@0", { 20.0f, 20000.0f, 0.0f, 0.3f }, true, nullptr);
        linearTarget = context.getMatrix()->addTargetSlot ("VCA_AMOUNT@0", { 0.0f, 1.0f }, true, nullptr);
    }

    void prepare (int blockSize, double sampleRate, double modulationRate)
    {
        // Rates other than the prepared one also cross blocks that hand over more steps than
        // prepared for, and so come through the buffer.
        context.prepareToPlay (blockSize, sampleRate);
        source->modulationRate = modulationRate;
        auto* matrix = context.getMatrix();
        matrix->addConnection (source->matrixRows[1], target, 0.7f, 0.05f);
        matrix->addConnection (source->matrixRows[0], linearTarget, -0.4f);
        matrix->addConnection (source->matrixRows[1], linearTarget, 0.25f);
    }

    VoiceModulationContext context { "voice_0", 0 };
    CountingSource* source = nullptr;
    int target = -1;
    int linearTarget = -1;
};
} // namespace

// A source that hands one value per control step reads, through every reader, exactly like the
// same source writing full-rate buffers: block sums, sums over a piece, per-sample values.
TEST (HeldStepReading, StepsReadLikeFullRateBuffers)
{
    struct Case
    {
        double sampleRate;
        double modulationRate;
        int blockSize;
        int chunk;
        bool handsOverSteps;  // false: some blocks come through the buffer
    };
    const Case cases[] = { { 192000.0, 512.0, 2048, 2048, true }, { 48000.0, 512.0, 512, 300, true },
                           { 44100.0, 1000.0, 64, 64, false },    { 1000.0, 100.0, 128, 37, true },
                           { 48000.0, 4000.0, 256, 1, true } };
    for (const auto& c : cases)
    {
        Rig full (true);
        Rig steps (false);
        full.prepare (c.blockSize, c.sampleRate, c.modulationRate);
        steps.prepare (c.blockSize, c.sampleRate, c.modulationRate);

        std::vector<float> fullSums ((size_t) c.blockSize), stepSums ((size_t) c.blockSize);
        for (int block = 0; block < 40; ++block)
        {
            const auto n = c.chunk;
            full.context.processModulators (n, c.sampleRate);
            steps.context.processModulators (n, c.sampleRate);
            if (c.handsOverSteps)
            {
                ASSERT_NE (steps.context.getMatrix()->getHeldSteps (steps.source->matrixRows[1]), nullptr);
            }
            EXPECT_EQ (full.context.getMatrix()->getHeldSteps (full.source->matrixRows[1]), nullptr);

            for (auto target : { full.target, full.linearTarget })
            {
                // Sums over the whole chunk and over a piece of it.
                for (auto [start, count] : { std::pair { 0, n }, std::pair { n / 3, n - n / 3 } })
                {
                    ASSERT_NE (fillModulationSums (&full.context, target, fullSums.data(), start, count), nullptr);
                    ASSERT_NE (fillModulationSums (&steps.context, target, stepSums.data(), start, count), nullptr);
                    for (int i = 0; i < count; ++i)
                        ASSERT_EQ (stepSums[(size_t) i], fullSums[(size_t) i])
                            << c.modulationRate << " block " << block << " sample " << start + i;
                }
            }
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (steps.context.getModulatedValue (steps.target, 440.0f, i),
                           full.context.getModulatedValue (full.target, 440.0f, i))
                    << c.modulationRate << " block " << block << " sample " << i;
                ASSERT_EQ (steps.context.getModulationAt (steps.linearTarget, i),
                           full.context.getModulationAt (full.linearTarget, i));
            }
            const auto row = steps.source->matrixRows[1];
            EXPECT_EQ (steps.context.getMatrix()->getCurrentValue (row), full.context.getMatrix()->getCurrentValue (row));
        }
        EXPECT_EQ (steps.source->computations, full.source->computations);
        EXPECT_GT (steps.source->computations, 0);
    }
}

// Samples written one by one take over from an earlier block's steps, and steps from samples.
TEST (HeldStepReading, SamplesAndStepsTakeOverFromEachOther)
{
    ModulationMatrix matrix;
    const auto source = matrix.addSourceSlot ("MLFO1@0#0", nullptr, 0, 512.0, 64);
    matrix.prepare (64, 48000.0);

    const int starts[] = { 0, 10, 40 };
    const float values[] = { 0.1f, 0.2f, 0.3f };
    matrix.setSourceSteps (source, starts, values, 1, 3, 64);
    ASSERT_NE (matrix.getHeldSteps (source), nullptr);
    EXPECT_FLOAT_EQ (matrix.getCurrentValue (source), 0.3f);

    // One sample written now: the rest of the block keeps the steps' values.
    matrix.setSourceValue (source, 0.9f, 12, 48000.0);
    EXPECT_EQ (matrix.getHeldSteps (source), nullptr);
    const auto& samples = matrix.getSourceSamples (source);
    EXPECT_FLOAT_EQ (samples[5], 0.1f);
    EXPECT_FLOAT_EQ (samples[11], 0.2f);
    EXPECT_FLOAT_EQ (samples[12], 0.9f);
    EXPECT_FLOAT_EQ (samples[63], 0.3f);

    // Steps again, then read as samples.
    const float next[] = { -0.5f, 0.25f, 0.75f };
    matrix.setSourceSteps (source, starts, next, 1, 2, 64);
    EXPECT_FLOAT_EQ (matrix.getSourceSamples (source)[9], -0.5f);
    EXPECT_FLOAT_EQ (matrix.getSourceSamples (source)[63], 0.25f);
    EXPECT_FLOAT_EQ (matrix.getCurrentValue (source), 0.25f);

    // More steps than prepared for still reach the buffer.
    std::vector<int> manyStarts (64);
    std::vector<float> manyValues (64);
    for (int k = 0; k < 64; ++k)
    {
        manyStarts[(size_t) k] = k;
        manyValues[(size_t) k] = (float) k;
    }
    matrix.setSourceSteps (source, manyStarts.data(), manyValues.data(), 1, 64, 64);
    EXPECT_EQ (matrix.getHeldSteps (source), nullptr);
    EXPECT_FLOAT_EQ (matrix.getSourceSamples (source)[33], 33.0f);
    EXPECT_FLOAT_EQ (matrix.getCurrentValue (source), 63.0f);
}
