/*
 * Paints an alert box from back to front: outline, body, icon, then the text that the window has
 * already laid out. The clip region is narrowed after the outline, so the later steps cannot paint
 * over the rim. The icon and the text share the column width and top constants, which keeps the
 * two aligned.
 */
#include "themes/lookandfeel/AlertBoxPainting.h"

namespace zyo
{
namespace
{
// The window lays its text out this far right of the box's edge when it shows an icon, and the
// look-and-feel draws it from this far down.
constexpr int kIconColumnWidth = 80;
constexpr int kTextTop = 30;
constexpr int kIconSize = 48;
constexpr float kCornerSize = 4.0f;

// Left-centred in the column, level with the title's top.
juce::Rectangle<int> iconArea (juce::Rectangle<int> box)
{
    // (80 - 48) / 2 leaves 16 pixels on either side, so in a box starting at x = 1 the icon spans
    // 17 to 65. The y ignores the box's own top because the text does too.
    return { box.getX() + (kIconColumnWidth - kIconSize) / 2, kTextTop, kIconSize, kIconSize };
}

// Returns the shape and its character as one path, so that a single fill in a translucent colour
// paints both evenly.
juce::Path iconShape (juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    char character = '!';

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
        icon = icon.createPathWithRoundedCorners (5.0f);
    }
    else
    {
        // draw() calls this only when there is an icon, which leaves '?' for the question type.
        character = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        icon.addEllipse (area);
    }

    // The character is cut out of the shape.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText ({ area.getHeight() * 0.9f, juce::Font::bold }, juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                          area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred, false);
    glyphs.createPath (icon);
    // With even-odd filling, a point inside both the shape and the character is crossed twice and
    // stays empty. Non-zero winding could fill the character in.
    icon.setUsingNonZeroWinding (false);
    return icon;
}
} // namespace

void AlertBoxPainting::draw (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& textLayout)
{
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // The 2-pixel stroke is centred on the component's edge, so only its inner pixel lies within
    // the bounds. The body starts one pixel in and leaves that rim visible.
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), kCornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), kCornerSize);

    auto textLeft = bounds.getX();
    const auto type = alert.getAlertType();
    if (type != juce::MessageBoxIconType::NoIcon)
    {
        const auto colour = type == juce::MessageBoxIconType::WarningIcon ? juce::Colour (0x66ff2a00)
                                                                          : juce::Colour (0xff00b0b9).withAlpha (0.4f);
        g.setColour (colour);
        g.fillPath (iconShape (type, iconArea (bounds).toFloat()));
        textLeft += kIconColumnWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The height leaves out the button row and 20 more pixels: a body 198 high with 28-pixel
    // buttons gives 150.
    const juce::Rectangle<int> textBounds (textLeft, kTextTop, bounds.getWidth(),
                                           bounds.getHeight() - lookAndFeel.getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, textBounds.toFloat());
}
} // namespace zyo
