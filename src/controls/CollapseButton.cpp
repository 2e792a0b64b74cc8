/*
 * Switches the editor between its tall and short window. A click flips the host's expanded flag,
 * resizes the window to match, then has the host update the source row, the layout and the
 * connection overlay. Painting reads the same flag back, so the button keeps no expanded state of
 * its own.
 */
#include "controls/CollapseButton.h"

namespace zyo
{
CollapseButton::CollapseButton (Host* hostToUse) : juce::TextButton (juce::String()), host (hostToUse)
{
    setTooltip ("Expand/Collapse Modulation Controls");
}

bool CollapseButton::isExpanded() const
{
    return host != nullptr && host->isModulationControlsExpanded();
}

void CollapseButton::clicked()
{
    if (host == nullptr)
        return;

    const auto expanded = ! host->isModulationControlsExpanded();
    host->setModulationControlsExpanded (expanded);

    // Without a window only the resize is skipped; the flag is already stored and the content
    // below still follows it.
    if (auto* window = host->getEditorWindow())
        window->setBounds (window->getX(), window->getY(), window->getWidth(),
                           expanded ? kExpandedHeight : kCollapsedHeight);
    host->keepEditorWindowOnScreen();

    host->setModulationSourceRowVisible (expanded);
    host->relayoutContent();
    host->refreshConnectionOverlay();
    repaint();
}

void CollapseButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto area = getLocalBounds().toFloat();

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (highlighted ? 0x33 : 0x1a)));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    // Clamped so that a button smaller than the 8 px of margins gives an empty drawing area, not a
    // negative one.
    const auto iw = juce::jmax (w - 8.0f, 0.0f), ih = juce::jmax (h - 8.0f, 0.0f);
    const auto cx = 4.0f + iw / 2.0f;
    const auto e = 0.18f * ih;
    const auto up = isExpanded();

    juce::Path chevrons;
    for (int i = 0; i < 3; ++i)
    {
        const auto t = 4.0f + ih * (0.5f + (float) (i - 1) * 0.252f);
        // y grows downwards, so a tip at t - e points up. With a height of 28, ih is 20 and e is
        // 3.6; the first chevron has t = 8.96, so when expanded its ends lie at 12.56 and its tip
        // at 5.36.
        const auto ends = up ? t + e : t - e;
        const auto tip = up ? t - e : t + e;
        chevrons.startNewSubPath (cx - 0.275f * iw, ends);
        chevrons.lineTo (cx, tip);
        chevrons.lineTo (cx + 0.275f * iw, ends);
    }
    g.setColour (juce::Colours::white.darker (0.1f));
    g.strokePath (chevrons, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
} // namespace zyo
