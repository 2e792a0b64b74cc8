#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/filters/XpanderFilterMode.h"

#include <atomic>
#include <vector>

namespace zyo
{

// Per-sample controls of one Xpander filter, filled once per block by the
// filter and read by both channel processors.
template <typename SampleType>
struct XpanderParams : public juce::dsp::ProcessorState
{
    using Ptr = juce::ReferenceCountedObjectPtr<XpanderParams>;

    explicit XpanderParams (const juce::Array<XpanderFilterMode>* modeTable = nullptr) : modes (modeTable) {}

    void resize (size_t numSamples)
    {
        for (auto* v : { &cutoffL, &cutoffR, &resonanceL, &resonanceR, &drive })
            v->resize (numSamples, SampleType (0));
    }

    size_t capacity() const noexcept { return drive.size(); }

    std::vector<SampleType> cutoffL, cutoffR, resonanceL, resonanceR, drive;
    // Written by the message thread (mode changes) and every control pass.
    std::atomic<int> modeIndex { 0 };
    const juce::Array<XpanderFilterMode>* modes;
};
} // namespace zyo
