/*
 * Sizes, places and paints a multi-line value bubble whose geometry depends on placement. setText
 * measures the lines and sets the component's size, updatePosition uses that size to choose a spot
 * on the display, and paint rebuilds body and tip from the resulting bounds. So placement must be
 * set before new text arrives, and updatePosition has to run after setText; it may change
 * placement itself.
 */
#include "controls/CustomXyPadPopup.h"

#include "controls/CustomSliderPopup.h"

#include <cmath>

namespace zyo
{
CustomXyPadPopup::CustomXyPadPopup() : ValueBubble (160.0f, 28.0f) {}

void CustomXyPadPopup::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    font = juce::Font (13.0f);
    const auto lineHeight = (float) (int) font.getHeight();

    const auto lines = juce::StringArray::fromLines (text);
    float widest = 0.0f;
    for (const auto& line : lines)
        widest = juce::jmax (widest, std::ceil (font.getStringWidthFloat (line)));
    contentWidth = widest + 16.0f;
    contentHeight = lineHeight * (float) lines.size() + 10.0f;

    // The arrow adds to the height for placements 1 and 2, otherwise to the width. Two lines of
    // height 13 give contentHeight 2 * 13 + 10 = 36 and, with arrowSize 8, a component 60 high for
    // placement 1.
    const auto vertical = placement == 1 || placement == 2;
    setSize (juce::roundToInt (contentWidth + 16.0f + (vertical ? 0.0f : arrowSize)),
             juce::roundToInt (contentHeight + 16.0f + (vertical ? arrowSize : 0.0f)));
    repaint();
}

void CustomXyPadPopup::updatePosition()
{
    if (targetArea.getWidth() <= 0 || targetArea.getHeight() <= 0)
        return;

    // The display that overlaps the target most (the later one on equal overlaps).
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetArea);
    const auto user = display != nullptr ? display->userArea : targetArea;

    const auto w = getWidth(), h = getHeight();
    const auto cx = targetArea.getX() + targetArea.getWidth() / 2;
    const auto g = (int) gap;

    juce::Point<int> position;
    if (placement == 1)
        position = { cx - w / 2, targetArea.getY() - h - g };
    else if (placement == 8)
        position = { targetArea.getRight() + g, targetArea.getY() + targetArea.getHeight() / 2 - h / 2 };
    else
        position = { cx - w / 2, targetArea.getBottom() + g };

    // Flips when any edge would leave the user area: 1 becomes 2, anything else, 8 included,
    // becomes 1. The new placement is stored, so paint and the next call both use it; the new
    // position isn't tested again, only clamped below.
    if (! user.contains (juce::Rectangle<int> (position.x, position.y, w, h)))
    {
        const auto old = placement;
        placement = old == 1 ? 2 : 1;
        repaint();
        position = old == 1 ? juce::Point<int> (cx - w / 2, targetArea.getBottom() + g)
                            : juce::Point<int> (cx - w / 2, targetArea.getY() - h - g);
    }

    // A bubble larger than the display is pinned to its start, because jlimit needs a lower bound
    // no greater than the upper one; setBounds then trims it to fit.
    const auto clampInto = [] (int v, int start, int length, int size)
    { return length - size < 0 ? start : juce::jlimit (start, start + length - size, v); };
    setBounds (clampInto (position.x, user.getX(), user.getWidth(), w), clampInto (position.y, user.getY(), user.getHeight(), h),
               juce::jmin (w, user.getWidth()), juce::jmin (h, user.getHeight()));
}

void CustomXyPadPopup::paint (juce::Graphics& g)
{
    const auto aw = (float) juce::jmax (getWidth() - 12, 0);
    const auto ah = (float) juce::jmax (getHeight() - 12, 0);
    const auto cw = contentWidth, ch = contentHeight;

    juce::Rectangle<float> body;
    juce::Point<float> tip;
    float baseWidth;
    switch (placement)
    {
        case 1:
            body = { 6.0f, 6.0f, aw, juce::jmax (ch, 0.0f) };
            tip = { aw / 2.0f + 6.0f, ah + 5.0f };
            // The arrow base shrinks with small bubbles: a contentWidth of 20 gives 6, and from
            // about 34 on it stays at 10.
            baseWidth = juce::jmin (0.3f * cw, 10.0f);
            break;
        case 2:
            body = { 6.0f, arrowSize, aw, juce::jmax (ch, 0.0f) };
            tip = { aw / 2.0f + 6.0f, 1.0f };
            baseWidth = juce::jmin (0.3f * cw, 10.0f);
            break;
        case 8:
            body = { 6.0f + arrowSize, ah / 2.0f + 6.0f - ch / 2.0f, cw, ch };
            tip = { 9.0f, ah / 2.0f + 6.0f };
            baseWidth = juce::jmin (0.4f * ch, 8.0f);
            break;
        default:
            body = { 6.0f, 6.0f, aw, juce::jmax (ch, 0.0f) };
            tip = { aw / 2.0f + 6.0f, ah + 5.0f };
            baseWidth = 10.0f;
            break;
    }

    CustomSliderPopup::paintBubble (g, *this, body, { 6.0f, 6.0f, aw, ah }, tip, baseWidth);

    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (font);
    const auto textArea = body.reduced (4.0f);
    g.drawFittedText (text, textArea.withWidth (juce::jmax (0.0f, textArea.getWidth())).toNearestInt(),
                      juce::Justification::centred, juce::jmax (1, juce::StringArray::fromLines (text).size()));
}
} // namespace zyo
