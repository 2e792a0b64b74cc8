#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zyo
{
// The screen scales the settings offer, smallest first.
inline constexpr float kListedScreenScales[] = { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f };

// The scale to open at: the saved one when a window of unscaledSize (its size at 100 %) plus
// frame (the window manager's, which no scale changes) lies whole in area (a display's user area
// in pixels at 100 %); else the largest listed scale below it at which it does; else the
// smallest listed scale.
float fittingScreenScale (float saved, juce::Point<int> unscaledSize, juce::BorderSize<int> frame,
                          juce::Rectangle<int> area);

// The scale for an editor of this processor (null while none is built), for this run only: the
// saved one (sanitiseScreenScale), or a smaller one when the editor, expanded, with what its
// window draws around it, would not fit its display. That is the display its window is on once
// it has one; before that, in a plug-in, the display under the pointer (the user is in the host's
// window), else the main display. Nothing while there is no settings record or its value is
// broken (a hand-edited file): the scale in force stays.
std::optional<float> screenScaleForEditor (const juce::Component* editor, const juce::AudioProcessor& processor);
} // namespace zyo
