#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/ParameterHandOver.h"
#include "engine/filters/FilterBase.h"

#include <array>

namespace zyo
{
// A filter whose parameter listener only hands changes over: one slot per listened ID, matched
// exactly, and the audio thread applies them at the start of its next block, so smoothers and
// state are only ever touched there. Any other ID is ignored.
class HandOverFilter : public FilterBase, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // A hand-over: the change is applied at the start of the next processed block.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Audio thread (tests): applies the changes handed over since the last block.
    void applyPendingParameters();

protected:
    // listened: the parameters the processor registers this listener for, none of them a trigger;
    // a static array, kept by address. A change of listened[i] reaches applyParameter (i, value).
    template <size_t N>
    explicit HandOverFilter (const std::array<const char*, N>& listened)
        : listenedIds (listened.data()), numListened ((int) N)
    {
        parameterHandOver.setParameters (juce::StringArray (listened.data(), (int) N),
                                         [] (const juce::String&) { return false; });
    }

    // Audio thread: the latest value handed over for the parameter at index of the listened array.
    virtual void applyParameter (int index, float newValue) = 0;

private:
    int indexOf (const juce::String& parameterID) const noexcept;

    const char* const* listenedIds;
    int numListened;
    ParameterHandOver parameterHandOver;
};
} // namespace zyo
