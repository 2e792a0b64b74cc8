/*
 * Runs the sync drawer inside a small editor and checks its size, placement, closing, undo names,
 * locking and binding to parameters. DrawerRig builds the scene: a panel with the button and the
 * hidden drawer, and an overlay in front. showDrawerAt moves the drawer into the overlay's parent,
 * and hideDrawer gives it back to the panel. Mouse handlers are called directly with prepared
 * events, so no desktop window is opened. Values go in through the parameters and are read back
 * from the controls, or the other way round.
 */
#include <gtest/gtest.h>

#include "controls/ConnectionOverlayLayer.h"
#include "controls/GenericSyncDrawer.h"
#include "controls/ProcessorRig.h"
#include "controls/Snapshot.h"
#include "controls/SyncButton.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;
using namespace zyo::test;
using zyo::GenericSyncDrawer;
using zyo::SyncDrawerConfig;

namespace
{
struct Overlay : juce::Component, zyo::ConnectionOverlayLayer
{
    // The overlay lies in front of the whole editor, so it lets clicks pass, for itself and its
    // children.
    Overlay() { setInterceptsMouseClicks (false, false); }
};

// An editor with the overlay over a panel that holds the drawer and its "SYNC" button.
struct DrawerRig
{
    explicit DrawerRig (SyncDrawerConfig config = SyncDrawerConfig::forPrefix ("LFO1_"))
        : drawer (config, rig.state(), &rig.undo(), &lookAndFeel)
    {
        editor.setBounds (0, 0, 800, 600);
        editor.addAndMakeVisible (panel);
        editor.addAndMakeVisible (overlay);
        // Panel, overlay and editor share one origin and size, so the button's position in the
        // panel is also its position in the editor, where the opened drawer is placed.
        panel.setBounds (0, 0, 800, 600);
        overlay.setBounds (0, 0, 800, 600);
        panel.addAndMakeVisible (button);
        panel.addChildComponent (drawer);
        button.setBounds (100, 200, 60, 20);
    }

    void set (const juce::String& id, float value)
    {
        auto* p = rig.state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Sets the parameter as a control does: the user's edit, recorded in the undo history.
    void edit (const juce::String& id, float value)
    {
        auto* p = rig.state().getParameter (id);
        ParameterChangeHub::setAsUserEdit (*p, p->convertTo0to1 (value));
    }

    // The drawer is declared last because its constructor takes the state, undo manager and
    // look-and-feel; members are destroyed in reverse, so it also goes before them.
    ProcessorRig rig;
    zyo::SyncTempoDrawerLookAndFeel lookAndFeel;
    juce::Component editor, panel;
    Overlay overlay;
    zyo::SyncButton button;
    GenericSyncDrawer drawer;
};

SyncDrawerConfig withControls (bool tempo, bool keyboard, bool division, bool mode)
{
    auto config = SyncDrawerConfig::forPrefix ("LFO2_");
    config.hasTempoSync = tempo;
    config.hasKeyboard = keyboard;
    config.hasBeatDivision = division;
    config.hasSyncMode = mode;
    return config;
}
} // namespace

TEST (SyncDrawer, ContentHeightsFollowTheControlsAndTheSyncState)
{
    DrawerRig d;
    // A toggle row is 25 high and a box row 19, with 8 between rows and 12 above and below: two
    // toggles give 12 + 25 + 8 + 25 + 12 = 82, and two boxes more give 136. Passing true gives the
    // height as if tempo sync were on.
    EXPECT_EQ (d.drawer.getContentHeight(), 82);
    EXPECT_EQ (d.drawer.getContentHeight (true), 136);

    d.set ("LFO1_TEMPO_SYNC", 1.0f);
    EXPECT_EQ (d.drawer.getContentHeight(), 136);

    ProcessorRig rig;
    // Without a tempo toggle the boxes count although sync is off: 12 + 19 + 8 + 19 + 12 = 70.
    GenericSyncDrawer boxesOnly (withControls (false, false, true, true), rig.state(), nullptr, nullptr);
    EXPECT_EQ (boxesOnly.getContentHeight(), 70);
    GenericSyncDrawer oneToggle (withControls (false, true, false, false), rig.state(), nullptr, nullptr);
    EXPECT_EQ (oneToggle.getContentHeight(), 49);
    EXPECT_EQ (oneToggle.getBeatDivisionBox(), nullptr);
}

TEST (SyncDrawer, OpensAboveItsAnchorInsideTheOverlaysParent)
{
    DrawerRig d;
    d.drawer.showDrawerAt (&d.button);
    EXPECT_TRUE (d.drawer.isVisible());
    EXPECT_EQ (d.drawer.getParentComponent(), &d.editor);
    // Centred on the button, as 44 + 172 / 2 = 100 + 60 / 2 = 130, with its bottom at 198, 2 above
    // the button. The height is 136 + 12 although sync is off, which keeps room for the boxes.
    EXPECT_EQ (d.drawer.getBounds(), juce::Rectangle<int> (44, 50, 172, 148));

    d.drawer.hideDrawer();
    EXPECT_FALSE (d.drawer.isVisible());
    EXPECT_EQ (d.drawer.getParentComponent(), &d.panel);
}

TEST (SyncDrawer, WithoutAnOverlayTheDrawerStaysClosed)
{
    ProcessorRig rig;
    juce::Component panel, anchor;
    panel.setBounds (0, 0, 400, 400);
    panel.addAndMakeVisible (anchor);
    GenericSyncDrawer drawer (SyncDrawerConfig::forPrefix ("LFO1_"), rig.state(), nullptr, nullptr);
    panel.addChildComponent (drawer);
    // With no overlay there is no parent to move into, so the call must leave both the visibility
    // and the parent as they were.
    drawer.showDrawerAt (&anchor);
    EXPECT_FALSE (drawer.isVisible());
    EXPECT_EQ (drawer.getParentComponent(), &panel);
}

TEST (SyncDrawer, TempoSyncShowsAndHidesTheBoxesAndTellsThePanel)
{
    DrawerRig d;
    int calls = 0;
    d.drawer.onSyncStateChanged = [&calls] { ++calls; };
    d.drawer.showDrawerAt (&d.button);
    const auto bounds = d.drawer.getBounds();

    auto& tempo = d.drawer.getTempoSyncToggle()->getShapeButton();
    tempo.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (d.drawer.getBeatDivisionBox()->isVisible());
    EXPECT_TRUE (d.drawer.getSyncModeBox()->isVisible());
    EXPECT_EQ (d.drawer.getContentHeight(), 136);

    tempo.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (d.drawer.getBeatDivisionBox()->isVisible());
    EXPECT_FALSE (d.drawer.getSyncModeBox()->isVisible());
    EXPECT_EQ (d.drawer.getContentHeight(), 82);
    // The opened drawer already has the full height, so only its content changes and the bounds
    // stay.
    EXPECT_EQ (d.drawer.getBounds(), bounds);
    EXPECT_EQ (calls, 2);

    d.drawer.getKeyboardToggle()->getShapeButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (calls, 3);
    EXPECT_TRUE (d.drawer.isAnySyncActive());
}

TEST (SyncDrawer, RowsAreLaidOutFromTheBottomOfTheBox)
{
    DrawerRig d;
    d.set ("LFO1_TEMPO_SYNC", 1.0f);
    d.drawer.showDrawerAt (&d.button);

    // Box from y = 6 to 142 inside the 148-high drawer; rows start 12 below its top.
    EXPECT_EQ (d.drawer.getKeyboardToggle()->getBounds(), juce::Rectangle<int> (18, 18, 136, 25));
    // Each row starts 8 below the end of the last: 18 + 25 + 8 = 51, 51 + 25 + 8 = 84, 84 + 19 + 8
    // = 111.
    EXPECT_EQ (d.drawer.getTempoSyncToggle()->getBounds(), juce::Rectangle<int> (18, 51, 136, 25));
    EXPECT_EQ (d.drawer.getBeatDivisionBox()->getBounds(), juce::Rectangle<int> (18, 84, 136, 19));
    EXPECT_EQ (d.drawer.getSyncModeBox()->getBounds(), juce::Rectangle<int> (18, 111, 136, 19));
}

TEST (SyncDrawer, TheOpeningReleaseIsIgnoredTheNextOneOutsideCloses)
{
    DrawerRig d;
    d.drawer.showDrawerAt (&d.button);

    // The click that opens the drawer ends with a release on the button, outside the drawer; if
    // that one counted, the drawer would close at once.
    d.drawer.mouseUp (mouseAt (d.button, { 5.0f, 5.0f }));
    EXPECT_TRUE (d.drawer.isVisible());

    // Presses and releases inside the drawer keep it open.
    auto& caption = d.drawer.getTempoSyncToggle()->getCaption();
    d.drawer.mouseUp (mouseAt (caption, { 1.0f, 1.0f }));
    d.drawer.mouseUp (mouseAt (d.drawer, { 20.0f, 20.0f }));
    EXPECT_TRUE (d.drawer.isVisible());

    d.drawer.mouseUp (mouseAt (d.panel, { 600.0f, 500.0f }));
    EXPECT_FALSE (d.drawer.isVisible());
}

TEST (SyncDrawer, PressesNameTheUndoStep)
{
    DrawerRig d;
    d.drawer.showDrawerAt (&d.button);

    const std::vector<std::pair<juce::Component*, juce::String>> presses {
        { &d.drawer.getTempoSyncToggle()->getShapeButton(), "Toggle Tempo Sync" },
        { &d.drawer.getTempoSyncToggle()->getCaption(), "Toggle Tempo Sync" },
        { &d.drawer.getKeyboardToggle()->getShapeButton(), "Toggle Keyboard Trigger" },
        { d.drawer.getBeatDivisionBox(), "Change Beat Division" },
        { d.drawer.getSyncModeBox(), "Change Sync Mode" },
    };
    for (const auto& [component, name] : presses)
    {
        // A transaction under another name is opened first, so the description can match only if
        // mouseDown starts its own.
        d.rig.undo().beginNewTransaction ("Before");
        d.drawer.mouseDown (mouseAt (*component, { 1.0f, 1.0f }));
        // Flipping the value makes a real change on each pass; an unchanged value would leave
        // nothing to undo and no step to name.
        d.edit ("LFO1_KEYBOARD_ENABLED", d.rig.state().getParameter ("LFO1_KEYBOARD_ENABLED")->getValue() < 0.5f ? 1.0f : 0.0f);
        flushParameterState();
        EXPECT_EQ (d.rig.undo().getUndoDescription(), name);
    }

    // The toggle's change through its own click lands in the named step.
    d.drawer.mouseDown (mouseAt (d.drawer.getTempoSyncToggle()->getShapeButton(), { 1.0f, 1.0f }));
    d.drawer.getTempoSyncToggle()->getShapeButton().setToggleState (true, juce::sendNotificationSync);
    flushParameterState();
    EXPECT_EQ (d.rig.undo().getUndoDescription(), "Toggle Tempo Sync");
    d.rig.undo().undo();
    EXPECT_LT (d.rig.state().getParameter ("LFO1_TEMPO_SYNC")->getValue(), 0.5f);
}

TEST (SyncDrawer, SyncModeBoxOffersTwoModesBoundOneToOne)
{
    DrawerRig d;
    auto* box = d.drawer.getSyncModeBox();
    ASSERT_EQ (box->getNumItems(), 2);
    EXPECT_EQ (box->getItemText (0), "Beat Trigger");
    EXPECT_EQ (box->getItemText (1), "Lock");

    // Combo box ids start at 1 because JUCE keeps 0 for no selection, so id 2 stands for choice
    // index 1 and id 1 for index 0.
    box->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (static_cast<LockableAudioParameterChoice*> (d.rig.state().getParameter ("LFO1_SYNC_MODE"))->getIndex(), 1);
    d.set ("LFO1_SYNC_MODE", 0.0f);
    EXPECT_EQ (box->getSelectedId(), 1);
}

TEST (SyncDrawer, AStateWithOtherValuesShowsThemWhenTheDrawerIsBuilt)
{
    ProcessorRig rig;
    auto set = [&rig] (const juce::String& id, float v)
    {
        auto* p = rig.state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    set ("LFO2_BEAT_DIVISION", 13.0f);
    set ("LFO2_SYNC_MODE", 1.0f);

    // Built after the values are set, so the controls must fetch the current state and can't wait
    // for a change.
    GenericSyncDrawer drawer (SyncDrawerConfig::forPrefix ("LFO2_"), rig.state(), nullptr, nullptr);
    EXPECT_EQ (drawer.getBeatDivisionBox()->getDivisionIndex(), 13);
    EXPECT_EQ (drawer.getSyncModeBox()->getText(), "Lock");
}

TEST (SyncDrawer, LockingAndRandomisingReachEveryControl)
{
    DrawerRig d;
    d.drawer.setControlsLocked (true);
    EXPECT_TRUE (d.drawer.getTempoSyncToggle()->isLocked());
    EXPECT_TRUE (d.drawer.getKeyboardToggle()->isLocked());
    EXPECT_TRUE (d.drawer.getBeatDivisionBox()->isLocked());
    EXPECT_TRUE (d.drawer.getSyncModeBox()->isLocked());

    const auto division = d.drawer.getBeatDivisionBox()->getDivisionIndex();
    for (int i = 0; i < 10; ++i)
        d.drawer.randomizeControls();
    pumpMessages (20);
    EXPECT_EQ (d.drawer.getBeatDivisionBox()->getDivisionIndex(), division);
    EXPECT_FALSE (d.drawer.isAnySyncActive());

    d.drawer.setControlsLocked (false);
    bool sawSync = false;
    // A random pass may leave both toggles off, so several are tried until one turns sync on.
    for (int i = 0; i < 40 && ! sawSync; ++i)
    {
        d.drawer.randomizeControls();
        sawSync = d.drawer.isAnySyncActive();
    }
    EXPECT_TRUE (sawSync);
}

TEST (SyncDrawer, SyncButtonColoursAndScreenshot)
{
    zyo::ThemeManager::getInstance().loadThemes();
    DrawerRig d;
    d.button.setLookAndFeel (&d.lookAndFeel);
    const auto background = d.lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId);
    EXPECT_EQ (d.button.coloursFor (false, false).second, background.brighter (0.7f));
    d.button.setSyncActive (true);
    EXPECT_EQ (d.button.coloursFor (false, false).second, d.lookAndFeel.findColour (juce::TextButton::buttonOnColourId));
    EXPECT_EQ (d.button.coloursFor (true, false).first, background.darker (0.15f).brighter (0.1f));
    EXPECT_EQ (d.button.coloursFor (false, true).first, background.darker (0.15f).darker (0.2f));

    d.set ("LFO1_TEMPO_SYNC", 1.0f);
    d.drawer.showDrawerAt (&d.button);
    // Drawer and button both fit in the clip. Its pixel (100, 90) is (130, 130) in the editor and
    // (86, 80) in the drawer, in the gap between the tempo toggle and the division box, so it
    // shows the box itself.
    const auto shot = paintToImage (d.editor).getClippedImage ({ 30, 40, 200, 190 });
    saveScreenshot (shot, "sync-drawer");

    // The box is painted (not transparent) and the area above it is not.
    EXPECT_NE (shot.getPixelAt (100, 90), juce::Colour (0xff202020));
    d.button.setLookAndFeel (nullptr);
}
