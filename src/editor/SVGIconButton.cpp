/*
 * Draws a clickable icon on a face that follows the mouse. The mouse handlers set isHovered and
 * isPressed and ask for a repaint; paint() picks the face colour from the two flags, the icon
 * child draws above it, and paintOverChildren() adds the outline last.
 */
#include "editor/SVGIconButton.h"

namespace zyo
{
namespace
{
constexpr float kCornerSize = 5.0f;
}

SVGIconButton::~SVGIconButton()
{
    icon.reset();
}

void SVGIconButton::setIcon (std::unique_ptr<SVGEngraver> newIcon)
{
    icon = std::move (newIcon);
    if (icon == nullptr)
        return;

    // Without this the icon child would take the mouse events meant for the button.
    icon->setInterceptsMouseClicks (false, false);
    icon->setOpaque (false);
    addAndMakeVisible (*icon);
    resized();
}

void SVGIconButton::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void SVGIconButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    isPressed = false;
    repaint();
}

void SVGIconButton::mouseDown (const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
    // Last: the handler may rebuild the editor and delete this button.
    if (onClick)
        onClick();
}

void SVGIconButton::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

juce::Colour SVGIconButton::getCurrentFaceColour() const noexcept
{
    return isPressed ? pressedColour : (isHovered ? hoverColour : normalColour);
}

void SVGIconButton::paint (juce::Graphics& g)
{
    g.setColour (getCurrentFaceColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), kCornerSize);
}

void SVGIconButton::paintOverChildren (juce::Graphics& g)
{
    g.setColour (borderColour);
    // The half-pixel inset keeps the 1 px stroke inside the bounds: at width 30 it runs along 0.5
    // to 29.5 and covers 0 to 30.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0),
                            kCornerSize, 1.0f);
}

void SVGIconButton::resized()
{
    if (icon == nullptr)
        return;
    const auto p = iconPadding;
    icon->setBounds (p, p, juce::jmax (getWidth() - 2 * p, 0), juce::jmax (getHeight() - 2 * p, 0));
}
} // namespace zyo
