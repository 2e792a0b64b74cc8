#pragma once

#include "dsp/filters/PolyvoksChannel.h"

namespace zyo
{
// The Polyvoks channels of one filter on their shared controls: a stereo block runs both channels
// side by side, any other one channel after the other.
class PolyvoksChannels
{
public:
    explicit PolyvoksChannels (PolyvoksParams<float>::Ptr stateToUse) : state (std::move (stateToUse)) {}

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    PolyvoksParams<float>::Ptr state;
    juce::OwnedArray<PolyvoksChannel> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyvoksChannels)
};
} // namespace zyo
