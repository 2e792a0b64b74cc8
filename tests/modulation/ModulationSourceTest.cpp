/*
 * Checks when a ModulationSource computes, holds and publishes its values. StepModulator outputs
 * the number of its latest computation, so a value in a buffer tells how often the source had
 * computed by that sample. One counter spaces the computations and another the publications, and
 * both carry on from block to block. Preparing sets the modulation rate, so tests that want
 * another one assign it afterwards. The last test runs processBlock and processSample side by side
 * and demands identical results.
 */
#include <gtest/gtest.h>

#include "ModulationTestRig.h"

using namespace zyo;

using zyo::test::ConstantModulator;

namespace
{
// Outputs the index of the computation (1, 2, 3, ...) so sample and hold is visible.
class StepModulator : public ModulationSource
{
public:
    explicit StepModulator (int outputs = 1) : ModulationSource ("MLFO1@0", outputs) {}
    void computeOutputs (float* outputs, int) override
    {
        ++computations;
        for (int j = 0; j < numOutputs; ++j)
            outputs[j] = (float) computations;
    }
    // During a block this runs inside the base class call below, before samplesSeen grows, so an
    // entry holds the start of the block and not the exact sample. The tests use only the number
    // of entries.
    void publishToDisplay (const float*) override { publicationSamples.push_back (samplesSeen); }
    void processBlockDecimated (int numSamples) override
    {
        ModulationSource::processBlockDecimated (numSamples);
        samplesSeen += numSamples;
    }
    int computations = 0;
    long samplesSeen = 0;
    std::vector<long> publicationSamples;
};
} // namespace

TEST (ModulationSource, ModulationRateIsCappedByTheSettingAndATenthOfTheAudioRate)
{
    struct Case
    {
        double sampleRate;
        double expectedRate;
        double expectedDisplayPeriod;
    };
    // The rate is the smaller of 512 and a tenth of the sample rate: at 44100 the tenth is 4410,
    // so 512 holds, but at 4000 it is 400 and wins. The display period is the sample rate / 120;
    // for a sample rate of 0 it falls back to 44100 / 120 = 367.5.
    const Case cases[] = { { 44100.0, 512.0, 367.5 }, { 48000.0, 512.0, 400.0 }, { 4000.0, 400.0, 4000.0 / 120.0 },
                           { 0.0, 0.0, 367.5 } };
    for (const auto& c : cases)
    {
        StepModulator source;
        source.prepareToPlay (256, c.sampleRate);
        EXPECT_DOUBLE_EQ (source.modulationRate, c.expectedRate) << c.sampleRate;
        EXPECT_DOUBLE_EQ (source.displayPeriod, c.expectedDisplayPeriod) << c.sampleRate;
        EXPECT_EQ (source.getBufferSize(), 256);
    }
}

TEST (ModulationSource, FirstComputationAfterTheRatioAndHeldBetween)
{
    StepModulator source;
    source.prepareToPlay (64, 44100.0);  // ratio 86.1328125
    // The step falls in the second block, at index 22 (64 + 22 = 86), so the counter has to
    // survive the block boundary.
    for (int block = 0; block < 2; ++block)
    {
        source.processBlock (64);
        for (int i = 0; i < 64; ++i)
        {
            const auto sample = block * 64 + i;  // samples since preparation, from 0
            const auto expected = sample < 86 ? 0.0f : 1.0f;  // the 87th sample computes
            ASSERT_FLOAT_EQ (source.outputBuffers[0][(size_t) i], expected) << sample;
        }
    }

    // Over one second exactly the modulation rate's computations happen.
    StepModulator second;
    second.prepareToPlay (441, 44100.0);
    // 100 x 441 = 44100 samples, and 44100 / 86.1328125 = 512. Carrying the fraction over makes
    // this exact: restarting from 0 after each step would take 87 samples a time and give only
    // 506.
    for (int block = 0; block < 100; ++block)
        second.processBlock (441);
    EXPECT_EQ (second.computations, 512);
}

TEST (ModulationSource, ZeroOrAudioRateComputesEverySample)
{
    for (const auto rate : { 0.0, 44100.0, 96000.0 })
    {
        StepModulator source;
        source.prepareToPlay (32, 44100.0);
        // Set after prepareToPlay, which would overwrite it. At 44100 and 96000 the ratio is 1 or
        // less, so no sample is left to hold; a rate of 0 is treated the same way.
        source.modulationRate = rate;
        source.processBlock (32);
        EXPECT_EQ (source.computations, 32) << rate;
        EXPECT_FLOAT_EQ (source.outputBuffers[0][31], 32.0f) << rate;
    }
}

TEST (ModulationSource, PublicationsComeAt120HzAndAlternateAt44100)
{
    StepModulator source;
    source.publishEnabled = true;
    source.prepareToPlay (512, 44100.0);
    for (int block = 0; block < 20; ++block)
        source.processBlock (512);

    // Publication k happens at the sample where the tick counter first reaches k x 367.5.
    ASSERT_GE (source.publicationSamples.size(), 4u);
    // 10240 / 367.5 = 27.86, so 27 publications.
    EXPECT_EQ (source.publicationSamples.size(), (size_t) (20 * 512 / 367.5));

    std::vector<long> at;
    // Counts samples itself, since publicationSamples knows only block starts. The tick rises
    // before the base call, so a publication sees the number of its own sample, counted from 1.
    struct Spy : StepModulator
    {
        std::vector<long>* marks = nullptr;
        long tick = 0;
        float processSample (double rate, int index) override
        {
            ++tick;
            return StepModulator::processSample (rate, index);
        }
        void publishToDisplay (const float*) override { marks->push_back (tick); }
    } spy;
    // A local class cannot use the enclosing function's vector directly, so it gets a pointer,
    // which must be set before the first publication writes through it.
    spy.marks = &at;
    spy.publishEnabled = true;
    spy.prepareToPlay (512, 44100.0);
    for (int i = 0; i < 4000; ++i)
        spy.processSample (44100.0, i % 512);
    ASSERT_GE (at.size(), 5u);
    // Publications fall on samples 368, 735, 1103 and 1470, the first whole sample at or past each
    // multiple of 367.5, hence gaps of 367, 368, 367.
    for (size_t k = 1; k < at.size(); ++k)
    {
        const auto gap = at[k] - at[k - 1];
        EXPECT_TRUE (gap == 367 || gap == 368) << gap;
        if (k >= 2)
        {
            EXPECT_NE (gap, at[k - 1] - at[k - 2]);  // they alternate
        }
    }
}

TEST (ModulationSource, PerSampleRoadHoldsBetweenComputations)
{
    StepModulator source;
    source.prepareToPlay (64, 1000.0);  // 100 Hz: every 10th sample
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i)
        seen.push_back (source.processSample (1000.0, i));
    EXPECT_FLOAT_EQ (seen[8], 0.0f);
    EXPECT_FLOAT_EQ (seen[9], 1.0f);
    EXPECT_FLOAT_EQ (seen[18], 1.0f);
    EXPECT_FLOAT_EQ (seen[19], 2.0f);
    EXPECT_EQ (source.computations, 3);
}

TEST (ModulationSource, WritesItsOutputsIntoTheContextMatrix)
{
    VoiceModulationContext context ("voice_0", 0);
    auto owned = std::make_unique<StepModulator> (2);
    // The pointer is taken before the move; from then on the context owns the source and has to
    // outlive its use.
    auto* source = owned.get();
    context.registerModulator (std::move (owned));
    context.prepareToPlay (128, 1000.0);
    source->processBlock (128);
    const auto& buffer = context.getMatrix()->slotBuffers[(size_t) source->matrixRows[1]];
    EXPECT_FLOAT_EQ (buffer[100], source->outputBuffers[1][100]);
    EXPECT_FLOAT_EQ (context.getMatrix()->getCurrentValue (source->matrixRows[1]), source->outputBuffers[1][127]);

    // Bypassed sources do nothing.
    source->bypassed = true;
    const auto before = source->computations;
    source->processBlock (128);
    EXPECT_EQ (source->computations, before);
}

TEST (ModulationSource, PublishedValuesLandInTheVoicesHistoryRows)
{
    struct Publisher : StepModulator
    {
        Publisher() : StepModulator (4) {}
        void publishToDisplay (const float* values) override { publishToHistoryRows (values, SharedDataObject::dslope1Row); }
    };

    SharedDataObject shared (4);
    Publisher source;
    // Without shared data the call has to return before it touches a ring, so it adds nothing to
    // the write index checked below.
    source.publishToDisplay (std::vector<float> { 1.0f, 2.0f, 3.0f, 4.0f }.data());  // no shared data yet
    source.sharedData = &shared;
    source.publishEnabled = true;
    source.voiceIndex = 5;
    source.prepareToPlay (512, 48000.0);  // 400 samples between publications
    source.processBlock (512);
    source.processBlock (512);

    // The outputs go to four consecutive rows starting at dslope1Row, and voice 4 serves as a
    // control that must stay unwritten.
    for (int j = 0; j < 4; ++j)
    {
        const auto& ring = *shared.getModulationHistory (SharedDataObject::dslope1Row + j, 5);
        EXPECT_EQ (ring.getWriteIndex(), 2) << j;  // at samples 400 and 800
        EXPECT_FLOAT_EQ (ring.latest(), 8.0f);  // the eighth computation (every 93.75 samples) was held at 800
        EXPECT_EQ (shared.getModulationHistory (SharedDataObject::dslope1Row + j, 4)->getWriteIndex(), 0);
    }
}

TEST (ModulationSource, UnregisteredAndEmptySources)
{
    StepModulator unregistered;
    EXPECT_EQ (unregistered.getMatrixIndex(), -1);
    EXPECT_EQ (unregistered.getBufferSize(), 512);
    EXPECT_EQ (unregistered.getName(), "MLFO1@0");
    unregistered.processBlock (16);  // no context: computes, writes nothing, no crash

    // With no outputs there is no first buffer or slot to look up, so the getters need answers of
    // their own: null, -1 and 0.
    StepModulator empty (0);
    EXPECT_EQ (empty.getOutputBuffer(), nullptr);
    EXPECT_EQ (empty.getMatrixIndex(), -1);
    EXPECT_EQ (empty.getBufferSize(), 0);
    EXPECT_FLOAT_EQ (empty.computeFirstOutput (0), 0.0f);
}

TEST (ModulationSource, BlocksStepExactlyLikeSingleSamplesAtAnyRatio)
{
    // The block road may jump between control steps; it must land on the very samples, and leave
    // the very counters, that stepping one sample at a time gives, also for ratios that are not
    // short binary fractions and over runs long enough to cross several powers of two.
    struct Case
    {
        double sampleRate;
        double modulationRate;
        int blockSize;
    };
    // 44100 / 1000 = 44.1 has no exact binary form, so rounding in the counter would show. With
    // blocks of 37 and a ratio near 86 a step spans several blocks, and blocks of 1 leave nothing
    // to jump over.
    const Case cases[] = { { 44100.0, 1000.0, 441 }, { 48000.0, 700.0, 512 }, { 192000.0, 512.0, 2048 },
                           { 96000.0, 333.3, 100 },  { 176400.0, 2047.0, 37 }, { 22050.0, 257.0, 1 } };
    for (const auto& c : cases)
    {
        StepModulator blocks;
        StepModulator samples;
        for (auto* source : { &blocks, &samples })
        {
            source->publishEnabled = true;
            source->prepareToPlay (c.blockSize, c.sampleRate);
            source->modulationRate = c.modulationRate;
        }

        for (int block = 0; block < 400; ++block)
        {
            blocks.processBlock (c.blockSize);
            for (int i = 0; i < c.blockSize; ++i)
            {
                const auto expected = samples.processSample (c.sampleRate, i);
                ASSERT_EQ (blocks.outputBuffers[0][(size_t) i], expected)
                    << c.sampleRate << " / " << c.modulationRate << " block " << block << " sample " << i;
            }
        }
        EXPECT_EQ (blocks.computations, samples.computations) << c.modulationRate;
        EXPECT_EQ (blocks.publicationSamples.size(), samples.publicationSamples.size()) << c.modulationRate;
        // Equal samples alone would not show the fraction left over; equal counters mean that both
        // sources would also take their next step on the same sample.
        EXPECT_EQ (blocks.decimationCounter, samples.decimationCounter) << c.modulationRate;
        EXPECT_EQ (blocks.displayTickCounter, samples.displayTickCounter) << c.modulationRate;
    }
}
