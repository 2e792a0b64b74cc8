/*
 * Draws a pill whose look depends on two flags: selected, which outside code sets, and hovered,
 * which the enter and exit handlers flip before repainting. A release runs onClick once the free
 * function releasedInside has accepted its position; the filter icon button uses that function
 * too.
 */
#include "browser/FilterChip.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterColours.h"

namespace zyo
{
namespace
{
constexpr float hoverBrightening = 0.15f;
constexpr float darkTextAbove = 0.7f;
constexpr juce::uint8 hoverFillAlpha = 0x26, hoverOutlineAlpha = 0xcc, outlineAlpha = 0x80;
constexpr juce::uint8 hoverTextAlpha = 0xe6, textAlpha = 0x99;
} // namespace

bool releasedInside (const juce::Component& widget, const juce::MouseEvent& event)
{
    // A release goes to the component where the press began, even after dragging off it, so the
    // position has to be tested. It is first converted from the event's component to the widget's
    // coordinates.
    const auto p = widget.getLocalPoint (event.eventComponent, event.getPosition());
    return p.x >= 0 && p.y >= 0 && p.x < widget.getWidth() && p.y < widget.getHeight();
}

FilterChip::FilterChip (const juce::String& chipName, juce::Colour chipColour, bool isSelected)
    : name (chipName), colour (chipColour), selected (isSelected)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

FilterChip::~FilterChip() = default;

juce::Font FilterChip::chipFont()
{
    return browserFont (13.0f, juce::Font::plain);
}

int FilterChip::getIdealWidth() const
{
    return (int) chipFont().getStringWidthFloat (name) + 26;
}

void FilterChip::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void FilterChip::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void FilterChip::mouseUp (const juce::MouseEvent& event)
{
    if (releasedInside (*this, event) && onClick)
        onClick();
}

void FilterChip::paint (juce::Graphics& g)
{
    // The one-pixel inset keeps the 1.5-pixel outline, which reaches 0.75 outside r, within the
    // component.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2));
    const auto corner = r.getHeight() * 0.5f;
    juce::Colour text;

    if (selected)
    {
        g.setColour (hovered ? brighterShade (colour, hoverBrightening) : colour);
        g.fillRoundedRectangle (r, corner);

        // The strongest channel decides: 179 / 255 is above 0.7 and gets black text, 178 / 255
        // gets white. The unbrightened colour is used, so hovering cannot flip the text.
        const auto brightest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
        text = (float) brightest / 255.0f > darkTextAbove ? juce::Colours::black : juce::Colours::white;
    }
    else
    {
        if (hovered)
        {
            g.setColour (colour.withAlpha (hoverFillAlpha));
            g.fillRoundedRectangle (r, corner);
        }

        g.setColour (colour.withAlpha (hovered ? hoverOutlineAlpha : outlineAlpha));
        g.drawRoundedRectangle (r, corner, 1.5f);
        text = colour.withAlpha (hovered ? hoverTextAlpha : textAlpha);
    }

    g.setColour (text);
    g.setFont (chipFont());
    g.drawText (name, r, juce::Justification::centred, true);
}
} // namespace zyo
