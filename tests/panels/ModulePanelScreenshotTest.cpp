/*
 * Paints components into images and checks that something visible came out. One test paints each
 * listed panel, saves the picture and searches the title's area; the other paints Greek text in
 * two fonts. Both rely on hasInk, so they notice blank output but not a wrong glyph or colour.
 */
#include <gtest/gtest.h>

#include "controls/Snapshot.h"
#include "panels/PanelEntries.h"
#include "panels/PanelFont.h"
#include "panels/PanelSetup.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Pixels of a painted component that differ clearly from the colour behind it.
bool hasInk (const juce::Image& image, juce::Colour background)
{
    // An image without pixels never enters the loop and has no ink, so a title with empty bounds
    // fails too.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (colourDistance (image.getPixelAt (x, y), background) > 60)
                return true;
    return false;
}

juce::Image paintLabel (const juce::String& text, const juce::Font& font, juce::LookAndFeel* lookAndFeel)
{
    juce::Label label;
    label.setLookAndFeel (lookAndFeel);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setText (text, juce::dontSendNotification);
    label.setSize (200, 30);
    auto image = paintToImage (label, juce::Colours::black);
    label.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (ModulePanelScreenshots, everyPanelPaintsItsTitleAndControls)
{
    ZYOSingleton::getInstance()->config.openGLEnabled = false;
    PanelRig rig;

    for (const auto& entry : panelEntries())
    {
        SCOPED_TRACE (entry.name);
        auto panel = entry.make (rig);
        panel->setSize (entry.width, entry.height);

        // The colour handed to paintToImage must be the one hasInk compares with, or bare
        // background would count as ink.
        const auto background = panel->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        const auto image = paintToImage (*panel, background);
        saveScreenshot (image, "panel-" + juce::String (entry.name).replaceCharacter (' ', '-'));

        juce::Label* title = nullptr;
        // Takes the first direct child that is a Label as the title, so a label added ahead of it
        // would be checked instead.
        for (auto* child : panel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); title == nullptr && label != nullptr)
                title = label;
        // Ends the whole test, later entries included, since the next line dereferences the
        // pointer.
        ASSERT_NE (title, nullptr);
        EXPECT_TRUE (hasInk (image.getClippedImage (title->getBounds()), background));
    }
}

TEST (ModulePanelScreenshots, greekLettersRenderThroughTheFontResolver)
{
    PanelRig rig;
    auto* lookAndFeel = getPanelLookAndFeel (LookAndFeelSlot::pim2LookAndFeel);
    ASSERT_NE (lookAndFeel, nullptr);

    // The probe names, the LFO's second output and the Lissajous letters, alone on the line.
    for (const auto* text : { "\xce\xb1 \xce\xb2 \xce\xb3 \xcf\x89", "\xcf\x86", "\xcf\x81 \xce\xb4 \xce\xb8" })
    {
        SCOPED_TRACE (text);
        // The strings hold UTF-8 bytes and need fromUTF8, as juce::String's plain constructor
        // expects ASCII.
        EXPECT_TRUE (hasInk (paintLabel (juce::String::fromUTF8 (text), getPanelFont (16.0f), lookAndFeel), juce::Colours::black));
        EXPECT_TRUE (hasInk (paintLabel (juce::String::fromUTF8 (text), juce::Font (10.0f), lookAndFeel), juce::Colours::black));
    }
}
