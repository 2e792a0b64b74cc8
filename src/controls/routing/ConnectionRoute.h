#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace zyo
{
class IParameterControl;

/** One connection line of the modulation overlay: from a source button to the control it
    modulates, in overlay coordinates. */
struct ConnectionRoute
{
    using Key = std::pair<juce::String, juce::String>;

    Key cacheKey;                    // (source id, target parameter id): the path survives amount changes
    juce::String sourceId;
    juce::String targetId;
    IParameterControl* control = nullptr;
    juce::Point<float> start;
    juce::Point<float> end;
    int startSide = 0;
    int endSide = 0;
    juce::Colour colour;
    float amount = 0.0f;
    bool muted = false;
    juce::Point<float> leadOut;
    juce::Point<float> leadIn;
    juce::Path path;
};
} // namespace zyo
