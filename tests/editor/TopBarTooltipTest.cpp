#include <gtest/gtest.h>

#include "controls/Snapshot.h"
#include "editor/EditorTestRig.h"
#include "support/PointerEvents.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

// The top bar's buttons at its right end sit side by side; their tooltips open to the left of
// the pointer and go below the hovered button, so they never cover a neighbouring button.
// The pointer moves as in the other window tests: the tooltip window polls the pointer every
// 123 ms, and a poll right after a bare warp can take the warp's motion event into Xlib's queue
// unheard, so the editor never learns the pointer is on the button (no tip within the wait).
TEST (TopBarTooltips, TheRightEndButtonsTipsLeaveTheirNeighboursFree)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    const ScopedPointerLock pointerLock;
    EditorRig rig;
    std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (rig.processor.createEditor()));
    ASSERT_NE (editor, nullptr);

    // The right end of the editor on the screen, whatever its width.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    editor->setTopLeftPosition (area.getRight() - editor->getWidth(), area.getY());
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    pumpMessages (200);

    auto& content = *editor->getContent();
    auto& bar = content.menu;
    const std::vector<juce::Component*> buttons { &bar.overlayButton, &bar.mpeButton, &bar.settingsButton };

    // Off the editor (it lies along the screen's top), where no tip shows.
    const juce::Point<int> away { area.getX() + 5, area.getBottom() - 5 };
    ASSERT_FALSE (editor->getScreenBounds().contains (away));
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();

    for (auto* hovered : buttons)
    {
        const auto tip = dynamic_cast<juce::TooltipClient*> (hovered)->getTooltip();
        movePointerTo (hovered->getScreenBounds().getCentre(), editor.get());
        ASSERT_EQ (mouse.getComponentUnderMouse(), hovered) << tip;
        ASSERT_TRUE (pumpUntil ([&] { return content.tooltipWindow.isVisible(); }, 5000)) << tip;
        pumpMessages (50);

        const auto tipBounds = content.tooltipWindow.getBounds();
        for (auto* other : buttons)
            EXPECT_FALSE (tipBounds.intersects (content.getLocalArea (other, other->getLocalBounds())))
                << tip << " over " << dynamic_cast<juce::TooltipClient*> (other)->getTooltip();

        if (hovered == &bar.settingsButton)
            saveScreenshot (content.createComponentSnapshot ({ content.getWidth() - 500, 0, 500, 80 }, true, 1.0f),
                            "tooltip-open-settings");

        // The next button's tip is the one measured, not this one left standing.
        movePointerTo (away, editor.get());
        ASSERT_TRUE (pumpUntil ([&] { return ! content.tooltipWindow.isVisible(); }, 3000)) << tip;
    }

    editor->removeFromDesktop();
}
