/*
 * Paints knobs, combo boxes, popup menus, call-outs and a funnel icon, and works out where
 * tooltips, combo box text and slider popups go. drawRotarySlider leads the knob work: it turns
 * ratios looked up by id into one centre, angle and track radius, then has the body, the two parts
 * of the track and the tick drawn in that order. Switches that differ per control, such as LOCKED
 * or HIDE_ARROW, are read from the component's own properties. Combo box painting and text
 * placement read the same switches and must agree on the space they leave. The padlock and the
 * call-out shadow are kept as images between paints.
 */
#include "themes/CustomLookAndFeel.h"

#include "themes/FontResolver.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr int kTooltipGapBelowControl = 4;

// Screen y grows downwards, so the cosine is subtracted. With radius 10 an angle of 0 gives a
// point 10 above the centre, and pi / 2 gives one 10 to its right.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    // Rotary convention: 0 points up, angles grow clockwise.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// The radius is that of the stroke's middle line, so the band covers radius - thickness / 2 to
// radius + thickness / 2. The butt ends stop exactly at the two angles, which lets two arcs that
// share an angle meet without overlapping.
void strokeArc (juce::Graphics& g, float cx, float cy, float thickness, float radius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// A component that never set the property reads as false, so each switch is something a component
// opts into.
bool boolProperty (const juce::Component& c, const char* name)
{
    return (bool) c.getProperties().getWithDefault (name, false);
}

int intProperty (const juce::Component& c, const char* name, int missing)
{
    return (int) c.getProperties().getWithDefault (name, missing);
}
} // namespace

//==============================================================================
void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The centre comes from width and height alone, so everything is laid out from the origin of
    // the graphics context.
    const juce::Point<float> centre ((float) width / 2.0f, (float) height / 2.0f);
    const auto size = (float) juce::jmin (width, height);
    const auto radius = size / 2.0f;

    const auto d = floatOrOne (knobRelativeDiameterId);
    const auto s = floatOrOne (KnobRelativeSpacingId);
    const auto k = floatOrOne (KnobRelativeTrackThicknessId);
    const bool nonModulatable = boolProperty (slider, "isNonModulatable");

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto trackThickness = k * radius;
    // d, s and k are all fractions of the radius here, and the half k moves from the band's inner
    // edge to its middle line. With radius 50, d = 0.6, s = 0.1 and k = 0.1 the body ends at 30,
    // the band is 5 thick and its middle lies at 37.5, so it spans 35 to 40 and leaves a gap of 5
    // around the body.
    const auto trackRadius = radius * (d + s + k / 2.0f);

    drawKnobBody (g, centre, size, d, rotaryStartAngle, rotaryEndAngle, sliderPos, nonModulatable);
    // The background covers only the part from the current angle to the end; the filled part is
    // stroked separately from the start to the same angle. The tick comes last because it lies
    // over the seam between the two.
    drawKnobTrackBackground (g, centre.x, centre.y, trackThickness, trackRadius, angle, rotaryEndAngle);

    g.setColour (findColour (juce::Slider::trackColourId));
    strokeArc (g, centre.x, centre.y, trackThickness, trackRadius, rotaryStartAngle, angle);

    drawKnobTicks (g, centre, trackThickness, trackRadius, angle);
}

void CustomLookAndFeel::drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float size, float diameterRatio,
                                      float startAngle, float endAngle, float sliderPos, bool nonModulatable)
{
    const auto border = floatOrOne (knobRelativeBorderSizeId);
    const auto thumbWidth = floatOrOne (knobThumbWidthId);
    const auto thumbLength = floatOrOne (knobThumbLengthId);

    // Here the ratios apply to the full size, not the radius. Size 100 with a diameter ratio of
    // 0.6 and a border ratio of 0.04 gives a diameter of 60, a border of 4 and an inner diameter
    // of 56.
    const auto diameter = diameterRatio * size;
    const auto borderSize = border * size;
    const auto innerDiameter = diameter - borderSize;

    auto discColour = findColour (juce::Slider::rotarySliderFillColourId);
    auto ringColour = findColour (juce::Slider::rotarySliderOutlineColourId);
    auto thumbColour = findColour (juce::Slider::thumbColourId);

    // Bits 1 and 2 of nonModulatableOverrides say whether the disc and the ring have a colour of
    // their own for this state. Without its bit, each takes the other's normal colour, so the knob
    // shows disc and ring swapped. The thumb has no such fallback.
    if (nonModulatable)
    {
        discColour = findColour ((nonModulatableOverrides & 1) != 0 ? (int) nonModulatableRotarySliderFillColourId
                                                                    : (int) juce::Slider::rotarySliderOutlineColourId);
        ringColour = findColour ((nonModulatableOverrides & 2) != 0 ? (int) nonModulatableRotarySliderOutlineColourId
                                                                    : (int) juce::Slider::rotarySliderFillColourId);
        thumbColour = findColour (nonModulatableThumbColourId);
    }

    g.setColour (discColour);
    g.fillEllipse (centre.x - innerDiameter / 2.0f, centre.y - innerDiameter / 2.0f, innerDiameter, innerDiameter);

    // drawEllipse centres its stroke on the outline, so the ring is pulled in by half the border
    // to keep its outer edge at the diameter. In the example above the inset is 2 and the ring
    // size 56: the stroke runs from 52 to 60 and overlaps the edge of the 56 disc, leaving no gap.
    // The floor keeps the inset to whole pixels.
    const auto inset = std::floor (borderSize / 2.0f);
    const auto ringSize = juce::jmax (diameter - 2.0f * inset, 0.0f);
    g.setColour (ringColour);
    g.drawEllipse (centre.x - diameter / 2.0f + inset, centre.y - diameter / 2.0f + inset, ringSize, ringSize, borderSize);

    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    g.setColour (thumbColour);
    // The thumb starts away from the centre, at 0.15 of the inner diameter, and a thumbLength of 1
    // takes it to the body's outer edge. Its thickness scales with the diameter too.
    g.drawLine ({ pointOnCircle (centre, 0.15f * innerDiameter, angle), pointOnCircle (centre, thumbLength * diameter / 2.0f, angle) },
                diameter * thumbWidth);
}

void CustomLookAndFeel::drawKnobTrackBackground (juce::Graphics& g, float centreX, float centreY, float thickness,
                                                 float radius, float fromAngle, float toAngle)
{
    g.setColour (findColour (juce::Slider::backgroundColourId));
    strokeArc (g, centreX, centreY, thickness, radius, fromAngle, toAngle);
}

// The tick is a radial line that crosses the track band exactly from its inner to its outer edge
// at the current angle. Its width follows the band: a tick size of 0.05 and a thickness of 5 give
// 10 * 0.05 * 5 = 2.5.
void CustomLookAndFeel::drawKnobTicks (juce::Graphics& g, juce::Point<float> centre, float thickness, float radius, float angle)
{
    const auto scale = 10.0f * floatOrOne (knobTickSizeId);
    g.setColour (findColour (SliderTickId));
    g.drawLine ({ pointOnCircle (centre, radius - thickness / 2.0f, angle), pointOnCircle (centre, radius + thickness / 2.0f, angle) },
                scale * thickness);
}

void CustomLookAndFeel::drawFilledArc (juce::Graphics& g, float centreX, float centreY, float thickness, float radius,
                                       float fromAngle, float toAngle, juce::Colour colour)
{
    g.setColour (colour);
    strokeArc (g, centreX, centreY, thickness, radius, fromAngle, toAngle);
}

// The left edge is fixed at x = 8, and the margin, taken from the width, also serves vertically
// and as half the stem's width. With top 0 and width and height 10, the rim runs from x 9 to 17 at
// y 1, narrows to the stem from x 12 to 14 at y 4.5, and ends at y 9.
void CustomLookAndFeel::drawFilterIcon (juce::Graphics& g, float top, float width, float height, juce::Colour colour)
{
    const auto inset = 0.1f * width;
    const auto middle = 8.0f + width / 2.0f;
    const auto waist = top + 0.45f * height;

    juce::Path funnel;
    funnel.startNewSubPath (8.0f + inset, top + inset);
    funnel.lineTo (8.0f + width - inset, top + inset);
    funnel.lineTo (middle + inset, waist);
    funnel.lineTo (middle + inset, top + height - inset);
    funnel.lineTo (middle - inset, top + height - inset);
    funnel.lineTo (middle - inset, waist);
    funnel.closeSubPath();

    g.setColour (colour);
    g.fillPath (funnel);
}

//==============================================================================
int CustomLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    // The value goes back to JUCE as its bubble placement flags, so BubblePos has to hold a
    // combination of those.
    return intProperty (slider, "BubblePos", 15);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Boxes inside a property panel's choice row get square corners, the others rounded ones.
    const auto corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half pixel offset puts the one pixel stroke on whole pixels and keeps it inside the
    // bounds; jmax stops an empty box from yielding a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), corner, 1.0f);

    const bool locked = boolProperty (box, "LOCKED");
    const bool hideArrow = boolProperty (box, "HIDE_ARROW");

    // LOCKED wins over HIDE_ARROW: a locked box returns from this branch before the arrow is
    // considered. positionComboBoxText tests them in the same order.
    if (locked)
    {
        const auto lockWidth = intProperty (box, "LOCK_WIDTH", 0);
        const auto lockHeight = intProperty (box, "LOCK_HEIGHT", 0);

        // A padlock needs a size; a box that sets none shows neither padlock nor arrow.
        if (lockWidth <= 0 || lockHeight <= 0)
            return;

        // The icon is rendered again only when there is none yet or the wanted size differs from
        // the cached one.
        if (lockIconCache.isNull() || lockIconCache.getWidth() != lockWidth || lockIconCache.getHeight() != lockHeight)
            createLockIconImage (lockWidth, lockHeight, lockStyle, lockIconCache);

        // Images are drawn with the context's current opacity, which a translucent outline colour
        // would otherwise have lowered.
        g.setOpacity (1.0f);
        g.drawImageAt (lockIconCache, width - lockWidth - 10, (height - lockHeight) / 2);
        return;
    }

    if (hideArrow)
        return;

    const auto halfHeight = (float) (height / 2);
    juce::Path arrow;
    // The chevron spans 27 to 13 pixels from the right edge, so text has to end before that. At
    // height 24 it runs from y 10 down to 15.
    arrow.startNewSubPath ((float) width - 27.0f, halfHeight - 2.0f);
    arrow.lineTo ((float) width - 20.0f, halfHeight + 3.0f);
    arrow.lineTo ((float) width - 13.0f, halfHeight - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha ((juce::uint8) (box.isEnabled() ? 0xE6 : 0x33)));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

// The combo box takes ownership of the returned label. A minimum horizontal scale of 1 keeps long
// text from being squeezed to fit.
juce::Label* CustomLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label (juce::String(), juce::String());
    label->setJustificationType (juce::Justification::centredLeft);
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const bool locked = boolProperty (box, "LOCKED");
    const bool hideArrow = boolProperty (box, "HIDE_ARROW");

    // These widths mirror drawComboBox, given that the label starts at x = 6. In a box 200 wide
    // the plain text ends at 170, before the arrow at 173; with LOCK_WIDTH 16 it ends at 174, just
    // where the padlock starts; with the arrow hidden it ends at 194. Change both methods
    // together.
    int width = box.getWidth() - 36;
    if (locked)
        width = box.getWidth() - intProperty (box, "LOCK_WIDTH", 0) - 16;
    else if (hideArrow)
        width = box.getWidth() - 12;

    label.setBounds (6, 1, width, box.getHeight() - 2);
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (findColour (popUpOutline).withAlpha ((juce::uint8) 0x99));
    g.drawRect (0, 0, width, height, 1);
}

juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (tipText, FontResolver::makeFont ("default", 13.0f), findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    // Lines wrap at 400 pixels at most, and the layout evens out their lengths. The size below
    // adds 24 across and 12 down as room around the text.
    layout.createLayoutWithBalancedLineLengths (text, 400.0f);

    const auto w = (int) (layout.getWidth() + 24.0f);
    const auto h = (int) (layout.getHeight() + 12.0f);

    // With the parent's right edge at 1000 and the pointer at 900, a tip 80 wide fits, as 900 + 80
    // + 15 is 995, and opens at 915. One 120 wide would reach 1035, so it opens at 775 and ends 5
    // pixels left of the pointer.
    const auto opensRight = screenPos.x + w + 15 <= parentArea.getRight();
    const auto x = opensRight ? screenPos.x + 15 : screenPos.x - w - 5;
    auto y = screenPos.y - h / 2;

    // Opened to the left at the pointer's height, the tip would cover what stands left of the
    // control (the top bar's buttons sit side by side): it goes below the control instead.
    if (! opensRight)
    {
        const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();

        if (const auto* control = mouse.getComponentUnderMouse())
        {
            // screenPos is the pointer in the tip's parent; this shifts screen points into it.
            const auto shift = screenPos - mouse.getScreenPosition().roundToInt();
            // For a pointer at screen y 300 that is 50 in the parent, the shift is -250, so a
            // control whose bottom is at screen y 310 puts the tip at 64. If no component is under
            // the mouse, the tip stays centred on the pointer's height.
            y = control->getScreenBounds().getBottom() + shift.y + kTooltipGapBelowControl;
        }
    }

    if (y < parentArea.getY())
        y = parentArea.getY();
    else if (y + h > parentArea.getBottom())
        y = parentArea.getBottom() - h;

    return { x, y, w, h };
}

void CustomLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                  juce::Image& cachedImage)
{
    // The framework's arrow is not drawn: only the body below the top 16 pixels.
    const auto body = path.getBounds().withTrimmedTop (16.0f);
    juce::Path bodyPath;
    bodyPath.addRoundedRectangle (body, getCallOutBoxCornerSize (box));

    // The shadow has to come first, since the body is painted over it, and is translucent itself.
    drawCallOutShadow (box, g, bodyPath, cachedImage);

    g.setColour (findColour (juce::ComboBox::backgroundColourId).withAlpha ((juce::uint8) 0xCC));
    g.fillPath (bodyPath);
    g.setColour (findColour (popUpOutline));
    g.strokePath (bodyPath, juce::PathStrokeType (1.0f));
}

// The shape is used only while cachedImage is null; later calls show the stored shadow even if the
// shape differs, until the caller passes a null image again. The image covers the whole box, at
// least one pixel each way, so it is drawn at the origin. The opaque black set before the blit
// makes the image appear at full opacity.
void CustomLookAndFeel::drawCallOutShadow (const juce::CallOutBox& box, juce::Graphics& g, const juce::Path& shape,
                                           juce::Image& cachedImage)
{
    // Rendered once into the image the framework keeps with the call-out, then only blitted.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0xB2), 8, { 0, 2 }).drawForPath (shadowGraphics, shape);
    }

    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
}

} // namespace zyo
