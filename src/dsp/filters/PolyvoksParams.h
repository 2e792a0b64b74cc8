#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

namespace zyo
{
// Per-sample controls of one Polyvoks filter, filled once per block by the
// filter and read by both channel processors, plus the voice's chaos offsets.
template <typename SampleType>
struct PolyvoksParams : public juce::dsp::ProcessorState
{
    using Ptr = juce::ReferenceCountedObjectPtr<PolyvoksParams>;

    void resize (size_t numSamples)
    {
        for (auto* v : { &cutoff, &resonance, &chaos, &drive })
            v->resize (numSamples, SampleType (0));
    }

    size_t capacity() const noexcept { return drive.size(); }

    std::vector<SampleType> cutoff, resonance, chaos, drive;
    // Drawn by the voice, each in [-0.1, 0.1); they only matter while chaos is above 0.
    std::atomic<SampleType> offsetL { 0 }, offsetR { 0 };
    std::atomic<int> bandPass { 0 };
};
} // namespace zyo
