/*
 * Checks the row of modulation source buttons with its selection, menus, history traces and
 * collapse button. RowRig joins a real processor, a fake editor and a row; clicks and menu results
 * pass through the buttons to the UI manager or the modulation system, and the tests read the
 * outcome there, in the undo history or in the buttons' colours. Change messages, triggered clicks
 * and source clears arrive later, through the message loop or queues, so tests that depend on them
 * pump messages first.
 */
#include <gtest/gtest.h>

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "controls/ModulationSelectorRow.h"
#include "controls/ProcessorRig.h"
#include "controls/Snapshot.h"
#include "themes/ThemeManager.h"

using namespace zyo;
using namespace zyo::test;
using zyo::ModulationSelectorButton;
using zyo::ModulationSelectorRow;

namespace
{
// Takes the editor's place: it stores the state it is given, counts the refresh calls and offers a
// real component as the window to resize.
struct FakeEditor : zyo::CollapseButton::Host
{
    bool isModulationControlsExpanded() const override { return expanded; }
    void setModulationControlsExpanded (bool e) override { expanded = e; }
    juce::Component* getEditorWindow() override { return &window; }
    void setModulationSourceRowVisible (bool visible) override { sourceRowVisible = visible; }
    void relayoutContent() override { ++layouts; }
    void refreshConnectionOverlay() override { ++overlayRefreshes; }

    bool expanded = false;
    bool sourceRowVisible = false;
    int layouts = 0, overlayRefreshes = 0;
    juce::Component window;
};

struct RowRig
{
    // The row is given the shared data and the editor, so both are declared before it and outlive
    // it.
    RowRig() : row (rig.shared(), &editor) { row.setSize (1670, 80); }

    ModulationSelectorButton& button (const juce::String& id)
    {
        for (auto& b : row.getButtons())
            if (b->getSourceId() == id)
                return *b;
        throw std::runtime_error ("no button");
    }

    // Toggles first and then calls the handler directly, so the result is there at once, without
    // the message loop that triggerClick() needs.
    void click (const juce::String& id)
    {
        auto& b = button (id);
        b.setToggleState (! b.getToggleState(), juce::dontSendNotification);
        b.onClick();
    }

    ProcessorRig rig;
    FakeEditor editor;
    ModulationSelectorRow row;
};

struct MessageCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};

struct Hovers : ModulationSelectorButton::HoverListener
{
    void hoverStarted (ModulationSelectorButton* b) override { log.add ("start " + b->getSourceId()); }
    void hoverEnded (ModulationSelectorButton* b) override { log.add ("end " + b->getSourceId()); }
    juce::StringArray log;
};
} // namespace

TEST (SelectorRow, NineteenButtonsLaidOutWithTheCollapseButtonLast)
{
    RowRig r;
    ASSERT_EQ (r.row.getButtons().size(), 19u);
    EXPECT_EQ (r.row.getSourceIds(), r.rig.uiManager().sourceIds);
    // Columns are 83 pixels apart, 78 of button and 5 of gap. The last button starts at 5 + 83 *
    // 18 = 1499, and the collapse button follows at 5 + 83 * 19 = 1582.
    for (size_t i = 0; i < 19; ++i)
        EXPECT_EQ (r.row.getButtons()[i]->getBounds(), juce::Rectangle<int> (5 + 83 * (int) i, 5, 78, 70)) << i;
    EXPECT_EQ (r.row.getCollapseButton().getBounds(), juce::Rectangle<int> (1582, 5, 83, 70));
    EXPECT_EQ (r.row.getButtons()[0]->getButtonText(),
               zyo::getSourceDisplayName (&r.rig.system(), r.row.getSourceIds().front()));
}

TEST (SelectorRow, WithoutAManagerOnlyTheCollapseButtonShows)
{
    ModulationSelectorRow row (nullptr, nullptr);
    row.setSize (400, 80);
    EXPECT_TRUE (row.getButtons().empty());
    // With no source buttons, the collapse button fills the row inside its 5-pixel margins: 400 -
    // 10 = 390. Clicking it with no editor must do nothing harmful.
    EXPECT_EQ (row.getCollapseButton().getBounds(), juce::Rectangle<int> (5, 5, 390, 70));
    row.getCollapseButton().triggerClick();
    pumpMessages (10);
}

TEST (SelectorRow, SelectionDimsTheOthersAndASecondClickClearsIt)
{
    RowRig r;
    r.click (lfo1);
    EXPECT_EQ (r.rig.uiManager().selectedSourceId, lfo1);
    EXPECT_TRUE (r.button (lfo1).getToggleState());
    EXPECT_EQ (r.button (lfo1).getDisplayColour().getAlpha(), 0xff);
    EXPECT_TRUE (r.button (lfo2).isDimmed());
    // Alpha 0x66 is 102 of 255, or 40 %, for a source passed over while another is selected.
    EXPECT_EQ (r.button (lfo2).getDisplayColour().getAlpha(), 0x66);
    EXPECT_FALSE (r.button (lfo2).getToggleState());

    r.click (lfo2);
    EXPECT_EQ (r.rig.uiManager().selectedSourceId, lfo2);
    EXPECT_TRUE (r.button (lfo1).isDimmed());

    // A second click on the selected source leaves no selection, which must also bring the dimmed
    // buttons back to full alpha.
    r.click (lfo2);
    EXPECT_TRUE (r.rig.uiManager().selectedSourceId.isEmpty());
    for (auto& b : r.row.getButtons())
    {
        EXPECT_FALSE (b->getToggleState());
        EXPECT_FALSE (b->isDimmed());
        EXPECT_EQ (b->getDisplayColour().getAlpha(), 0xff);
    }
}

TEST (SelectorRow, MutedButtonStaysFaintWhetherDimmedOrNot)
{
    RowRig r;
    // The mute is set on the system, past the button, so updateButtonStates() has to bring the
    // colour up to date. Its alpha 0x4c replaces the dimmed 0x66 and is not multiplied with it.
    r.rig.system().setSourceMuted (lfo2, true);
    r.row.updateButtonStates();
    EXPECT_EQ (r.button (lfo2).getDisplayColour().getAlpha(), 0x4c);
    r.click (lfo1);
    EXPECT_EQ (r.button (lfo2).getDisplayColour().getAlpha(), 0x4c);
}

TEST (SelectorRow, SelectingAnUnknownSourceChangesNothingAndSendsNothing)
{
    RowRig r;
    // Lets messages from the set-up arrive before the counter listens, so that a count of 0 speaks
    // for the call under test.
    pumpMessages (50);
    MessageCounter counter;
    r.rig.uiManager().addChangeListener (&counter);

    r.rig.uiManager().setSelectedSource ("NOPE@0#0");
    pumpMessages (50);
    EXPECT_EQ (counter.messages, 0);
    EXPECT_TRUE (r.rig.uiManager().selectedSourceId.isEmpty());

    r.rig.uiManager().setSelectedSource (lfo1);
    // An empty ID is a valid request to select nothing, unlike an unknown one. Change messages are
    // asynchronous and may be merged, so two changes promise at least one message, not two.
    r.rig.uiManager().setSelectedSource ({});
    pumpMessages (50);
    EXPECT_GE (counter.messages, 1);
    EXPECT_TRUE (r.rig.uiManager().selectedSourceId.isEmpty());
    r.rig.uiManager().removeChangeListener (&counter);
}

TEST (SelectorRow, MenuCountsConnectionsAndListsThemWhenThereAreSeveral)
{
    RowRig r;
    auto& b = r.button (lfo1);
    const auto name = zyo::getSourceDisplayName (&r.rig.system(), lfo1);

    // Item 1 clears and item 3 mutes. A menu shows the state at the time it was built, so the test
    // builds a new one after each change.
    auto menu = b.buildPopupMenu();
    EXPECT_EQ (menu.findItem (1)->text, "Clear All Connections from " + name);
    EXPECT_FALSE (menu.findItem (1)->enabled);
    EXPECT_EQ (menu.findItem (3)->text, "Mute " + name);

    r.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    menu = b.buildPopupMenu();
    EXPECT_EQ (menu.findItem (1)->text, "Clear All Connections from " + name + " (1)");
    EXPECT_TRUE (menu.findItem (1)->enabled);
    EXPECT_EQ (menu.findSubMenu ("Clear Connection To..."), nullptr);

    // The submenu needs a second connection to appear, and its entries give the amount with a sign
    // and three decimals.
    r.rig.system().setConnectionAmount ("LADDER_DRIVE", lfo1, -0.25f);
    menu = b.buildPopupMenu();
    const auto* sub = menu.findSubMenu ("Clear Connection To...");
    ASSERT_NE (sub, nullptr);
    ASSERT_EQ (sub->children.size(), 2u);
    juce::StringArray texts;
    for (const auto& item : sub->children)
        texts.add (item.text);
    EXPECT_TRUE (texts.contains (ModulationSystem::getTargetDisplayName ("LADDER_RES") + " (+0.500)"));
    EXPECT_TRUE (texts.contains (ModulationSystem::getTargetDisplayName ("LADDER_DRIVE") + " (-0.250)"));
}

TEST (SelectorRow, ClearingFromTheMenuIsUndoable)
{
    RowRig r;
    auto& b = r.button (lfo1);
    r.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    r.rig.system().setConnectionAmount ("LADDER_DRIVE", lfo1, -0.25f);

    b.buildPopupMenu();
    b.handleMenuResult (1);
    pumpMessages (20);   // the matrices apply source clears through their queues
    EXPECT_EQ (r.rig.amount ("LADDER_RES", lfo1), 0.0f);
    EXPECT_EQ (r.rig.amount ("LADDER_DRIVE", lfo1), 0.0f);
    EXPECT_EQ (r.rig.undo().getUndoDescription(), "Clear All from " + lfo1);

    // Both clears belong to one undo step, so a single undo must restore both amounts.
    r.rig.undo().undo();
    EXPECT_FLOAT_EQ (r.rig.amount ("LADDER_RES", lfo1), 0.5f);
    EXPECT_FLOAT_EQ (r.rig.amount ("LADDER_DRIVE", lfo1), -0.25f);

    const auto menu = b.buildPopupMenu();
    const auto* sub = menu.findSubMenu ("Clear Connection To...");
    ASSERT_NE (sub, nullptr);
    // The id is taken from the menu just built. Whichever entry comes first, one of the two
    // connections must be left.
    b.handleMenuResult (sub->children[0].id);
    EXPECT_EQ (r.rig.undo().getUndoDescription(), "Clear Modulation: " + lfo1);
    EXPECT_EQ ((int) r.rig.system().getSourceConnections (lfo1).size(), 1);
}

TEST (SelectorRow, ClearAllWithOnlyTinyAmountsRecordsNothing)
{
    RowRig r;
    // 0.00005 is too small to be worth clearing, and a clear that changes nothing must not leave
    // an empty undo step.
    r.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.00005f);
    auto& b = r.button (lfo1);
    b.buildPopupMenu();
    b.handleMenuResult (1);
    EXPECT_FALSE (r.rig.undo().canUndo());
}

TEST (SelectorRow, MuteSetsEveryVoicesBitAndTheMenuOffersUnmute)
{
    RowRig r;
    auto& b = r.button (lfo2);
    const auto name = zyo::getSourceDisplayName (&r.rig.system(), lfo2);
    b.buildPopupMenu();
    b.handleMenuResult (3);

    EXPECT_TRUE (b.isMuted());
    for (int v = 0; v < r.rig.system().getNumVoiceContexts(); ++v)
    {
        // Each voice has its own matrix and its own ID for the source, so the slot is looked up
        // voice by voice.
        auto* matrix = r.rig.system().getVoiceContext (v)->getMatrix();
        EXPECT_TRUE (matrix->isSourceMuted (matrix->getSlotIndex (ModulationSystem::makeVoiceSourceId ("MLFO2", v, 0)))) << v;
    }
    EXPECT_EQ (b.buildPopupMenu().findItem (3)->text, "Unmute " + name);
    r.row.updateButtonStates();
    EXPECT_EQ (b.getDisplayColour().getAlpha(), 0x4c);

    b.handleMenuResult (3);
    EXPECT_FALSE (b.isMuted());
    auto* matrix = r.rig.system().getVoiceContext (5)->getMatrix();
    EXPECT_FALSE (matrix->isSourceMuted (matrix->getSlotIndex (ModulationSystem::makeVoiceSourceId ("MLFO2", 5, 0))));
}

TEST (SelectorRow, ScopeNeedsTwentyPixelsAndAtLeastTwoSamples)
{
    RowRig r;
    auto& b = r.button (lfo1);
    // A height of 45 leaves too little room for the trace, while 46 leaves exactly the 20 pixels
    // it needs.
    b.setSize (78, 45);
    EXPECT_FALSE (b.getScopeArea().has_value());
    b.setSize (78, 46);
    ASSERT_TRUE (b.getScopeArea().has_value());
    EXPECT_EQ (b.getScopeArea()->getHeight(), 20.0f);

    const auto area = *b.getScopeArea();
    auto* ring = r.rig.processor.sharedData.getModulationHistory (SharedDataObject::mlfo1Row, 0);
    // 5 and -5 lie beyond what the trace can show, so they are held at its top and bottom edges.
    // The newest sample is the last point, at the right edge.
    ring->push (5.0f);
    auto points = b.getScopePoints (area);
    ASSERT_EQ ((int) points.size(), ring->size());
    EXPECT_EQ (points.back().y, area.getY());
    EXPECT_EQ (points.back().x, area.getRight());
    ring->push (-5.0f);
    points = b.getScopePoints (area);
    EXPECT_EQ (points.back().y, area.getBottom());

    // One sample makes no line, so there are no points, and painting has to cope with that.
    ring->resize (1);
    EXPECT_TRUE (b.getScopePoints (area).empty());
    juce::Image image (juce::Image::ARGB, 78, 46, true);
    juce::Graphics g (image);
    b.paintButton (g, false, false);
}

TEST (SelectorRow, HoverListenersHearEnterAndExit)
{
    RowRig r;
    Hovers hovers;
    auto& b = r.button (dualSlope);
    b.addHoverListener (&hovers);
    // Added twice on purpose: the log must still hold one start and one end.
    b.addHoverListener (&hovers);
    b.mouseEnter (mouseAt (b, { 2.0f, 2.0f }, {}));
    b.mouseExit (mouseAt (b, { 2.0f, 2.0f }, {}));
    EXPECT_EQ (hovers.log, (juce::StringArray { "start " + dualSlope, "end " + dualSlope }));
    // The listener is destroyed before the button, so it has to be taken off first.
    b.removeHoverListener (&hovers);
}

TEST (CollapseButton, TogglesTheEditorBetweenItsTwoHeights)
{
    FakeEditor editor;
    editor.window.setBounds (10, 20, 1670, 537);
    zyo::CollapseButton button (&editor);
    EXPECT_EQ (button.getTooltip(), "Expand/Collapse Modulation Controls");

    // The click is delivered by the message loop, so the test pumps before it looks. The window
    // grows from 537 to 960 and keeps its position and width.
    button.triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (editor.expanded);
    EXPECT_EQ (editor.window.getBounds(), juce::Rectangle<int> (10, 20, 1670, 960));
    EXPECT_TRUE (editor.sourceRowVisible);
    EXPECT_EQ (editor.layouts, 1);
    EXPECT_EQ (editor.overlayRefreshes, 1);

    button.triggerClick();
    pumpMessages (20);
    EXPECT_FALSE (editor.expanded);
    EXPECT_EQ (editor.window.getHeight(), 537);
    EXPECT_FALSE (editor.sourceRowVisible);
}

TEST (SelectorRow, Screenshot)
{
    zyo::ThemeManager::getInstance().loadThemes();
    RowRig r;
    r.click (lfo1);
    r.rig.system().setSourceMuted (dualSlope, true);
    r.row.updateButtonStates();
    auto* ring = r.rig.processor.sharedData.getModulationHistory (SharedDataObject::mlfo1Row, 0);
    for (int i = 0; i < ring->size(); ++i)
        ring->push (std::sin ((float) i * 0.1f));

    // The first button starts at x = 5, so the pixel at (2, 40) shows bare background.
    const auto image = paintToImage (r.row);
    // The row's background is the theme's selector colour.
    EXPECT_EQ (image.getPixelAt (2, 40), zyo::ThemeManager::getInstance().getCurrentTheme().selectorRowBackground);
    saveScreenshot (image.getClippedImage ({ 0, 0, 900, 80 }), "selector-row");
}

TEST (SelectorRow, TickRepaintsOnlyTheScopeAndOnlyWhenItsRingChanged)
{
    RowRig r;
    auto& b = r.button (lfo1);
    auto* ring = r.rig.processor.sharedData.getModulationHistory (SharedDataObject::mlfo1Row, 0);
    // Fills the whole ring with one value, so that pushing it again leaves every point where it
    // was.
    for (int i = 0; i < ring->size(); ++i)
        ring->push (0.25f);

    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    {
        // Painting fixes the trace that later checks compare with, so it has to come before them.
        juce::Graphics g (image);
        b.paintButton (g, false, false);
    }
    // A held value moves the write position but draws the same trace.
    ring->push (0.25f);
    EXPECT_FALSE (b.getScopeRepaintArea().has_value());

    ring->push (-0.5f);
    // The new sample changes the trace, so the scope's rectangle and a 2-pixel border are due for
    // repainting, not the whole button.
    const auto area = b.getScopeRepaintArea();
    ASSERT_TRUE (area.has_value());
    EXPECT_EQ (*area, b.getScopeArea()->getSmallestIntegerContainer().expanded (2));
    EXPECT_LT (area->getHeight(), b.getHeight());
    EXPECT_GE (area->getY(), (int) ((float) b.getHeight() * 0.4f));

    {
        juce::Graphics g (image);
        b.paintButton (g, false, false);
    }
    EXPECT_FALSE (b.getScopeRepaintArea().has_value());

    // Another voice's ring is another trace.
    r.rig.processor.sharedData.monitoredVoice = 1;
    // monitoredVoice picks the ring the button draws, so the comparison must notice a change of
    // voice as well as new samples.
    ring = r.rig.processor.sharedData.getModulationHistory (SharedDataObject::mlfo1Row, 1);
    ring->push (0.9f);
    EXPECT_TRUE (b.getScopeRepaintArea().has_value());
}
