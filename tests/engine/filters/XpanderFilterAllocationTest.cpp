/*
 * Runs a prepared filter through 20 blocks while its cutoff and mode change before each one, and
 * expects no allocation to be counted.
 */
#include <gtest/gtest.h>

#include "engine/filters/XpanderFilter.h"
#include "support/AllocationCounter.h"
#include "engine/EngineTestHelpers.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;
} // namespace

TEST (XpanderFilterLifecycle, SteadyStateProcessingDoesNotAllocate)
{
    const auto table = XpanderFilterMode::createBuiltInModes();
    XpanderFilter filter (&table);
    filter.prepare (makeSpec (48000.0, kBlock));
    juce::AudioBuffer<float> buffer (2, kBlock);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    const juce::String cutoffId ("XPANDER_FREQ"), modeId ("XPANDER_MODE");

    // Counting starts here, after the table, the buffer and the parameter id strings exist,
    // because building those may allocate. The loop's mode index wraps after 15.
    ScopedAllocationCount counter;
    for (int b = 0; b < 20; ++b)
    {
        filter.parameterChanged (cutoffId, 200.0f + 100.0f * (float) b);
        filter.parameterChanged (modeId, (float) (b % 16));
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
