#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/ParameterHandOver.h"
#include "engine/filters/FilterBase.h"

#include <array>

namespace zyo
{
// A filter whose parameter listener only hands changes over: the audio thread applies them at
// the start of its next block, so smoothers and state are only ever touched there.
class HandOverFilter : public FilterBase, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // A hand-over: the change is applied at the start of the next processed block.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Audio thread (tests): applies the changes handed over since the last block.
    void applyPendingParameters();

protected:
    // listened: the parameters the processor registers this listener for, none of them a trigger.
    template <size_t N>
    explicit HandOverFilter (const std::array<const char*, N>& listened)
    {
        parameterHandOver.setParameters (juce::StringArray (listened.data(), (int) N),
                                         [] (const juce::String&) { return false; });
    }

    // Audio thread: one change taken from the hand-over.
    virtual void applyParameter (const juce::String& parameterID, float newValue) = 0;

private:
    ParameterHandOver parameterHandOver;
};
} // namespace zyo
