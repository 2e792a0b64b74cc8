/*
 * Paints a clickable funnel on a header-coloured strip and adds a double chevron while the mouse
 * is over it. Clicks go through releasedInside from the chip code, and the filter panel shares the
 * chevron routine. filtersActive is a plain field read in paint, so a change to it shows after the
 * next repaint.
 */
#include "browser/FilterIconButton.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterChip.h"
#include "themes/CustomLookAndFeel.h"

namespace zyo
{
void strokeDoubleChevron (juce::Graphics& g, float firstX, float secondX, float height, bool pointRight)
{
    // The sign of depth puts the tip left or right of x. At height 24 the arms start at y 7.8 and
    // 16.2 and meet at y 12, 4.2 pixels from x.
    const auto depth = 0.175f * height * (pointRight ? 1.0f : -1.0f);
    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (const auto x : { firstX, secondX })
    {
        juce::Path chevron;
        chevron.startNewSubPath (x, 0.325f * height);
        chevron.lineTo (x + depth, 0.5f * height);
        chevron.lineTo (x, 0.675f * height);
        g.strokePath (chevron, stroke);
    }
}

FilterIconButton::FilterIconButton() = default;
FilterIconButton::~FilterIconButton() = default;

void FilterIconButton::mouseUp (const juce::MouseEvent& event)
{
    if (releasedInside (*this, event) && onClick)
        onClick();
}

// Repainting on arrival and departure shows and hides the chevrons at once.
void FilterIconButton::mouseEnter (const juce::MouseEvent&) { repaint(); }
void FilterIconButton::mouseExit (const juce::MouseEvent&) { repaint(); }

void FilterIconButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (findColour (juce::TableHeaderComponent::backgroundColourId));
    g.setColour (findColour (juce::TableHeaderComponent::outlineColourId));
    g.fillRect (0.0f, h - 1.0f, w, 1.0f);

    const auto funnel = filtersActive ? lookAndFeelColour (*this, CustomLookAndFeel::selectedRowColourId)
                                      : readableHeaderTextColour (getLookAndFeel());
    drawThemedFilterIcon (getLookAndFeel(), g, 0.25f * h, 0.5f * h, 0.5f * h, funnel);

    if (isMouseOver())
    {
        // The bottom line is left out of the height. The second tip lands at w - 4, the first 3 +
        // 0.175 * H further left.
        const auto H = h - 1.0f;
        g.setColour (lookAndFeelColour (*this, CustomLookAndFeel::selectedRowColourId));
        strokeDoubleChevron (g, w - 7.0f - 0.35f * H, w - 4.0f - 0.175f * H, H, true);
    }
}
} // namespace zyo
