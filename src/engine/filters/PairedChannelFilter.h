#pragma once

#include "dsp/filters/StereoChannels.h"
#include "engine/filters/HandOverFilter.h"

#include <cmath>

namespace zyo
{
// A hand-over filter whose channels run side by side on one set of per-sample controls, which the
// filter fills a piece of a block at a time.
template <typename Channel, typename Params>
class PairedChannelFilter : public HandOverFilter
{
protected:
    template <size_t N>
    PairedChannelFilter (const std::array<const char*, N>& listened, typename Params::Ptr controls)
        : HandOverFilter (listened), params (std::move (controls)), channels (params)
    {
    }

    // Prepares the channels and sizes the control arrays for the largest block.
    void prepareChannels (const juce::dsp::ProcessSpec& spec)
    {
        channels.prepare (spec);
        numChannels = (int) spec.numChannels;
        params->resize (spec.maximumBlockSize);
    }

    // renderControls (start, count) fills the controls of each piece before the channels run it.
    template <typename RenderControls>
    void processChannels (juce::dsp::AudioBlock<float> block, RenderControls&& renderControls)
    {
        processInPreparedPieces (block, (int) params->capacity(), numChannels, renderControls, channels);
    }

    // A finite fractional note: its whole note, the offset of that from centreNote and the rest as
    // the fine pitch (true). Anything else changes nothing (false).
    bool splitNotePitch (float fractionalNote, int centreNote) noexcept
    {
        if (! std::isfinite (fractionalNote))
            return false;

        const auto whole = std::trunc (fractionalNote);
        note = (int) whole;
        noteOffset = note - centreNote;
        finePitch = fractionalNote - whole;
        return true;
    }

    typename Params::Ptr params;
    StereoChannels<Channel, Params> channels;
    int numChannels = 0;
    int noteOffset = 0;
};
} // namespace zyo
