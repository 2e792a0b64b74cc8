/*
 * Carries parameter changes from the listener callback to the audio thread by posting them and
 * later replaying each to the derived filter under its list index.
 */
#include "engine/filters/HandOverFilter.h"

namespace zyo
{
void HandOverFilter::parameterChanged (const juce::String& parameterID, float newValue)
{
    parameterHandOver.post (parameterID, newValue);
}

void HandOverFilter::applyPendingParameters()
{
    parameterHandOver.take ([this] (const juce::String& id, float value)
    {
        if (const auto index = indexOf (id); index >= 0)
            applyParameter (index, value);
    });
}

// Linear scan that returns the first match, or -1 for an unlisted ID.
int HandOverFilter::indexOf (const juce::String& parameterID) const noexcept
{
    for (int i = 0; i < numListened; ++i)
        if (parameterID == listenedIds[i])
            return i;
    return -1;
}
} // namespace zyo
