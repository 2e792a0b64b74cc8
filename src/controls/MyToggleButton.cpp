/*
 * Lays out a toggle shape and its caption inside a component that keeps a glow margin on each
 * side, and ties the shape to a plugin parameter. The caption mode, aspect ratio, size limit and
 * gap are only stored when set; resized() turns them into bounds, so a change shows at the next
 * layout. Clicks reach the parameter through an attachment that listens to the shape button and
 * lives in a holder owned by the caller.
 */
#include "controls/MyToggleButton.h"

#include <cmath>

namespace zyo
{
MyToggleButton::MyToggleButton (const juce::String& buttonName, int glowSize)
    : Extender (glowSize, glowSize), shapeButton (buttonName, glowSize)
{
    caption.setFont (juce::Font (10.0f));
    caption.setJustificationType (juce::Justification::centredTop);
    shapeButton.setClickingTogglesState (true);
    addAndMakeVisible (shapeButton);
}

MyToggleButton::~MyToggleButton() = default;

void MyToggleButton::attachToParameter (std::unique_ptr<ButtonParameterAttachment>& holder,
                                        const juce::String& parameterID, juce::AudioProcessorValueTreeState& state,
                                        juce::UndoManager* undoManager)
{
    // An unknown ID leaves the caption and whatever the holder already contains untouched.
    auto* parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    caption.setText (parameter->getName (1024), juce::dontSendNotification);
    // The old attachment must go before the new one is built. The new one sets the button's state
    // as it is constructed, and an old one still listening would take that for a click and write
    // it to its own parameter.
    holder.reset();
    holder = std::make_unique<ButtonParameterAttachment> (*parameter, shapeButton, undoManager);
}

void MyToggleButton::setCaptionMode (int mode)
{
    captionMode = mode;
    // Each justification pulls the text towards the shape, so a caption left of it is
    // right-aligned.
    if (mode == captionBelow)
        caption.setJustificationType (juce::Justification::centredTop);
    else if (mode == captionLeft)
        caption.setJustificationType (juce::Justification::centredRight);
    else if (mode == captionAbove)
        caption.setJustificationType (juce::Justification::centredBottom);
    else if (mode == captionRight)
        caption.setJustificationType (juce::Justification::centredLeft);

    if (mode == noCaption)
        removeChildComponent (&caption);
    else
        addAndMakeVisible (caption);
}

void MyToggleButton::setStandardColours (juce::LookAndFeel& laf)
{
    const auto off = laf.findColour (juce::TextButton::buttonColourId);
    const auto on = laf.findColour (juce::TextButton::buttonOnColourId);

    shapeButton.setColours (off, off.darker (0.2f), off);
    shapeButton.setOnColours (on, on.darker (0.1f), on.darker (0.15f));
    shapeButton.setGlowColours (on.brighter (0.4f), on.brighter (0.3f), on.brighter (0.25f));
    shapeButton.shouldUseOnColours (true);
    shapeButton.setClickingTogglesState (true);
    // Only the onClick function is cleared; an attachment is a listener and keeps working.
    shapeButton.onClick = nullptr;
}

void MyToggleButton::resized()
{
    const auto ex = (float) extensionX, ey = (float) extensionY;
    const auto aw = (float) juce::jmax (0, getWidth() - 2 * extensionX);
    const auto ah = (float) juce::jmax (0, getHeight() - 2 * extensionY);
    const auto g = captionGap, a = shapeAspectRatio, m = maxShapeSize;
    const auto fh = caption.getFont().getHeight();
    const auto lw = std::ceil (caption.getFont().getStringWidthFloat (caption.getText())) + 10.0f;
    // A mode outside 0 to 4 is laid out as captionBelow.
    const auto mode = captionMode >= noCaption && captionMode <= captionRight ? captionMode : (int) captionBelow;
    const auto sideways = mode == captionLeft || mode == captionRight;
    const auto unbounded = m == -1.0f;

    float sh, sw;
    if (sideways)
    {
        // The width left beside the caption and gap, divided by the aspect ratio, limits the
        // height. With aw 90, ah 30, lw 40, gap 8 and ratio 1 that is min(30, 42) = 30.
        sh = unbounded ? juce::jmin (ah, juce::jmin (aw - lw - g, aw) / a)
                       : juce::jmin (juce::jmin (ah, m), juce::jmin (aw - (lw + g), m) / a);
        sw = sh * a;
    }
    else if (unbounded)
    {
        if (mode == noCaption)
        {
            // Without caption or limit the shape fills the area and the aspect ratio is not
            // applied.
            sw = aw;
            sh = ah;
        }
        else
        {
            sh = juce::jmin (ah - (fh + g), aw / a);
            sw = sh * a;
        }
    }
    else
    {
        // The limit holds for both sides: with aw 100, limit 40 and ratio 2 the height is 20 and
        // the width 40.
        auto s = juce::jmin (juce::jmin (aw, m) / a, m);
        if (mode != noCaption)
            s = juce::jmin (ah - (fh + g), s);
        sh = s;
        sw = s * a;
    }

    const auto cy = std::floor (ah / 2.0f) + ey;
    const auto top = cy - sh / 2.0f;
    const auto left = mode == captionRight  ? ex
                      : mode == captionLeft ? aw + ex - sw
                                            : (std::floor (aw / 2.0f) + ex) - sw / 2.0f;

    const juce::Rectangle<int> shapeArea (juce::roundToInt (left), juce::roundToInt (top), juce::roundToInt (sw),
                                          juce::roundToInt (sh));
    // The button is larger than its visible shape by its own extension, so the shape itself lands
    // on shapeArea.
    shapeButton.setBounds (shapeArea.getX() - shapeButton.extensionX, shapeArea.getY() - shapeButton.extensionY,
                           juce::jmax (0, shapeArea.getWidth() + 2 * shapeButton.extensionX),
                           juce::jmax (0, shapeArea.getHeight() + 2 * shapeButton.extensionY));

    const auto place = [this] (float x, float y, float w, float h)
    { caption.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h)); };

    switch (mode)
    {
        case captionBelow: place (ex, cy + sh / 2.0f + g, aw, fh); break;
        case captionAbove: place (ex, cy - sh / 2.0f - (fh + g), aw, fh); break;
        case captionLeft: place (ex, cy - fh / 2.0f, lw, fh); break;
        case captionRight: place (left + sw + g, cy - fh / 2.0f, lw, fh); break;
        default: break;
    }
}
} // namespace zyo
