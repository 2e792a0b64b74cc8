/*
 * Runs the panel menus end to end on a real desktop window. A test shows a panel, sends presses
 * through the window's peer, looks up the menus that opened and chooses rows in them, then checks
 * lock states or the number of open menus. The tests share one fixture, which supplies the rig,
 * the host window and a press counter that moves event times forward. Loops over several panels
 * must take each one out of the window before the next is shown.
 */
#include <gtest/gtest.h>

#include "controls/CustomPopupMenu.h"
#include "panels/PanelEntries.h"
#include "support/Screenshot.h"
#include "support/TestDisplay.h"
#include "visuals/PerlinTexturePad.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Menus are desktop windows: the panel sits in a real window and presses go through its peer,
// so they take the framework's own route (hit test, the pressed child, mouse listeners).
struct PanelWindowFixture : ::testing::Test
{
    // Skipping here keeps the test body from running, but TearDown is still called, so it has to
    // work without a window ever having been shown.
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
        ZYOSingleton::getInstance()->config.openGLEnabled = false;
        // Parks the pointer away from the host window, which show places at (300, 200).
        juce::Desktop::setMousePosition ({ 5, 5 });
    }

    void TearDown() override
    {
        // Menus are closed while the host window still exists, and only then is the window taken
        // down.
        closeMenus();
        window.removeFromDesktop();
        ZYOSingleton::getInstance()->config.openGLEnabled = openGLBefore;
    }

    // The window does not own the panel. Placing the panel at (0, 0) makes panel and window
    // coordinates the same, so positions found in the panel can be passed straight to press.
    void show (juce::Component& panel, int width, int height)
    {
        window.setBounds (300, 200, width, height);
        window.addAndMakeVisible (panel);
        panel.setBounds (0, 0, width, height);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        pumpMessages (60);
    }

    void press (juce::Point<int> at, juce::ModifierKeys mods)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // Event times are spaced a second apart: the first press is stamped 1000 ms ahead of the
        // clock, the second 2000 ms. Without this, quick presses could fall within the 100 ms in
        // which MenuPressFilter refuses a second one, or count as a double click.
        const auto now = juce::Time::currentTimeMillis() + (++presses) * 1000;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        // The peer is fetched again because handling the press may have taken the window off the
        // desktop. The release has no buttons set and comes 10 ms later.
        if (window.getPeer() != nullptr)
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {},
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, now + 10);
        pumpMessages (60);
    }

    static std::vector<CustomPopupMenu*> openMenus() { return openPopupMenus(); }

    static void key (CustomPopupMenu& menu, int code)
    {
        // Calls the menu's key handler directly, so the test does not depend on which window has
        // the keyboard focus.
        menu.keyPressed (juce::KeyPress (code));
        pumpMessages (20);
    }

    static void chooseRow (CustomPopupMenu& menu, int row) { clickMenuRow (menu, row); }

    static void closeMenus()
    {
        for (auto* menu : openMenus())
            key (*menu, juce::KeyPress::escapeKey);
        pumpMessages (60);
    }

    // Takes the first label whose top edge lies within the upper 40 pixels as the title. If there
    // is none, the test is marked as failed and the origin is returned, so the caller still runs
    // on.
    juce::Point<int> titleCentre (juce::Component& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getY() < 40)
                return label->getBounds().getCentre();
        ADD_FAILURE() << "no title";
        return {};
    }


    ScopedPointerLock pointerLock;
    PanelRig rig;
    // Read when the fixture is constructed, before SetUp switches the setting off, so TearDown can
    // restore the earlier value even after a skip.
    const bool openGLBefore = ZYOSingleton::getInstance()->config.openGLEnabled;
    juce::Component window;
    int presses = 0;
};
} // namespace

TEST_F (PanelWindowFixture, aRightPressOnTheTitleOpensExactlyOneMenuWithTheModuleRows)
{
    for (const auto& entry : panelEntries())
    {
        SCOPED_TRACE (entry.name);
        auto panel = entry.make (rig);
        show (*panel, entry.width, entry.height);

        press (titleCentre (*panel), rightButton());
        const auto menus = openMenus();
        ASSERT_EQ (menus.size(), 1u);
        // The panel's own rows come on top of the three module rows, dividers included: Dual Slope
        // has four of its own, so its menu must count 3 + 4 = 7.
        EXPECT_EQ (menus.front()->getNumItems(), (int) (3 + entry.ownMenuRows.size()));
        closeMenus();

        // A left press on the title opens nothing.
        press (titleCentre (*panel), leftButton());
        EXPECT_TRUE (openMenus().empty());

        // Detaches the panel before its unique_ptr deletes it at the end of the round, and drops
        // the peer so that the next panel starts with a new one.
        window.removeChildComponent (panel.get());
        window.removeFromDesktop();
    }
}

TEST_F (PanelWindowFixture, aRightPressRightAfterAChoiceOpensTheMenuAgain)
{
    for (const auto& entry : panelEntries())
    {
        SCOPED_TRACE (entry.name);
        auto panel = entry.make (rig);
        show (*panel, entry.width, entry.height);

        // The second round shows that choosing a row leaves nothing behind that would block the
        // next right press.
        for (int round = 0; round < 2; ++round)
        {
            press (titleCentre (*panel), rightButton());
            const auto menus = openMenus();
            ASSERT_EQ (menus.size(), 1u) << "round " << round;
            // Row numbers count from 0, while the id of this row is 1.
            chooseRow (*menus.front(), 0);   // "Randomize ..."
            EXPECT_TRUE (openMenus().empty());
        }

        window.removeChildComponent (panel.get());
        window.removeFromDesktop();
    }
}

TEST_F (PanelWindowFixture, backgroundPressesFollowEachPanelsTitleRule)
{
    struct Case
    {
        // Position in panelEntries, so reordering that table would silently point these cases at
        // other panels.
        size_t entry;
        juce::Point<int> at;
        bool opens;
    };
    // The amplifier takes a title-sized area at its top left corner; the Polyvoks panel only its
    // title; nobody the background below the title.
    for (auto c : { Case { 0, { 3, 3 }, true }, Case { 0, { 3, 300 }, false }, Case { 2, { 3, 3 }, false },
                    Case { 2, { 150, 400 }, false }, Case { 3, { 3, 3 }, true } })
    {
        const auto& entry = panelEntries()[c.entry];
        SCOPED_TRACE (entry.name);
        auto panel = entry.make (rig);
        show (*panel, entry.width, entry.height);
        // Makes sure the press will land on the panel's own background; on a child, the case would
        // be testing something else.
        ASSERT_EQ (panel->getComponentAt (c.at), panel.get());

        press (c.at, rightButton());
        EXPECT_EQ (openMenus().size(), c.opens ? 1u : 0u);
        closeMenus();

        window.removeChildComponent (panel.get());
        window.removeFromDesktop();
    }
}

TEST_F (PanelWindowFixture, aChoiceArrivingAfterThePanelIsGoneDoesNothing)
{
    auto panel = std::make_unique<LFOGUI> (rig.state(), rig.shared(), LFOType::lfo1);
    show (*panel, 170, 420);

    press (titleCentre (*panel), rightButton());
    auto menus = openMenus();
    ASSERT_EQ (menus.size(), 1u);

    // The editor is rebuilt while the menu is open.
    window.removeChildComponent (panel.get());
    panel.reset();

    // The menu window outlives the panel, so its row can still be chosen. The choice must close
    // the menu and must not lock anything.
    chooseRow (*menus.front(), 1);  // "Lock Module"

    EXPECT_TRUE (openMenus().empty());
    EXPECT_FALSE (isLocked (rig, "LFO1_RATE"));
}

TEST_F (PanelWindowFixture, theMenuActsOnTheLivePanel)
{
    auto panel = std::make_unique<LFOGUI> (rig.state(), rig.shared(), LFOType::lfo1);
    show (*panel, 170, 420);

    press (titleCentre (*panel), rightButton());
    auto menus = openMenus();
    ASSERT_EQ (menus.size(), 1u);
    chooseRow (*menus.front(), 1);  // "Lock Module"

    EXPECT_TRUE (isLocked (rig, "LFO1_RATE"));
    // This parameter is not in the control list that panelEntries gives for LFO 1, so locking the
    // module has to reach beyond that list.
    EXPECT_TRUE (isLocked (rig, "LFO1_SYNC_MODE"));
}

TEST_F (PanelWindowFixture, noiseFieldPressesOnAChildSelectTheProbeOnce)
{
    PIM2GUI panel (rig.state(), rig.shared());
    show (panel, 740, 420);

    // The gain knob of probe gamma: the press lands on the knob, the panel hears it as a listener.
    auto& knob = panel.getGainKnob (2);
    // The knob may be nested, so its centre is converted to panel coordinates, which are also
    // window coordinates here.
    const auto onKnob = panel.getLocalPoint (&knob, knob.getLocalBounds().getCentre());
    // The press must hit the knob or one of its children; landing on the panel itself would not
    // test the listener route.
    ASSERT_NE (panel.getComponentAt (onKnob), &panel);
    press (onKnob, rightButton());
    pumpMessages (60);
    EXPECT_EQ (panel.getActivePad().getSelectedProbe(), 2);
    closeMenus();  // the knob's own menu

    // After the knob's menu has been closed, the panel's title must still open exactly one menu.
    press (titleCentre (panel), rightButton());
    EXPECT_EQ (openMenus().size(), 1u);
}

TEST_F (PanelWindowFixture, noiseFieldNoGoAreaIsTheMapWhileItOrItsStillImageShows)
{
    PIM2GUI panel (rig.state(), rig.shared());
    EXPECT_TRUE (panel.getNoGoAreas().empty());  // not on screen

    show (panel, 740, 420);
    // Taken after show, because the map's bounds are known only once the panel has been laid out.
    const std::vector<juce::Rectangle<float>> map { panel.getTexturePad()->getBounds().toFloat() };
    EXPECT_EQ (panel.getNoGoAreas(), map);

    // The still image takes the map's place on screen, and the area must stay the same rather than
    // vanish with the live view.
    panel.showStaticImage (true);
    EXPECT_EQ (panel.getNoGoAreas(), map);

    // The tick refreshes the texture only while the panel shows.
    const auto textureFor = [&] (int seed)
    {
        rig.shared()->noiseFieldViews[0].seed = seed;
        panel.onTick();
        return panel.getActivePad().getTextureCopy();
    };
    const auto first = textureFor (1234);
    const auto second = textureFor (99);
    EXPECT_FALSE (samePixels (first, second));

    // The seed changes once more, from 99 to 4321, but with the window hidden the tick must leave
    // the texture of seed 99 in place.
    window.setVisible (false);
    EXPECT_TRUE (samePixels (textureFor (4321), second));
}
