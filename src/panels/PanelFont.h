#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo
{
// The noise-field panel's font: the first installed of "Bahnschrift" and "Helvetica Neue",
// plain, else the default sans-serif face.
juce::Font getPanelFont (float height);
} // namespace zyo
