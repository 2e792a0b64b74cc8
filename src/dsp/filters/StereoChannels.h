/*
 * Owns the channel objects of a filter and routes each block to them, whatever the channel type.
 * prepare matches their number to the spec and process then works on as many channels as both the
 * block and the array have, so extra block channels pass through unchanged.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

namespace zyo
{
// The channels of one filter on their shared controls: a stereo block runs both channels side by
// side (Channel::processPair), any other one channel after the other (Channel::processSamples).
template <typename Channel, typename Params>
class StereoChannels
{
public:
    explicit StereoChannels (typename Params::Ptr stateToUse) : state (std::move (stateToUse)) {}

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        // Surplus channels go first and missing ones are added after, so going from 1 to 2
        // channels keeps the first object and builds just the second.
        channels.removeRange ((int) spec.numChannels, channels.size());
        while (channels.size() < (int) spec.numChannels)
            channels.add (new Channel (state));

        auto monoSpec = spec;
        // Each object handles a single channel, so it is prepared with a mono spec at the same
        // rate and block size.
        monoSpec.numChannels = 1;
        for (auto* channel : channels)
            channel->prepare (monoSpec);
    }

    void reset() noexcept
    {
        for (auto* channel : channels)
            channel->reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        auto block = context.getOutputBlock();
        const auto numChannels = juce::jmin ((int) block.getNumChannels(), channels.size());
        const auto numSamples = (int) block.getNumSamples();

        if (numChannels == 2)
        {
            Channel::processPair (*channels.getUnchecked (0), *channels.getUnchecked (1), block.getChannelPointer (0),
                                  block.getChannelPointer (1), numSamples);
            return;
        }

        for (int c = 0; c < numChannels; ++c)
            channels.getUnchecked (c)->processSamples (block.getChannelPointer ((size_t) c), numSamples);
    }

private:
    typename Params::Ptr state;
    juce::OwnedArray<Channel> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoChannels)
};
} // namespace zyo
