#pragma once

#include "dsp/filters/WestCoastFolder.h"
#include "dsp/filters/WestCoastLowPassGate.h"
#include "dsp/filters/WestCoastParams.h"
#include "dsp/filters/WestCoastVactrol.h"

#include <juce_dsp/juce_dsp.h>

namespace zyo
{
// One audio channel of the West Coast filter: wavefolder, tone and DC blocker, then the low-pass
// gate lit by the vactrol. Reads its per-sample controls from the shared parameter record.
class WestCoastChannel
{
public:
    explicit WestCoastChannel (WestCoastParams<float>::Ptr stateToUse);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto block = context.getOutputBlock();
        processChannel (block.getChannelPointer (0), (int) block.getNumSamples());
    }

    void processChannel (float* samples, int numSamples) noexcept;

    // The index the next channel built on this thread takes. The filter sets it to the number of
    // channels it already holds, so a mono prepare elsewhere cannot swap left and right.
    static void setNextChannelIndex (int index) noexcept;

    int getChannelIndex() const noexcept { return channelIndex; }
    const WestCoastVactrol& getVactrol() const noexcept { return vactrol; }
    const WestCoastStrike& getStrike() const noexcept { return strike; }
    const WestCoastLowPassGate& getGate() const noexcept { return gate; }
    double getLastLight() const noexcept { return lastLight; }

private:
    void loadProfile (int profile) noexcept;
    void takeStrikes() noexcept;

    WestCoastParams<float>::Ptr state;
    float sampleRate = 44100.0f;
    int channelIndex = 0;

    WestCoastFolder folder;
    WestCoastVactrol vactrol;
    WestCoastStrike strike;
    WestCoastLowPassGate gate;

    int lastProfile = -1;
    int lastStrikeCount = 0;
    int lastReleaseCount = 0;
    double lastLight = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WestCoastChannel)
};
} // namespace zyo
