#pragma once

#include <juce_dsp/juce_dsp.h>

#include "modulation/ModulatableModule.h"

#include <array>
#include <iterator>

namespace zyo
{
// What the voice needs of its current filter. Every model is stereo and reports no latency.
class FilterBase : public ModulatableModule
{
public:
    ~FilterBase() override = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;
    virtual void reset() = 0;
    virtual void setCutoff (float cutoffHz) = 0;
    virtual void setResonance (float resonance) = 0;
    virtual void setDrive (float drive) = 0;
    virtual void setEnabled (int shouldBeEnabled) { enabled = shouldBeEnabled; }
    virtual void noteOn (int note, float velocity, float bend) = 0;
    virtual void noteOff (float velocity, bool allowTailOff) = 0;
    virtual void setPitchBend (float semitones) = 0;
    virtual void setNotePitch (float fractionalNote) = 0;
    virtual void setKeyTrack (float amount) = 0;
    virtual juce::String getName() const = 0;
    virtual bool isStereo() const { return true; }
    virtual bool hasResonance() const = 0;
    virtual bool isLowPass() const { return true; }
    virtual int getLatencyInSamples() const { return 0; }

protected:
    int enabled = 1;
    int note = 0;
    float finePitch = 0.0f;

protected:
    // The modulation slot of each destination: indices[i] for the parameter parameterIds[i]. The
    // destinations lead the list; the parameters after them are not modulated.
    template <size_t N, typename Indices>
    void findDestinationIndices (const std::array<const char*, N>& parameterIds, Indices& indices) const
    {
        jassert (std::size (indices) <= N);
        for (size_t i = 0; i < std::size (indices) && i < N; ++i)
            findDestinationIndex (parameterIds[i], indices[i]);
    }

    // Runs a block in pieces of at most the prepared capacity, on at most the prepared channels, so that
    // nothing grows on the audio thread: renderControls (start, count) fills the piece's control arrays,
    // then the channels process the piece.
    template <typename RenderControls, typename Channels>
    static void processInPreparedPieces (juce::dsp::AudioBlock<float> block, int capacity, int preparedChannels,
                                         RenderControls&& renderControls, Channels& channels)
    {
        const auto numSamples = (int) block.getNumSamples();
        const auto numChannels = juce::jmin ((int) block.getNumChannels(), preparedChannels);
        if (capacity <= 0 || numChannels <= 0)
            return;

        block = block.getSubsetChannelBlock (0, (size_t) numChannels);
        for (int start = 0; start < numSamples; start += capacity)
        {
            const auto count = juce::jmin (capacity, numSamples - start);
            renderControls (start, count);
            auto piece = block.getSubBlock ((size_t) start, (size_t) count);
            channels.process (juce::dsp::ProcessContextReplacing<float> (piece));
        }
    }
};
} // namespace zyo
