#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/filters/FilterMath.h"

namespace zyo
{
// What a channel of a two-channel filter keeps of its filter: the shared per-sample controls, and
// its side (0 left, 1 right: the channels of a kind alternate as they are built). Channel is the
// channel class itself, which runs a block with processSamples (samples, numSamples).
template <typename Channel, typename Params>
class PairedChannel
{
public:
    // A duplicator hands in a one-channel view of the voice's block.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto block = context.getOutputBlock();
        static_cast<Channel&> (*this).processSamples (block.getChannelPointer (0), (int) block.getNumSamples());
    }

    int getChannelIndex() const noexcept { return channelIndex; }

protected:
    explicit PairedChannel (typename Params::Ptr stateToUse)
        : state (std::move (stateToUse)), channelIndex (nextChannelIndex<Channel>())
    {
    }

    typename Params::Ptr state;
    int channelIndex;
};
} // namespace zyo
