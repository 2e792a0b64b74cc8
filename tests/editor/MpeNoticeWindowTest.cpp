#include <gtest/gtest.h>

#include "editor/EditorTestRig.h"
#include "support/Screenshot.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The icon's teal over the box's grey; the text is near white. Both tests hold only for those.
bool isIcon (juce::Colour c) { return c.getGreen() - c.getRed() > 40 && c.getBlue() - c.getRed() > 40; }
bool isText (juce::Colour c) { return c.getRed() > 120 && c.getGreen() - c.getRed() < 20; }

// The first band of rows holding text, and its width.
juce::Rectangle<int> titleBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    int top = -1, bottom = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto row = boundsOfPixels (image, { area.getX(), y, area.getWidth(), 1 }, isText);
        if (! row.isEmpty() && top < 0)
            top = y;
        if (row.isEmpty() && top >= 0)
        {
            bottom = y;
            break;
        }
    }
    if (top < 0 || bottom < 0)
        return {};
    return boundsOfPixels (image, { area.getX(), top, area.getWidth(), bottom - top }, isText);
}
} // namespace

// The MPE notice opens with the info icon inside the box, clear of the title, at each screen scale.
TEST (MpeNoticeWindow, IconLiesInsideTheBoxAndClearOfTheTitle)
{
    for (const auto scale : { 1.0f, 0.75f })
    {
        EditorRig rig;
        if (! rig.desktopReady)
            GTEST_SKIP() << "needs an X display";
        rig.config().mpeMode = false;
        rig.config().dontShowMpePopup = false;
        rig.processor.synth.setMpeMode (false);
        std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (rig.processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        juce::Desktop::getInstance().setGlobalScaleFactor (scale);

        editor->getContent()->setMpeEnabled (true);
        auto* notice = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (notice, nullptr) << scale;

        const auto shot = notice->createComponentSnapshot (notice->getLocalBounds(), true, scale);
        saveScreenshot (shot, "MpeNotice-" + juce::String (juce::roundToInt (scale * 100)));

        // Above the buttons (whose fill is teal too), inside the box's outline.
        int buttonsTop = notice->getHeight();
        for (auto* child : notice->getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr)
                buttonsTop = std::min (buttonsTop, child->getY());
        const auto inner = juce::Rectangle<int> (0, 0, shot.getWidth(), juce::roundToInt ((float) buttonsTop * scale)).reduced (3);
        const auto icon = boundsOfPixels (shot, shot.getBounds().withBottom (inner.getBottom()), isIcon);
        const auto title = titleBounds (shot, inner);

        ASSERT_FALSE (icon.isEmpty()) << scale;
        ASSERT_FALSE (title.isEmpty()) << scale;
        EXPECT_TRUE (inner.contains (icon)) << scale << ": icon " << icon.toString() << " box " << inner.toString();
        EXPECT_FALSE (icon.intersects (title)) << scale << ": icon " << icon.toString() << " title " << title.toString();
    }
}
