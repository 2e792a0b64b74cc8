/*
 * Paints knobs, combo boxes, table headers, text editors, call-outs, backgrounds and small icons
 * into transparent images, then reads back chosen pixels. Drawing functions are mostly called
 * directly on a look-and-feel, without a window, and the parts get strongly different colours so
 * that a pixel tells which part covered it. Where a test needs theme values, a ThemeFolder is set
 * up and loaded before the look-and-feel is constructed, and that order has to stay. The sampled
 * coordinates follow from the sizes passed in, so changing a size means working out its pixels
 * again.
 */
#include <gtest/gtest.h>

#include "themes/ThemeTestSupport.h"
#include "themes/ThemedBackground.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;
using zyo::test::ThemeFolder;

namespace
{
// Opaque and mutually distinct, so an exact comparison names the part that was painted last at a
// pixel. Pixels on an antialiased edge would blend two of them and match neither.
const juce::Colour kFill (0xffff0000), kOutline (0xff00ff00), kThumb (0xff0000ff), kBack (0xffffff00),
    kTrack (0xffff00ff), kTick (0xff00ffff);

// Returns the colour as 0xAARRGGBB; 0 means that nothing was painted there, as the images start
// out cleared.
juce::uint32 pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

// A look-and-feel with the constructor's knob values (an empty theme) and distinct colours.
struct KnobFixture : ::testing::Test
{
    // The theme is written, chosen and loaded before the look-and-feel is constructed. The colours
    // are set afterwards, and applyTheme() has to come last: run earlier, it would derive the
    // non-modulatable colours from other values than the test colours.
    void SetUp() override
    {
        ThemeFolder::write ("bare.xml", ThemeFolder::theme ("name=\"Bare\""));
        ThemeFolder::setConfiguredTheme ("Bare");
        ThemeFolder::loaded();
        lf = std::make_unique<LadderLookAndFeel>();

        lf->setColour (juce::Slider::rotarySliderFillColourId, kFill);
        lf->setColour (juce::Slider::rotarySliderOutlineColourId, kOutline);
        lf->setColour (juce::Slider::thumbColourId, kThumb);
        lf->setColour (juce::Slider::backgroundColourId, kBack);
        lf->setColour (juce::Slider::trackColourId, kTrack);
        lf->setColour (CustomLookAndFeel::SliderTickId, kTick);
        lf->applyTheme(); // derives the non-modulatable colours from the ones above
    }

    // Angles count clockwise from straight up, so the range -2.4 to 2.4 leaves a gap at the
    // bottom, and position 0.5 means -2.4 + 0.5 * 4.8 = 0, straight up. The x and y arguments, 7
    // and 9, are deliberately not 0: the knob is still expected at the image's origin.
    juce::Image paintKnob (float position, bool nonModulatable = false)
    {
        juce::Image image (juce::Image::ARGB, 100, 60, true);
        juce::Graphics g (image);
        juce::Slider slider;
        slider.getProperties().set ("isNonModulatable", nonModulatable);
        lf->drawRotarySlider (g, 7, 9, 100, 60, position, -2.4f, 2.4f, slider);
        return image;
    }

    ThemeFolder folder;
    std::unique_ptr<LadderLookAndFeel> lf;
};
} // namespace

TEST_F (KnobFixture, KnobGeometryOfAHundredBySixtyKnob)
{
    // Centre (50, 30), R = 30: disc of diameter 36 (42 minus a border of 6), ring at inset 3 and
    // thickness 6 (radius 15 to 21), track radius 25.2 and thickness 3, pointer from 5.4 to 23.1.
    const auto image = paintKnob (0.5f);

    EXPECT_EQ (pixel (image, 50, 30), kFill.getARGB());     // x and y arguments are ignored
    EXPECT_EQ (pixel (image, 50, 42), kFill.getARGB());     // radius 12, below
    // The pixel's centre is at x = 68.5, which is 18.5 from the knob's centre and so in the middle
    // of the ring's 15 to 21.
    EXPECT_EQ (pixel (image, 68, 30), kOutline.getARGB());  // radius 18.5, right: ring
    EXPECT_EQ (pixel (image, 31, 30), kOutline.getARGB());  // left
    EXPECT_EQ (pixel (image, 50, 18), kThumb.getARGB());    // pointer straight up at mid position
    // At angle -1.2 the track passes x = 50 - 25.2 * sin(1.2) = 26.5 and y = 30 - 25.2 * cos(1.2)
    // = 20.9. The sample at x = 73 is its mirror image.
    EXPECT_EQ (pixel (image, 26, 21), kTrack.getARGB());    // value arc, angle -1.2, radius 25.2
    EXPECT_EQ (pixel (image, 73, 21), kBack.getARGB());     // rest of the track, angle 1.2
    // At angle 0 the track's middle lies at y = 30 - 25.2 = 4.8, where the tick covers the value
    // arc.
    EXPECT_EQ (pixel (image, 50, 5), kTick.getARGB());      // tick on the track at the value
    EXPECT_EQ (pixel (image, 50, 57), 0u);                  // the gap at the bottom
    EXPECT_EQ (pixel (image, 5, 5), 0u);
    // This point is about 28.9 from the centre, beyond the track's outer edge at 25.2 + 1.5 =
    // 26.7. It stays empty with a normal tick, which is what makes it a useful sample for the test
    // of the missing tick size.
    EXPECT_EQ (pixel (image, 36, 4), 0u);
}

TEST_F (KnobFixture, PositionZeroAndNonModulatableColours)
{
    const auto atZero = paintKnob (0.0f);
    EXPECT_EQ (pixel (atZero, 26, 21), kBack.getARGB());    // no value arc: the background covers it
    // The start angle -2.4 puts the tick at x = 50 - 25.2 * sin(2.4) = 33.0 and y = 30 - 25.2 *
    // cos(2.4) = 48.6.
    EXPECT_EQ (pixel (atZero, 33, 48), kTick.getARGB());    // tick at the start angle

    // For a non-modulatable knob the disc and the ring swap their colours, and the pointer no
    // longer uses the thumb colour.
    const auto fixed = paintKnob (0.5f, true);
    EXPECT_EQ (pixel (fixed, 50, 42), kOutline.getARGB());  // disc takes the outline colour
    EXPECT_EQ (pixel (fixed, 68, 30), kFill.getARGB());     // ring takes the fill colour
    EXPECT_EQ (pixel (fixed, 50, 18), kFill.getARGB());     // pointer too
}

TEST_F (KnobFixture, MissingTickSizeDrawsTicksTenTimesTheTrackThickness)
{
    // Relies on the tick size being the last entry of floatValues; the assertion after it stops
    // the test if another value was removed instead.
    lf->floatValues.erase (lf->floatValues.end() - 1);
    ASSERT_FALSE (lf->getFloatValue (CustomLookAndFeel::knobTickSizeId).has_value());

    const auto image = paintKnob (0.5f);
    // The fallback size is 10 * 3 = 30, so the tick around (50, 4.8) reaches from x = 35 to 65 and
    // covers both samples, the first of which is empty with the normal size.
    EXPECT_EQ (pixel (image, 36, 4), kTick.getARGB());
    EXPECT_EQ (pixel (image, 64, 4), kTick.getARGB());
}

TEST_F (KnobFixture, ComboBoxArrowPadlockAndLabel)
{
    juce::ComboBox box;
    box.setLookAndFeel (lf.get());
    box.setBounds (0, 0, 120, 30);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::black);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);

    // Calls the drawing function with all four button values at 0, so the arrow's place can come
    // only from the box's width and height. The box is passed by reference, so each call sees its
    // current properties and enabled state.
    const auto paint = [&]
    {
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        juce::Graphics g (image);
        lf->drawComboBox (g, 120, 30, false, 0, 0, 0, 0, box);
        return image;
    };
    const auto labelBounds = [&]
    {
        juce::Label label;
        lf->positionComboBoxText (box, label);
        return label.getBounds();
    };

    // The brightest pixel where the arrow goes (x 93 to 107, y 13 to 18).
    const auto arrowBrightness = [] (const juce::Image& image)
    {
        float brightest = 0.0f;
        for (int y = 10; y < 21; ++y)
            for (int x = 90; x < 110; ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
        return brightest;
    };

    const auto withArrow = paint();
    const auto arrowLevel = arrowBrightness (withArrow);
    // White at alpha 0xE6 over black gives 230 / 255 = 0.9.
    EXPECT_GT (arrowLevel, 0.8f);
    EXPECT_EQ (pixel (withArrow, 60, 15), 0xff000000u);
    // The text ends at x = 6 + 84 = 90, just before the arrow. With the arrow hidden it is 108
    // wide and ends at 114, which leaves the same 6 pixels on both sides.
    EXPECT_EQ (labelBounds(), juce::Rectangle<int> (6, 1, 84, 28));

    box.setEnabled (false);
    const auto disabledLevel = arrowBrightness (paint());
    EXPECT_GT (disabledLevel, 0.0f);
    // The expected ratio is 51 / 230 = 0.22, so the limit of 0.35 leaves some room for rounding
    // and antialiasing.
    EXPECT_LT (disabledLevel, arrowLevel * 0.35f); // alpha 0x33 instead of 0xE6
    box.setEnabled (true);

    box.getProperties().set ("HIDE_ARROW", true);
    EXPECT_EQ (arrowBrightness (paint()), 0.0f);
    EXPECT_EQ (labelBounds(), juce::Rectangle<int> (6, 1, 108, 28));

    // Locked (with or without HIDE_ARROW): the padlock, right edge 10 pixels inside the box.
    box.getProperties().set ("LOCKED", true);
    box.getProperties().set ("LOCK_WIDTH", 20);
    box.getProperties().set ("LOCK_HEIGHT", 24);
    const auto locked = paint();
    EXPECT_EQ (lf->lockIconCache.getWidth(), 20);
    EXPECT_EQ (lf->lockIconCache.getHeight(), 24);
    // The position follows from x = 120 - 10 - 20 = 90 and y = (30 - 24) / 2 = 3, so this sample
    // is pixel (4, 15) of the icon, while x = 88 lies just left of it.
    EXPECT_EQ (pixel (locked, 94, 18), 0xffe5e7e9u);    // padlock body; the padlock sits at (90, 3)
    EXPECT_EQ (pixel (locked, 88, 18), 0xff000000u);
    // The padlock needs the arrow's room, so the text is narrowed again although HIDE_ARROW is
    // still set.
    EXPECT_EQ (labelBounds(), juce::Rectangle<int> (6, 1, 84, 28));

    box.getProperties().remove ("HIDE_ARROW");
    EXPECT_EQ (pixel (paint(), 94, 18), 0xffe5e7e9u);
    box.setLookAndFeel (nullptr);
}

TEST (LockIcon, BothStyles)
{
    // The third argument selects the style: 1 gives the flat icon, 0 the gold one. The image is an
    // output parameter and may start out null.
    juce::Image flat, gold;
    createLockIconImage (20, 30, 1, flat);
    createLockIconImage (20, 30, 0, gold);

    ASSERT_EQ (flat.getWidth(), 20);
    ASSERT_EQ (flat.getHeight(), 30);
    EXPECT_TRUE (flat.isARGB());

    // Body, left of the keyhole: flat light grey, or gold (red and green high, blue low).
    EXPECT_EQ (pixel (flat, 4, 24), 0xffe5e7e9u);
    // The gold body is tested by range, not by exact value.
    const auto body = gold.getPixelAt (4, 24);
    EXPECT_GT (body.getRed(), 150);
    EXPECT_GT (body.getGreen(), 100);
    EXPECT_LT (body.getBlue(), 60);

    // Top of the shackle (radius 5 around (10, 8)): the inner stroke's colour.
    EXPECT_EQ (pixel (flat, 10, 3), 0xffe5e7e9u);
    EXPECT_EQ (flat.getPixelAt (0, 0).getAlpha(), 0);
    // Keyhole: darkgrey darkened.
    EXPECT_LT (flat.getPixelAt (10, 18).getBrightness(), 0.3f);

    // Starts as a valid image, so the null result shows that a width of 0 replaces what the caller
    // passed in.
    juce::Image none (juce::Image::ARGB, 3, 3, true);
    createLockIconImage (0, 10, 1, none);
    EXPECT_TRUE (none.isNull());
}

TEST (PresetExplorerLookAndFeel, TableHeader)
{
    ThemeFolder folder;
    ThemeFolder::loaded();
    PresetExplorerLookAndFeel lf;

    // The two columns fill the header exactly, 60 + 40 = 100, so their right edges are the pixel
    // columns 59 and 99 sampled below.
    juce::TableHeaderComponent header;
    header.setLookAndFeel (&lf);
    header.addColumn ("Name", 1, 60);
    header.addColumn ("Author", 2, 40);
    header.setBounds (0, 0, 100, 20);

    const juce::Colour background (0xff101010), outline (0xff00ff00), text (0xffffffff), highlight (0xffff0000);
    // The look-and-feel and the header get different backgrounds on purpose: the header's fill
    // must use the first, while a hovered column is blended from the second.
    lf.setColour (juce::TableHeaderComponent::backgroundColourId, background);
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xff202020));
    header.setColour (juce::TableHeaderComponent::outlineColourId, outline);
    header.setColour (juce::TableHeaderComponent::textColourId, text);
    header.setColour (juce::TableHeaderComponent::highlightColourId, highlight);
    lf.setColour (CustomLookAndFeel::selectedRowColourId, juce::Colour (0xff0000ff));

    juce::Image image (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (image);
        header.paintEntireComponent (g, false);
    }

    EXPECT_EQ (pixel (image, 57, 3), background.getARGB());
    EXPECT_EQ (pixel (image, 30, 19), outline.getARGB());  // bottom line
    EXPECT_EQ (pixel (image, 59, 5), outline.getARGB());   // right edge of the first column
    EXPECT_EQ (pixel (image, 99, 5), outline.getARGB());
    // Taken before sorting, at a point that the arrow will cover, so that the later check proves
    // the arrow and not something that was there already.
    EXPECT_EQ (pixel (image, 51, 11), background.getARGB());

    // A column sorted forwards, 60 wide and 20 high: an upward arrow in (48, 2, 6, 16).
    header.setSortColumnId (1, true);
    {
        juce::Graphics g (image);
        header.paintEntireComponent (g, false);
    }
    EXPECT_EQ (pixel (image, 51, 11), text.getARGB());
    // The arrow does not fill its tall box: in the same column y = 11 is covered, but y = 5 still
    // shows the background.
    EXPECT_EQ (pixel (image, 51, 5), background.getARGB());

    // Paints a single column without the header's background, on a cleared image. The empty name
    // keeps text away from the sampled centre.
    const auto cell = [&] (bool over, bool down)
    {
        juce::Image c (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (c);
        lf.drawTableHeaderColumn (g, header, "", 1, 60, 20, over, down, 0);
        return c.getPixelAt (30, 10);
    };
    EXPECT_EQ (cell (false, true).getARGB(), highlight.getARGB());
    // Pressed wins over hovered when both are set.
    EXPECT_EQ (cell (true, true).getARGB(), highlight.getARGB());
    // 15 % of the way from the header's own background to the selected-row colour, roughly red 27,
    // green 27 and blue 65.
    EXPECT_EQ (cell (true, false).getARGB(), juce::Colour (0xff202020).interpolatedWith (juce::Colour (0xff0000ff), 0.15f).getARGB());
    // An idle column leaves its area unpainted, so the header's background stays visible.
    EXPECT_EQ (cell (false, false).getAlpha(), 0);

    // No bottom line for a header 0 high; no separator for a column of width 0.
    juce::Image empty (juce::Image::ARGB, 10, 10, true);
    header.setBounds (0, 0, 100, 0);
    {
        juce::Graphics g (empty);
        lf.drawTableHeaderBackground (g, header);
    }
    EXPECT_EQ (empty.getPixelAt (5, 9).getAlpha(), 0);
    header.setLookAndFeel (nullptr);
}

TEST (PresetExplorerLookAndFeel, TextEditorsCombosAndCallOuts)
{
    ThemeFolder folder;
    ThemeFolder::loaded();
    PresetExplorerLookAndFeel lf;
    PresetManagerUILookAndFeel bar;

    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::lime);

    // Draws just the outline for the given editor and returns one pixel; y = 0 at half the width
    // lies on the top edge.
    const auto outlineAt = [&] (juce::TextEditor& e, int x, int y)
    {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        lf.drawTextEditorOutline (g, 40, 20, e);
        return image.getPixelAt (x, y);
    };

    EXPECT_EQ (outlineAt (editor, 20, 0).getGreen(), 255);
    editor.setReadOnly (true);
    EXPECT_EQ (outlineAt (editor, 20, 0).getGreen(), 255);
    // The editor is still read-only here. That alone kept the outline, so its disappearance is due
    // to disabling.
    editor.setEnabled (false);
    EXPECT_EQ (outlineAt (editor, 20, 0).getAlpha(), 0);

    juce::AlertWindow alert ("t", "m", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("e", "x");
    auto* inAlert = alert.getTextEditor ("e");
    inAlert->setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
    inAlert->setColour (juce::TextEditor::outlineColourId, juce::Colours::lime);
    // This editor is enabled and has the same colours as the first one, so being inside an alert
    // window is what removes the frame. Its background function draws a bottom line instead, as
    // checked next.
    EXPECT_EQ (outlineAt (*inAlert, 20, 0).getAlpha(), 0);

    juce::Image filled (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (filled);
        lf.fillTextEditorBackground (g, 40, 20, *inAlert);
    }
    EXPECT_EQ (pixel (filled, 20, 19), 0xff00ff00u); // bottom line inside an alert window
    EXPECT_EQ (pixel (filled, 20, 10), 0xffff0000u);

    // Plain combo labels (minimum horizontal scale left unset) for the browser and the preset bar.
    struct SubclassBox : juce::ComboBox {};
    SubclassBox box;
    // The factory functions hand over a label that the caller must delete, hence the unique_ptr.
    std::unique_ptr<juce::Label> explorerLabel (lf.createComboBoxTextBox (box));
    std::unique_ptr<juce::Label> barLabel (bar.createComboBoxTextBox (box));
    // The qualified name bypasses virtual dispatch and runs the base class version on the same
    // object, which gives a value of 1 to contrast with the two overrides.
    std::unique_ptr<juce::Label> baseLabel (static_cast<CustomLookAndFeel&> (bar).CustomLookAndFeel::createComboBoxTextBox (box));
    EXPECT_EQ (explorerLabel->getMinimumHorizontalScale(), 0.0f);
    EXPECT_EQ (barLabel->getMinimumHorizontalScale(), 0.0f);
    EXPECT_EQ (baseLabel->getMinimumHorizontalScale(), 1.0f);

    // Call-outs: the shadow is rendered once into the framework's cached image, then blitted.
    juce::Component content;
    content.setSize (100, 60);
    juce::Component parent;
    parent.setSize (400, 400);
    juce::CallOutBox callOut (content, { 150, 150, 10, 10 }, &parent);
    EXPECT_EQ (lf.getCallOutBoxCornerSize (callOut), 8.0f);

    juce::Path outline;
    outline.addRoundedRectangle (10.0f, 10.0f, 80.0f, 50.0f, 8.0f);
    juce::Image cached;
    juce::Image canvas (juce::Image::ARGB, callOut.getWidth(), callOut.getHeight(), true);
    {
        juce::Graphics g (canvas);
        lf.drawCallOutBoxBackground (callOut, g, outline, cached);
        ASSERT_TRUE (cached.isValid());
        // Only the address is kept, to be compared after the second call: the same address means
        // that the cached image was reused and not rendered into a new one.
        const auto* pixels = juce::Image::BitmapData (cached, juce::Image::BitmapData::readOnly).data;
        lf.drawCallOutBoxBackground (callOut, g, outline, cached);
        EXPECT_EQ (juce::Image::BitmapData (cached, juce::Image::BitmapData::readOnly).data, pixels);
    }
    EXPECT_EQ (cached.getWidth(), callOut.getWidth());
    // Makes sure that row 63, sampled next, exists in the image.
    ASSERT_GT (cached.getHeight(), 64);
    // The outline ends at y = 10 + 50 = 60, so row 63 can only be reached by the shadow. The
    // sample at (2, 2) is 8 pixels outside the outline on both axes, too far for the blur.
    EXPECT_GT (cached.getPixelAt (50, 63).getAlpha(), 0);   // shadow below the outline, offset by 2
    EXPECT_EQ (cached.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (ThemedBackground, GradientOrColourAndTheSideBorders)
{
    ThemeFolder folder;
    ThemeFolder::write ("g.xml", ThemeFolder::theme ("name=\"G\"", R"(
        <defaultModule><Colors><ResizableWindow_backgroundColourId value="#202020"/><moduleBorderColor value="#00ff00"/></Colors></defaultModule>
        <Ladder><BackgroundGradient gradientEnable="1" color1="#ff0000" color2="#0000ff" x1="0" y1="0" x2="0" y2="1"/></Ladder>
        <VCA><BackgroundGradient gradientEnable="0" color1="#ff0000"/></VCA>)"));
    ThemeFolder::setConfiguredTheme ("G");
    ThemeFolder::loaded();

    LadderLookAndFeel ladder;
    VCALookAndFeel vca;

    // One tall and one wide panel: the gradient's end points, 0 and 1, are fractions of the
    // panel's size, so both must run from edge to edge.
    for (const auto& [width, height] : { std::pair { 40, 100 }, std::pair { 300, 20 } })
    {
        juce::Component panel;
        panel.setLookAndFeel (&ladder);
        panel.setSize (width, height);

        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            paintThemedBackground (g, panel);
        }

        const auto top = image.getPixelAt (width / 2, 0);
        const auto bottom = image.getPixelAt (width / 2, height - 1);
        // The limits allow for the first row not being pure red. In a panel 20 high its centre is
        // 0.5 / 20 = 2.5 % of the way down, which gives red 249 and blue 6.
        EXPECT_GT (top.getRed(), 230) << width;     // from the top edge...
        EXPECT_LT (top.getBlue(), 25) << width;
        EXPECT_GT (bottom.getBlue(), 230) << width; // ...to the bottom edge, whatever the size
        EXPECT_LT (bottom.getRed(), 25) << width;

        // Half-pixel lines on the left and right edges; none on top or bottom.
        EXPECT_GT (image.getPixelAt (0, height / 2).getGreen(), 100) << width;
        // A green line half a pixel wide covers half of the edge pixel, about 128 of 255, and
        // nothing of the next pixel inwards.
        EXPECT_GT (image.getPixelAt (width - 1, height / 2).getGreen(), 100) << width;
        EXPECT_LT (image.getPixelAt (1, height / 2).getGreen(), 20) << width;
        panel.setLookAndFeel (nullptr);
    }

    juce::Component plain;
    plain.setLookAndFeel (&vca);
    plain.setSize (30, 30);
    juce::Image image (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (image);
        paintThemedBackground (g, plain);
    }
    // With gradientEnable at 0 the red color1 is ignored and the window background from
    // defaultModule is used. The first and last rows show it unchanged, so there is no border at
    // the top or bottom either.
    EXPECT_EQ (pixel (image, 15, 0), 0xff202020u);
    EXPECT_EQ (pixel (image, 15, 29), 0xff202020u);
    plain.setLookAndFeel (nullptr);
}

TEST (SharedPaintingHelpers, FilledArcAndFilterIcon)
{
    juce::Image arc (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (arc);
        CustomLookAndFeel::drawFilledArc (g, 50.0f, 50.0f, 4.0f, 0.0f, -2.4f, 0.0f, juce::Colours::white);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (arc.getPixelAt (x, y).getAlpha(), 0) << "radius 0 draws nothing";

    {
        // The image can be reused because the loop above has just shown that it is still blank.
        juce::Graphics g (arc);
        CustomLookAndFeel::drawFilledArc (g, 50.0f, 50.0f, 4.0f, 25.0f, -2.4f, 0.0f, juce::Colours::white);
    }
    EXPECT_EQ (pixel (arc, 49, 25), 0xffffffffu);   // ends straight above the centre
    // The pixel's centre is about 25 from (50, 50) at an angle of about -2.19, shortly after the
    // start at -2.4.
    EXPECT_EQ (pixel (arc, 29, 64), 0xffffffffu);   // from the lower left
    EXPECT_EQ (arc.getPixelAt (52, 25).getAlpha(), 0); // butt end
    // This point is on the same circle but at a quarter turn to the right, outside the range from
    // -2.4 to 0.
    EXPECT_EQ (arc.getPixelAt (75, 50).getAlpha(), 0);

    juce::Image icon (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (icon);
        CustomLookAndFeel::drawFilterIcon (g, 10.0f, 20.0f, 20.0f, juce::Colours::white);
    }
    // The funnel (10, 12), (26, 12), (20, 19), (20, 28), (16, 28), (16, 19).
    EXPECT_EQ (pixel (icon, 18, 13), 0xffffffffu);
    EXPECT_EQ (pixel (icon, 18, 26), 0xffffffffu);
    // Beside the stem, which spans x = 16 to 20 here. The next two samples lie below its end at y
    // = 28 and left of the funnel's edge at x = 10.
    EXPECT_EQ (icon.getPixelAt (12, 22).getAlpha(), 0);
    EXPECT_EQ (icon.getPixelAt (18, 30).getAlpha(), 0);
    EXPECT_EQ (icon.getPixelAt (5, 13).getAlpha(), 0);
}

TEST (LookAndFeelPainting, TooltipBoundsAndPopupBackground)
{
    ThemeFolder folder;
    ThemeFolder::loaded();
    DefaultLookAndFeel lf;
    const juce::Rectangle<int> area (0, 0, 800, 600);

    const auto middle = lf.getTooltipBounds ("Tip", { 400, 300 }, area);
    // Normally the tip starts 15 pixels right of the pointer and is centred on it vertically.
    EXPECT_EQ (middle.getX(), 415);
    EXPECT_EQ (middle.getY(), 300 - middle.getHeight() / 2);

    const auto right = lf.getTooltipBounds ("Tip", { 790, 300 }, area);
    // At x = 790 a tip on the right would start at 805, outside the area, so it moves to the left
    // of the pointer with a gap of 5.
    EXPECT_EQ (right.getRight(), 790 - 5);

    const auto top = lf.getTooltipBounds ("Tip", { 400, 2 }, area);
    // Centring on y = 2 would put part of the tip above the area, so it is pushed back to the
    // edge; the same happens at the bottom.
    EXPECT_EQ (top.getY(), 0);
    const auto bottom = lf.getTooltipBounds ("Tip", { 400, 598 }, area);
    EXPECT_EQ (bottom.getBottom(), 600);

    const auto wide = lf.getTooltipBounds (juce::String::repeatedString ("word ", 200), { 10, 300 }, area);
    // A thousand characters must wrap into lines instead of widening the tip without limit.
    EXPECT_LE (wide.getWidth(), 424);

    lf.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
    lf.setColour (CustomLookAndFeel::popUpOutline, juce::Colours::white);
    juce::Image image (juce::Image::ARGB, 50, 30, true);
    {
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 50, 30);
    }
    EXPECT_EQ (pixel (image, 25, 15), 0xff000000u);
    // White at 60 % over black gives 0.6 * 255 = 153 = 0x99, so the outline is blended and not
    // drawn at full strength; the tolerance of 1 is for rounding.
    EXPECT_NEAR (image.getPixelAt (0, 15).getRed(), 0x99, 1);
}
