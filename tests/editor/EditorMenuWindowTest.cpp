#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "controls/CustomSliderPopup.h"
#include "editor/LiveEditor.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kGenerousWaitMs = 10000;

// The row of a panel menu's submenu with this text.
int submenuRow (const ControlMenu& menu, const juce::String& text)
{
    const auto& items = menu.getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == ControlMenu::Item::Kind::subMenu && items[i].text == text)
            return (int) i;
    ADD_FAILURE() << "no submenu " << text;
    return -1;
}

// Right-press on a title, then the submenu row and the row in it, all clicked as a user does.
void chooseFromTitleMenu (LiveEditor& live, juce::Component& title, int menuRow, int submenuRowToChoose)
{
    live.clickCentre (title, rightButton());
    const auto menus = openPopupMenus();
    ASSERT_EQ (menus.size(), 1u) << "no menu on the title";
    clickMenuRow (*menus.front(), menuRow);
    auto* submenu = menus.front()->getActiveSubmenu();
    ASSERT_NE (submenu, nullptr);
    clickMenuRow (*submenu, submenuRowToChoose);
    EXPECT_TRUE (openPopupMenus().empty());
}

// After a type change the next left click and the next right-press on a title are heard.
void expectClicksAnswered (LiveEditor& live, juce::Component& titleOfShownPanel)
{
    auto& c = live.content();
    live.clickCentre (c.menu.settingsButton);
    EXPECT_TRUE (c.settingsMenu->isShowing());
    pumpMessages (300);   // the Expose events of the switch and of the settings page
    c.settingsMenu->cancelButton.triggerClick();
    pumpMessages (50);

    live.clickCentre (titleOfShownPanel, rightButton());
    EXPECT_EQ (openPopupMenus().size(), 1u) << "the right-press after the choice went nowhere";
    dismissOpenMenus();
}

class EditorTypeMenus : public ::testing::TestWithParam<bool>
{
};
} // namespace

// The reproduction from the field: right-click the "VPS Oscillator" title, Osc Type, 発振器さん,
// then the settings button; and the same with a filter type. The editor lives on, the settings
// button answers and the new panel's title opens its menu at the next right-press.
TEST_P (EditorTypeMenus, ATypeChosenFromATitleMenuLeavesTheEditorAnswering)
{
    ScopedPointerLock pointer;
    LiveEditor live (GetParam());
    if (! live.hasWindow())
        GTEST_SKIP() << "needs an X display";
    live.movesPointer = true;
    auto& c = live.content();

    live.rig.setParameter (ids::OSC_TYPE_, 1.0f);
    live.rig.setParameter (ids::FILTER_TYPE, 0.0f);
    ASSERT_TRUE (pumpUntil ([&c] { return c.vpsUi.isShowing() && c.ladderGui.isShowing(); }, 2000));

    chooseFromTitleMenu (live, c.vpsUi.getTitleLabel(), submenuRow (c.vpsUi.buildPopupMenu(), "Osc Type"), 0);
    ASSERT_TRUE (pumpUntil ([&c] { return c.zyoGui.isShowing(); }, 2000));
    EXPECT_FALSE (c.vpsUi.isShowing());
    expectClicksAnswered (live, c.zyoGui.getTitleEditor());

    chooseFromTitleMenu (live, c.ladderGui.getTitleLabel(), submenuRow (c.ladderGui.buildPopupMenu(), "Filter Type"), 1);
    ASSERT_TRUE (pumpUntil ([&c] { return c.xpanderFilterGui.isShowing(); }, 2000));
    expectClicksAnswered (live, c.xpanderFilterGui.getTitleLabel());
}

INSTANTIATE_TEST_SUITE_P (OpenGLOnAndOff, EditorTypeMenus, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& paramInfo) { return paramInfo.param ? "OpenGL" : "Software"; });

// The host closes the editor while a panel menu with its submenu, a knob call-out and a knob's
// value bubble are open: they answer and go with it, before anything they point into is gone.
TEST (EditorClose, ClosingTheEditorDismissesItsMenusCallOutsAndBubbles)
{
    ScopedPointerLock pointer;
    LiveEditor live (false);
    if (! live.hasWindow())
        GTEST_SKIP() << "needs an X display";
    live.movesPointer = true;
    auto& c = live.content();
    live.rig.setParameter (ids::OSC_TYPE_, 0.0f);
    ASSERT_TRUE (pumpUntil ([&c] { return c.zyoGui.isShowing(); }, 2000));

    live.clickCentre (c.zyoGui.getTitleEditor(), rightButton());
    auto menus = openPopupMenus();
    ASSERT_EQ (menus.size(), 1u);
    juce::Component::SafePointer<CustomPopupMenu> menu (menus.front());
    clickMenuRow (*menu, submenuRow (c.zyoGui.buildPopupMenu(), "Osc Type"));
    ASSERT_NE (menu->getActiveSubmenu(), nullptr);

    auto& pad = c.zyoGui.getPad (0);
    pad.showKnobsCallOut();
    juce::Component::SafePointer<juce::CallOutBox> callOut;
    auto& desktop = juce::Desktop::getInstance();
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
                callOut = box;
        return callOut != nullptr;
    }, kGenerousWaitMs));

    // The pointer onto the call-out's first knob shows its value bubble.
    auto* knob = callOut->getChildComponent (0)->getChildComponent (0);
    ASSERT_NE (knob, nullptr);
    const auto onKnob = callOut->getLocalPoint (knob, knob->getLocalBounds().getCentre()).toFloat();
    callOut->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onKnob, {},
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, live.time += 1000);
    const auto bubblesShowing = [&desktop]
    {
        int count = 0;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* bubble = dynamic_cast<CustomSliderPopup*> (desktop.getComponent (i)); bubble != nullptr && bubble->isVisible())
                ++count;
        return count;
    };
    ASSERT_TRUE (pumpUntil ([&] { return bubblesShowing() > 0; }, kGenerousWaitMs));
    ASSERT_EQ (bubblesShowing(), 1);

    live.editor.reset();

    EXPECT_EQ (menu, nullptr);       // deleted with its submenu, not left for a later message
    EXPECT_TRUE (openPopupMenus().empty());
    EXPECT_TRUE (callOut == nullptr || ! callOut->isOnDesktop());
    EXPECT_EQ (bubblesShowing(), 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    pumpMessages (300);   // nothing posted by them runs into the closed editor
    EXPECT_EQ (callOut, nullptr);
}
