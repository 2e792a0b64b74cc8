#include <gtest/gtest.h>

#include "controls/ControlsTestRig.h"
#include "controls/CustomPopupMenu.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "themes/FontResolver.h"
#include "themes/ThemeTestSupport.h"
#include "themes/lookandfeel/LookAndFeels.h"

#include <optional>

using namespace zyo;

namespace
{
// Menus are desktop windows: these tests run under a display (xvfb-run). A host window stands in
// for the editor; keys reach the modal menu through it, and the pointer is moved for real.
struct MenuFixture : ::testing::Test
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";

        // The pointer starts away from every menu, so polling does not highlight a row by itself.
        juce::Desktop::setMousePosition ({ 5, 5 });
        host.setBounds (400, 400, 300, 200);
        host.setWantsKeyboardFocus (true);
        host.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        host.setVisible (true);
        host.toFront (true);
        zyo::test::pumpMessages (100);
    }

    void TearDown() override
    {
        if (auto* menu = open.getComponent())
            delete menu;
        host.removeFromDesktop();
    }

    // A menu of: 1 "One", separator, 2 "Two" (disabled), 3 "Three", submenu "More" (11, 12).
    CustomPopupMenu* makeMenu (juce::Point<int> at = { 100, 100 })
    {
        auto* menu = new CustomPopupMenu();
        menu->addItem (1, "One");
        menu->addSeparator();
        menu->addItem (2, "Two", false);
        menu->addItem (3, "Three", true, true);

        auto more = std::make_unique<CustomPopupMenu>();
        more->addItem (11, "Eleven");
        more->addItem (12, "Twelve");
        menu->addSubMenu ("More", std::move (more));

        open = menu;
        menu->show (at, [this] (int id) { results.push_back (id); });
        zyo::test::pumpMessages (60);
        return menu;
    }

    void key (int code)
    {
        host.getPeer()->handleKeyPress (juce::KeyPress (code));
        zyo::test::pumpMessages (20);
    }

    // Moves the real pointer there and presses and releases the left button in the window under it.
    void click (juce::Component& window, juce::Point<int> local)
    {
        zyo::test::movePointerTo (window.localPointToGlobal (local), &window);

        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inPeer = local.toFloat();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        // The release goes where the press went: a window gone before its release would leave
        // the button held in the mouse source.
        ASSERT_EQ (window.getPeer(), peer);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 10);
        zyo::test::pumpMessages (20);
    }

    static juce::Point<int> rowCentre (CustomPopupMenu& menu, int localY) { return { menu.getWidth() / 2, localY }; }

    zyo::test::ScopedPointerLock pointerLock;
    juce::Component host;
    juce::Component::SafePointer<CustomPopupMenu> open;
    std::vector<int> results;
};
} // namespace

TEST (CustomPopupMenuLayout, RowsSeparatorsAndWidths)
{
    CustomPopupMenu menu;
    menu.addItem (1, "A");
    menu.addSeparator();
    menu.addItem (2, "B");

    EXPECT_EQ (menu.getMenuSize (menu.getMenuFont()).getHeight(), 60);
    EXPECT_EQ (menu.getRowAt (3), -1);
    EXPECT_EQ (menu.getRowAt (4), 0);
    EXPECT_EQ (menu.getRowAt (25), 0);
    EXPECT_EQ (menu.getRowAt (30), -1);  // the separator
    EXPECT_EQ (menu.getRowAt (35), 2);
    EXPECT_EQ (menu.getRowAt (56), -1);
    EXPECT_EQ (menu.getMenuSize (menu.getMenuFont()).getWidth(), 120);

    const auto font = menu.getMenuFont();
    EXPECT_EQ (font.getHeight(), 14.0f); // no look-and-feel: the plain 14-point font

    const juce::String longText = "A rather long label for a menu row";
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (longText));
    ASSERT_GT (textWidth + 24, 120);

    CustomPopupMenu wide;
    wide.addItem (1, longText);
    EXPECT_EQ (wide.getMenuSize (font).getWidth(), textWidth + 24);
    wide.addSubMenu (longText, std::make_unique<CustomPopupMenu>());
    EXPECT_EQ (wide.getMenuSize (font).getWidth(), textWidth + 36);
}

TEST_F (MenuFixture, KeysChooseEscapeGivesZeroAndTheMenuDeletesItself)
{
    auto* menu = makeMenu();
    EXPECT_TRUE (menu->isOnDesktop());
    EXPECT_TRUE (menu->isCurrentlyModal());

    key (juce::KeyPress::downKey); // "One"
    key (juce::KeyPress::downKey); // skips the separator and the disabled "Two"
    EXPECT_EQ (menu->getHighlightedIndex(), 3);

    // The highlight set by the keys survives the pointer polls while the mouse rests elsewhere.
    zyo::test::pumpMessages (200);
    EXPECT_EQ (menu->getHighlightedIndex(), 3);

    key (juce::KeyPress::returnKey);
    EXPECT_EQ (results, std::vector<int> { 3 });
    // The menu may already have deleted itself; look only through the safe pointer.
    EXPECT_TRUE (open == nullptr || ! open->isOnDesktop());

    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([this] { return open == nullptr; }, 1000)) << "deleted after answering";

    makeMenu();
    key (juce::KeyPress::escapeKey);
    EXPECT_EQ (results, (std::vector<int> { 3, 0 }));
}

TEST_F (MenuFixture, AKeyRightAfterThePointerMovedKeepsItsHighlight)
{
    // The pointer moves (away from every window) and a key comes before the next poll of the
    // pointer: that poll must not count the earlier move against the key's highlight.
    auto* menu = makeMenu();
    juce::Desktop::setMousePosition ({ 6, 6 });

    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (menu->getHighlightedIndex(), 0);
    zyo::test::pumpMessages (200);
    EXPECT_EQ (menu->getHighlightedIndex(), 0);

    key (juce::KeyPress::returnKey);
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST_F (MenuFixture, AMoveEventArrivingLateAfterAKeyKeepsItsHighlight)
{
    // The move of the pointer over the menu as it opened is still queued when the key comes (a
    // busy machine): the pointer rests elsewhere, so that event is no move.
    auto* menu = makeMenu();
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    ASSERT_EQ (menu->getHighlightedIndex(), 0);

    menu->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, {}, juce::ModifierKeys(),
                                       juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                       juce::Time::currentTimeMillis());
    EXPECT_EQ (menu->getHighlightedIndex(), 0);

    key (juce::KeyPress::returnKey);
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST_F (MenuFixture, SubmenuIdsReachTheRootCallback)
{
    auto* menu = makeMenu();

    key (juce::KeyPress::upKey); // wraps to the last row, "More"
    EXPECT_EQ (menu->getHighlightedIndex(), 4);
    key (juce::KeyPress::rightKey);
    auto* submenu = menu->getActiveSubmenu();
    ASSERT_NE (submenu, nullptr);
    EXPECT_TRUE (submenu->isOnDesktop());
    EXPECT_EQ (submenu->getX(), menu->getRight() - 2); // overlaps its menu by 2 pixels

    // Escape closes only the submenu.
    key (juce::KeyPress::escapeKey);
    EXPECT_EQ (menu->getActiveSubmenu(), nullptr);
    EXPECT_TRUE (results.empty());

    key (juce::KeyPress::rightKey);
    key (juce::KeyPress::downKey);
    key (juce::KeyPress::downKey);
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (results, std::vector<int> { 12 });
}

TEST_F (MenuFixture, MouseChoosesAndClicksOutsideGiveZero)
{
    auto* menu = makeMenu();

    click (*menu, rowCentre (*menu, 30));          // separator: nothing
    click (*menu, rowCentre (*menu, 4 + 22 + 8 + 11)); // disabled "Two": nothing
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (menu->isOnDesktop());

    click (*menu, rowCentre (*menu, 4 + 22 + 8 + 22 + 11)); // "Three"
    EXPECT_EQ (results, std::vector<int> { 3 });

    makeMenu();
    click (host, { 150, 100 });
    EXPECT_EQ (results, (std::vector<int> { 3, 0 }));
}

TEST_F (MenuFixture, HoveringOpensTheSubmenuWhoseRowsAnswerTheRoot)
{
    auto* menu = makeMenu();
    const int moreRow = 4 + 22 + 8 + 22 + 22 + 11;

    juce::Desktop::setMousePosition (menu->localPointToGlobal (rowCentre (*menu, moreRow)));
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([menu] { return menu->getActiveSubmenu() != nullptr; }, 1500));

    auto* submenu = menu->getActiveSubmenu();
    ASSERT_NE (submenu, nullptr);
    click (*submenu, rowCentre (*submenu, 4 + 11));
    EXPECT_EQ (results, std::vector<int> { 11 });
}

TEST_F (MenuFixture, ShownNearTheEdgeItStaysOnScreen)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    auto* menu = makeMenu ({ area.getRight() - 50, area.getBottom() - 10 });

    EXPECT_EQ (menu->getScreenBounds().getRight(), area.getRight());
    EXPECT_EQ (menu->getScreenBounds().getBottom(), area.getBottom());

    key (juce::KeyPress::upKey);
    key (juce::KeyPress::rightKey);
    auto* submenu = menu->getActiveSubmenu();
    ASSERT_NE (submenu, nullptr);
    EXPECT_EQ (submenu->getScreenBounds().getRight(), menu->getScreenX() + 2); // opens on the left
    key (juce::KeyPress::escapeKey);
    key (juce::KeyPress::escapeKey);
}

TEST_F (MenuFixture, ALookAndFeelDeletedWhileTheMenuIsOpenIsNotUsed)
{
    zyo::test::ThemeFolder folder;
    zyo::test::ThemeFolder::loaded();
    auto lookAndFeel = std::make_unique<DefaultLookAndFeel>();

    auto* menu = new CustomPopupMenu();
    menu->addItem (1, "One");
    auto sub = std::make_unique<CustomPopupMenu>();
    sub->addItem (2, "Two");
    menu->addSubMenu ("More", std::move (sub));
    menu->setMenuLookAndFeel (lookAndFeel.get());
    open = menu;
    EXPECT_EQ (menu->getMenuFont().getHeight(), lookAndFeel->getPopupMenuFont().getHeight());

    menu->show ({ 100, 100 }, [this] (int id) { results.push_back (id); });
    key (juce::KeyPress::downKey);
    key (juce::KeyPress::downKey);
    key (juce::KeyPress::rightKey);
    ASSERT_NE (menu->getActiveSubmenu(), nullptr);

    // A theme reload deletes the look-and-feels while the menu is open.
    lookAndFeel.reset();
    EXPECT_EQ (menu->getMenuFont().getHeight(), 14.0f);
    menu->repaint();
    menu->getActiveSubmenu()->repaint();
    zyo::test::pumpMessages (100);
    const auto snapshot = menu->createComponentSnapshot (menu->getLocalBounds());
    EXPECT_TRUE (snapshot.isValid());

    key (juce::KeyPress::downKey);
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (results, std::vector<int> { 2 });
}
