/*
 * Builds one panel of sample controls under a theme written for the test, paints it off screen and
 * saves the picture as a PNG. The theme file is written and named in the settings before the
 * registry loads it, and the look-and-feels are created after that. Controls take the panel's
 * look-and-feel unless they are given their own. The assertions cover only that the file can be
 * written and read back at the expected size; the drawing itself is left to the eye.
 */
#include <gtest/gtest.h>

#include "controls/CustomPopupMenu.h"
#include "themes/FontResolver.h"
#include "themes/SVGEngraver.h"
#include "themes/ThemeTestSupport.h"
#include "themes/ThemedBackground.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;

namespace
{
// A panel that paints the themed background and holds a few controls.
struct SamplePanel : juce::Component
{
    void paint (juce::Graphics& g) override { paintThemedBackground (g, *this); }
};
} // namespace

// Paints the look-and-feels' samples with the built-in theme into screenshots/themes.png in the
// test's working folder (the build tree), for a person to look at.
TEST (ThemeScreenshot, LookAndFeelSamples)
{
    // Declared first so that it is destroyed last: its destructor deletes the registry and the
    // themes folder, after the controls and look-and-feels below are gone.
    zyo::test::ThemeFolder folder;
    zyo::test::ThemeFolder::write ("g.xml", zyo::test::ThemeFolder::theme ("name=\"Sample\" inheritsFrom=\"Dracula\"",
        "<Ladder><BackgroundGradient gradientEnable=\"1\" color1=\"#44475a\" color2=\"#1f1f11\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"/></Ladder>"));
    zyo::test::ThemeFolder::setConfiguredTheme ("Sample");
    zyo::test::ThemeFolder::loaded();

    LadderLookAndFeel ladder;
    PresetExplorerLookAndFeel explorer;
    DefaultLookAndFeel plain;

    SamplePanel panel;
    panel.setLookAndFeel (&ladder);
    panel.setBounds (0, 0, 640, 400);

    juce::Slider knobs[4];
    const float positions[] = { 0.0f, 0.35f, 0.7f, 1.0f };
    for (int i = 0; i < 4; ++i)
    {
        knobs[i].setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knobs[i].setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knobs[i].setRotaryParameters (-2.4f, 2.4f, true);
        knobs[i].setValue (positions[i] * 10.0, juce::dontSendNotification);
        knobs[i].setRange (0.0, 10.0);
        knobs[i].setValue (positions[i] * 10.0, juce::dontSendNotification);
        // The knobs start at x = 20, 130, 240 and 350. The last is 100 by 60 instead of square, to
        // show a rotary in an oblong area.
        knobs[i].setBounds (20 + i * 110, 20, i == 3 ? 100 : 90, i == 3 ? 60 : 90);
        knobs[i].getProperties().set ("isNonModulatable", i == 2);
        panel.addAndMakeVisible (knobs[i]);
    }

    juce::ComboBox boxes[3];
    for (int i = 0; i < 3; ++i)
    {
        // The text is not ASCII, so its bytes go through CharPointer_UTF8; a plain char pointer
        // would be read as ASCII.
        boxes[i].addItem (juce::String (juce::CharPointer_UTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93 ")) + juce::String (i + 1), 1);
        boxes[i].setSelectedId (1, juce::dontSendNotification);
        boxes[i].setBounds (20 + i * 150, 130, 130, 30);
        panel.addAndMakeVisible (boxes[i]);
    }
    // The first box keeps no properties, as the plain case beside the locked one and the one
    // without an arrow.
    boxes[1].getProperties().set ("LOCKED", true);
    boxes[1].getProperties().set ("LOCK_WIDTH", 16);
    boxes[1].getProperties().set ("LOCK_HEIGHT", 22);
    boxes[2].getProperties().set ("HIDE_ARROW", true);

    juce::TableHeaderComponent header;
    // Overrides the ladder look-and-feel that the header would otherwise take from the panel.
    header.setLookAndFeel (&explorer);
    header.addColumn ("Name", 1, 180);
    header.addColumn ("Author", 2, 100);
    header.addColumn (juce::String (juce::CharPointer_UTF8 ("\xcf\x86 \xcf\x81 \xce\xb4 \xce\xb8")), 3, 120);
    header.setSortColumnId (1, true);
    header.setBounds (20, 180, 400, 24);
    panel.addAndMakeVisible (header);

    juce::Label caption ({}, juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xab\xe3\x82\xaa\xe3\x82\xb9  \xe6\x9d\xb1 \xe8\xa5\xbf \xe5\x8c\x97 \xe5\x8d\x97  \xce\xb8 = 2\xcf\x80\xcf\x86t")));
    caption.setFont (FontResolver::makeFont ("Arial", 22.0f));
    caption.setBounds (20, 220, 400, 30);
    panel.addAndMakeVisible (caption);

    // The path has no fill and no stroke colour of its own, so it stays invisible until
    // setGroupStroke colours the group by its id.
    SVGEngraver logo ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 229 106\"><g id=\"zyo\" class=\"x\">"
                      "<path d=\"M10 10 L80 10 L10 96 L80 96\" fill=\"none\" stroke-width=\"6\"/></g>"
                      "<text x=\"100\" y=\"70\" style=\"font-size:10px\">ZYO</text></svg>");
    logo.setGroupStroke ("zyo", ladder.findColour (CustomLookAndFeel::panelAnnotationColour));
    logo.setTextStyle (ladder.findColour (CustomLookAndFeel::panelAnnotationColour), 48.0f, "Arial");
    logo.setBounds (440, 180, 180, 90);
    panel.addAndMakeVisible (logo);

    // A parent component does not own its children, so the menu is deleted by hand below. It is
    // added as an ordinary child, not opened as a popup, so that the snapshot includes it.
    auto* menu = new CustomPopupMenu();
    menu->addItem (1, "Randomize");
    menu->addItem (2, "Lock", true, true);
    menu->addSeparator();
    menu->addItem (3, "Unavailable", false);
    menu->addSubMenu ("More", std::make_unique<CustomPopupMenu>());
    menu->setMenuLookAndFeel (&plain);
    const auto size = menu->getMenuSize (menu->getMenuFont());
    menu->setBounds (20, 270, size.getWidth(), size.getHeight());
    panel.addAndMakeVisible (menu);

    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots").getChildFile ("themes.png");
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so the picture of an earlier run has to go
    // first.
    file.deleteFile();
    {
        // The inner scope closes the stream before the file is read again.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    // An unreadable file gives an invalid image of width 0, which fails the checks below. At scale
    // 1.0 the 640 by 400 panel gives as many pixels.
    const auto reread = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (reread.getWidth(), 640);
    EXPECT_EQ (reread.getHeight(), 400);

    panel.removeChildComponent (menu);
    delete menu;
    header.setLookAndFeel (nullptr);
    panel.setLookAndFeel (nullptr);
}
