/*
 * Tests the filter chip and the funnel button on their own, without presets, a manager or the
 * built-in theme. Looks are checked by painting into a clear image and reading pixels; clicks are
 * checked by handing mouseUp a made-up event. State such as hovered and selected is set directly
 * on the widget, and the next paint must reflect it.
 */
#include <gtest/gtest.h>

#include "browser/FilterChip.h"
#include "browser/FilterIconButton.h"

using namespace zyo;

namespace
{
juce::Image paintChip (FilterChip& chip)
{
    juce::Image image (juce::Image::ARGB, chip.getWidth(), chip.getHeight(), true);
    juce::Graphics g (image);
    chip.paint (g);
    return image;
}

// Builds a single, undragged click with no modifiers. Both positions are relative to the
// component: position is where the button is released, down where it was pressed.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::Point<float> down)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
             &component, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false };
}

// The label pixel furthest from the fill: the most covered pixel of the text.
juce::Colour textPixel (const juce::Image& image, juce::Colour fill)
{
    // Starts from the fill, so an image without text returns the fill itself. Edge pixels of
    // letters are blends of text and fill, and the largest summed channel difference picks the
    // purest text pixel.
    auto best = fill;
    auto bestDistance = 0;

    // The margins of 6 and 13 pixels keep the chip's rounded ends and outline out of the search.
    // The 13 matches the side padding, half of the 26 added to the text width.
    for (int y = 6; y < image.getHeight() - 6; ++y)
    {
        for (int x = 13; x < image.getWidth() - 13; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto distance = std::abs (c.getRed() - fill.getRed()) + std::abs (c.getGreen() - fill.getGreen())
                                + std::abs (c.getBlue() - fill.getBlue());

            if (distance > bestDistance)
            {
                best = c;
                bestDistance = distance;
            }
        }
    }

    return best;
}
} // namespace

TEST (FilterChip, IdealWidthIsTextWidthPlus26)
{
    FilterChip empty ({}, juce::Colours::red, true);
    EXPECT_EQ (empty.getIdealWidth(), 26);

    FilterChip named ("Xpander", juce::Colours::red, true);
    // The text width is cut to a whole number before the padding is added: a text 60.7 wide gives
    // 60 + 26 = 86.
    EXPECT_EQ (named.getIdealWidth(), (int) FilterChip::chipFont().getStringWidthFloat ("Xpander") + 26);
}

TEST (FilterChip, LitChipPicksBlackOrWhiteTextByBrightness)
{
    // Brightness is the largest channel divided by 255, so the strong green alone decides. The
    // switch to black text lies at 0.7, between the first two cases; mid grey, at 128 / 255 =
    // 0.50, still gets white.
    const struct { juce::uint32 colour; juce::Colour text; } cases[] {
        { 0xff10b320, juce::Colours::black },   // largest channel 179: brightness 0.702
        { 0xff10b220, juce::Colours::white },   // 178: 0.698
        { 0xff000000, juce::Colours::white },
        { 0xff808080, juce::Colours::white },
    };

    for (const auto& c : cases)
    {
        // Four wide letters make it likely that some pixel is almost fully covered by a stroke;
        // the 0.2 tolerance below allows for the rest.
        FilterChip chip ("WWWW", juce::Colour (c.colour), true);
        chip.setSize (chip.getIdealWidth(), FilterChip::chipHeight);
        const auto image = paintChip (chip);

        // x 6 is left of the text, which starts at 13, and y 13 is half the height, so this pixel
        // is pure fill.
        EXPECT_EQ (image.getPixelAt (6, 13), juce::Colour (c.colour));
        const auto text = textPixel (image, juce::Colour (c.colour));
        EXPECT_NEAR (text.getBrightness(), c.text.getBrightness(), 0.2f) << juce::String::toHexString ((int) c.colour);
    }
}

TEST (FilterChip, HoverBrightensLitChipAndFillsUnlitChipFaintly)
{
    // The empty name leaves the centre pixel free of text.
    FilterChip chip ("", juce::Colour (0xff808080), true);
    chip.setSize (60, FilterChip::chipHeight);
    chip.hovered = true;
    EXPECT_EQ (paintChip (chip).getPixelAt (30, 13), juce::Colour (0xff909090));

    chip.selected = false;
    const auto faint = paintChip (chip).getPixelAt (30, 13);
    // A channel has 256 steps, so 0.15 is stored as 38 / 255 = 0.149; the tolerance covers that
    // rounding.
    EXPECT_NEAR (faint.getFloatAlpha(), 0.15f, 0.01f);

    chip.hovered = false;
    EXPECT_EQ (paintChip (chip).getPixelAt (30, 13).getAlpha(), 0);   // unlit, not hovered: outline only
}

TEST (FilterChip, ShapeOfTinyChipHasNoHeight)
{
    FilterChip chip ("x", juce::Colours::white, true);
    chip.setSize (40, 2);
    const auto image = paintChip (chip);

    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST (FilterWidgets, ClickCountsOnlyWhenReleasedInside)
{
    FilterChip chip ("Bank", juce::Colours::blue, false);
    FilterIconButton button;

    for (auto* widget : { static_cast<juce::Component*> (&chip), static_cast<juce::Component*> (&button) })
    {
        widget->setSize (50, 26);
        int clicks = 0;

        if (widget == &chip)
            chip.onClick = [&clicks] { ++clicks; };
        else
            button.onClick = [&clicks] { ++clicks; };

        // No mouseDown is sent, so the outcome rests on this event alone. x 60 is beyond the width
        // of 50.
        widget->mouseUp (mouseEventAt (*widget, { 60.0f, 10.0f }, { 10.0f, 10.0f }));   // pressed inside, released outside
        EXPECT_EQ (clicks, 0);
        widget->mouseUp (mouseEventAt (*widget, { 10.0f, 10.0f }, { 40.0f, 20.0f }));   // released inside
        EXPECT_EQ (clicks, 1);
        // (49, 25) is the last pixel inside 50 by 26, so the edge still counts.
        widget->mouseUp (mouseEventAt (*widget, { 49.0f, 25.0f }, { 40.0f, 20.0f }));
        EXPECT_EQ (clicks, 2);
    }

    // The old lambda refers to a clicks variable that went out of scope with the loop, so it must
    // be dropped before the chip gets another mouseUp.
    chip.onClick = nullptr;
    chip.mouseUp (mouseEventAt (chip, { 10.0f, 10.0f }, { 10.0f, 10.0f }));   // empty callback: ignored
}

TEST (FilterIconButton, TooltipAndPlainLookAndFeelShowOnlyBackgroundAndLine)
{
    FilterIconButton button;
    button.tooltip = "Filter presets by bank";
    EXPECT_EQ (button.getTooltip(), "Filter presets by bank");

    juce::LookAndFeel_V4 plain;
    plain.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colours::darkblue);
    plain.setColour (juce::TableHeaderComponent::outlineColourId, juce::Colours::orange);
    button.setLookAndFeel (&plain);
    button.setSize (40, 28);

    juce::Image image (juce::Image::ARGB, 40, 28, true);
    {
        juce::Graphics g (image);
        button.paint (g);
    }

    // The bottom row, y 27, is left out because the line is drawn there. ASSERT stops at the first
    // wrong pixel instead of reporting up to 1080 of them.
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colours::darkblue) << x << "," << y;

    EXPECT_EQ (image.getPixelAt (20, 27), juce::Colours::orange);
    // plain was declared after the button and is destroyed before it, so the button must let go of
    // it first.
    button.setLookAndFeel (nullptr);
}
