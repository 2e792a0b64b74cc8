#include <gtest/gtest.h>

#include "controls/Snapshot.h"
#include "editor/EditorTestRig.h"
#include "themes/FontResolver.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
int distinctColours (const juce::Image& image, juce::Rectangle<int> area)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

// Text painted into a small image, to tell real glyphs from "missing glyph" boxes: two different
// Japanese characters drawn as boxes give the same picture.
juce::Image textImage (const juce::String& text)
{
    juce::Image image (juce::Image::RGB, 40, 30, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (FontResolver::makeFont ("default", 20.0f));
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    return image;
}

} // namespace

TEST (EditorScreenshot, EditorOnTheDesktopPaintsItsPanelsAndJapaneseTitle)
{
    EditorRig rig;
    rig.processor.sharedData.modulationControlsExpanded = true;
    std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (rig.processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    pumpMessages (300);

    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    saveScreenshot (shot, "editor-expanded");

    EXPECT_GT (distinctColours (shot, shot.getBounds()), 20);
    auto& content = *editor->getContent();
    // The main oscillator panel's title is Japanese: its area holds drawn text, and the font
    // draws those characters as glyphs, not boxes.
    const auto titleArea = content.zyoGui.getBounds().withHeight (40).reduced (300, 4);
    EXPECT_GT (distinctColours (shot, titleArea), 3);
    EXPECT_FALSE (samePixels (textImage (juce::String::fromUTF8 ("\xe7\x99\xba")), textImage (juce::String::fromUTF8 ("\xe6\x8c\xaf"))));
    EXPECT_FALSE (samePixels (textImage (juce::String::fromUTF8 ("\xce\xb1")), textImage (juce::String::fromUTF8 ("\xce\xb2"))));

    content.showSettings();
    pumpMessages (100);
    saveScreenshot (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f), "editor-settings");
}
