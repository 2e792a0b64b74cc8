#include "engine/filters/HandOverFilter.h"

namespace zyo
{
void HandOverFilter::parameterChanged (const juce::String& parameterID, float newValue)
{
    parameterHandOver.post (parameterID, newValue);
}

void HandOverFilter::applyPendingParameters()
{
    parameterHandOver.take ([this] (const juce::String& id, float value) { applyParameter (id, value); });
}
} // namespace zyo
