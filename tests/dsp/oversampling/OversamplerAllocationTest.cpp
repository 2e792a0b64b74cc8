/*
 * Counts allocations while a three-stage chain brings ten blocks down, alternating full 256-sample
 * outputs with short 100-sample ones, and then resets. Chain and buffers are built before the
 * counter starts, so only processing and reset are measured.
 */
#include <gtest/gtest.h>

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "support/AllocationCounter.h"

using namespace zyo;

namespace
{
using Chain = AudioBufferOverSamplerSampler<float>;
} // namespace

TEST (OversamplerChain, BringingBlocksDownDoesNotAllocate)
{
    auto chain = Chain::createHalfBandChain (3);
    chain->initProcessing (256);
    juce::AudioBuffer<float> output (2, 256), shortOutput (2, 100);

    zyo::test::ScopedAllocationCount counter;
    for (int b = 0; b < 10; ++b)
    {
        chain->getOversampledBuffer()->clear();
        chain->getOversampledBuffer()->setSample (0, b, 1.0f);
        chain->processSamplesDown (b % 2 == 0 ? output : shortOutput);
    }
    chain->reset();
    EXPECT_EQ (counter.getCount(), 0u);
}
