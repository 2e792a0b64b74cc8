/*
 * Checks that the Polyvoks filter does no heap allocation while it processes blocks and takes
 * parameter changes.
 */
#include <gtest/gtest.h>

#include "engine/filters/PolyvoksFilter.h"
#include "engine/EngineTestHelpers.h"
#include "support/AllocationCounter.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;
} // namespace

TEST (PolyvoksFilterLifecycle, SteadyStateProcessingDoesNotAllocate)
{
    PolyvoksFilter filter;
    filter.prepare (makeSpec (48000.0, kBlock));
    filter.setOffsets (0.05f, -0.05f);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    // Built before the counter starts, because making a juce::String from text allocates and would
    // be counted against the filter.
    const juce::String cutoffId ("POLYVOKS_FREQ"), chaosId ("POLYVOKS_CHAOS");

    // Counting starts here, after prepare and the buffers, so only the loop is measured.
    ScopedAllocationCount counter;
    for (int b = 0; b < 20; ++b)
    {
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        // Both values change from block to block, cutoff from 300 to 1250 Hz and chaos from 0 to
        // 0.95, so the path for changed parameters is measured too.
        filter.parameterChanged (cutoffId, 300.0f + 50.0f * (float) b);
        filter.parameterChanged (chaosId, 0.05f * (float) b);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
