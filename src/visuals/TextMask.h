#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace zyo
{
// Text rendered once on the message thread and kept as coverage, so a render thread can fill it
// without touching a typeface: typefaces load their glyphs lazily into shared tables without a
// lock, and a frame that loaded one while the editor painted got broken letter shapes.
class TextMask
{
public:
    TextMask() = default;

    // Message thread: whatever `draw` writes (text, in the graphics' current colour) into the
    // given area of a picture, drawn in `colour`. Light colours make the framework thicken the
    // glyphs, so the mask is for colours of this one's brightness.
    static TextMask render (juce::Rectangle<int> area, juce::Colour colour, const std::function<void (juce::Graphics&)>& draw);

    // Any thread: fills the text in `colour` (its alpha included), moved by `offset`. A graphics
    // context that draws upside down through AffineTransform::verticalFlip (flipHeight) passes
    // that height: the text lands where it would have, from a copy drawn upside down, since
    // the framework's transformed image fill is far slower than a plain copy.
    void fill (juce::Graphics& g, juce::Colour colour, juce::Point<int> offset = {}, int flipHeight = 0) const;

    bool isEmpty() const noexcept { return ! coverage.isValid(); }
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

private:
    juce::Image coverage;  // single channel, just around the ink
    juce::Rectangle<int> bounds;
    juce::Image flipped;   // drawn upside down into the area, around its ink
    juce::Rectangle<int> area, flippedInk;
};
} // namespace zyo
