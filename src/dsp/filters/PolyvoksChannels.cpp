/*
 * Keeps one PolyvoksChannel per output channel, all on the same state, and passes them the block's
 * samples. prepare sets the number of channels, so before it has run process finds none and leaves
 * the block unchanged.
 */
#include "dsp/filters/PolyvoksChannels.h"

namespace zyo
{
void PolyvoksChannels::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The range is clipped to the array, so only surplus channels are deleted; those kept are
    // prepared again below with their channel index unchanged.
    channels.removeRange ((int) spec.numChannels, channels.size());
    while (channels.size() < (int) spec.numChannels)
        channels.add (new PolyvoksChannel (state));

    auto monoSpec = spec;
    monoSpec.numChannels = 1;
    for (auto* channel : channels)
        channel->prepare (monoSpec);
}

void PolyvoksChannels::reset() noexcept
{
    for (auto* channel : channels)
        channel->reset();
}

void PolyvoksChannels::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto block = context.getOutputBlock();
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), channels.size());
    const auto numSamples = (int) block.getNumSamples();

    if (numChannels == 2)
    {
        PolyvoksChannel::processPair (*channels.getUnchecked (0), *channels.getUnchecked (1), block.getChannelPointer (0),
                                      block.getChannelPointer (1), numSamples);
        return;
    }

    for (int c = 0; c < numChannels; ++c)
        channels.getUnchecked (c)->processSamples (block.getChannelPointer ((size_t) c), numSamples);
}
} // namespace zyo
