#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

namespace zyo
{
// Control data shared by the two channels of a West Coast filter: per-sample arrays filled once
// per block by the filter, the block-rate switches, and the strike hand-over from note events.
template <typename SampleType>
struct WestCoastParams : public juce::dsp::ProcessorState
{
    using Ptr = juce::ReferenceCountedObjectPtr<WestCoastParams>;

    std::vector<SampleType> drive, symmetryL, symmetryR, control, vactrolProfile, span;

    int lpgMode = 2;
    int lpgPoles = 1;
    bool mirror = false;
    int tone = 0;

    // Note-ons still to be struck and releases requested; every channel keeps its own last-seen
    // counts, so both channels act on one note exactly once.
    std::atomic<int> strikeCount { 0 };
    double strikeLevel = 0.0;
    bool strikeHold = false;
    std::atomic<int> releaseCount { 0 };
    // strikeCount when the last release was asked for. A release asked for before the latest
    // strike (say a setting change while the voice was silent) must not cut that strike short.
    std::atomic<int> strikeCountAtRelease { 0 };

    void requestRelease() noexcept
    {
        strikeCountAtRelease.store (strikeCount.load());
        ++releaseCount;
    }
};
} // namespace zyo
