/*
 * Tests the choice box that panels bind to a parameter with attachToParameter(). Binding fills the
 * box without the list's last entry, sets up the caption and creates the attachment that carries
 * values both ways. Item ids start at 1 and choice indices at 0, so item id k + 1 stands for
 * choice k throughout. Further tests cover the lock, the context menu, random selection and the
 * highlight calls, partly on boxes that were never bound.
 */
#include <gtest/gtest.h>

#include "support/TestDisplay.h"

#include "controls/ControlMenu.h"
#include "controls/MyComboBox.h"
#include "controls/ProcessorRig.h"
#include "common/ChoiceLists.h"

using namespace zyo;
using namespace zyo::test;
using zyo::MyComboBox;

namespace
{
// A box bound to a parameter inside a panel. The default list has four entries, of which the last
// is the placeholder, so three items are shown.
struct BoundBox
{
    explicit BoundBox (const juce::String& id, juce::StringArray items = { "None", "Reset", "Rand", "Dummy" })
    {
        panel.addAndMakeVisible (box);
        // The position is set before binding and has to survive it; the binding test expects the
        // box still at 10, 60.
        box.setTopLeftPosition (10, 60);
        box.attachToParameter (items, caption, attachment, panel, id, rig.state, &rig.undoManager);
    }

    // The attachment refers to the box and the parameter, so it goes while both still exist. As
    // the last member it would be destroyed first anyway; the explicit reset keeps that true if
    // members are reordered.
    ~BoundBox() { attachment.reset(); }

    // Returns the RETRIG parameter whatever id the box was bound to, so tests that use it have to
    // bind to "RETRIG".
    LockableAudioParameterChoice& parameter() { return static_cast<LockableAudioParameterChoice&> (rig.parameter ("RETRIG")); }

    ParameterRig rig;
    juce::Component panel;
    MyComboBox box;
    juce::Label caption;
    std::unique_ptr<zyo::ComboBoxChoiceAttachment> attachment;
};

// Records each call in two lists of equal length: entry i of events belongs to entry i of
// controls.
struct Highlights : zyo::IParameterControl::HighlightListener
{
    void highlightStarted (zyo::IParameterControl* c) override { events.add ("start"), controls.push_back (c); }
    void highlightEnded (zyo::IParameterControl* c) override { events.add ("end"), controls.push_back (c); }
    juce::StringArray events;
    std::vector<zyo::IParameterControl*> controls;
};
} // namespace

TEST (ComboBox, BindingDropsThePlaceholderSizesAndCaptionsTheBox)
{
    BoundBox b ("RETRIG");
    ASSERT_EQ (b.box.getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (b.box.getItemId (i), i + 1);
    EXPECT_EQ (b.box.getItemText (1), "Reset");
    EXPECT_EQ (b.box.getBounds(), juce::Rectangle<int> (10, 60, 130, 45));

    EXPECT_EQ (b.caption.getText(), "Retrig");
    EXPECT_EQ (b.caption.getParentComponent(), &b.panel);
    EXPECT_TRUE (b.caption.isVisible());
    EXPECT_EQ (b.caption.getFont().getHeight(), 16.0f);
    // The caption sits above the box and must not overlap it.
    EXPECT_LE (b.caption.getBottom(), b.box.getY());
    EXPECT_EQ (b.caption.getJustificationType(), juce::Justification (juce::Justification::bottomLeft));

    // An empty list has no placeholder to drop and must give an empty box.
    BoundBox empty ("RETRIG", {});
    EXPECT_EQ (empty.box.getNumItems(), 0);
}

TEST (ComboBox, ChoosingResetGivesResetNotRand)
{
    BoundBox b ("RETRIG");
    // Item id 2 is choice index 1. Using the id as the index would select "Rand" instead.
    b.box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (b.parameter().getIndex(), 1);
    EXPECT_EQ (b.parameter().getCurrentChoiceName(), "Reset");
}

// Every choice parameter that a panel shows in a box, with the list the panel passes: item k
// and choice k stand for each other both ways.
TEST (ComboBox, EveryBoxMapsItsItemsToTheSameChoicesBothWays)
{
    namespace choices = zyo::choices;
    const std::vector<std::pair<const char*, juce::StringArray>> boxes {
        { "ZYOSC_RETRIG_MODE_", choices::zyoscRetrigModes }, { "ZYOSC_BUCKET", choices::bucketDirections },
        { "VPS_RETRIG_MODE_", choices::vpsRetrigModes },     { "XPANDER_MODE", choices::xpanderModes },
        { "WESTCOAST_LPG_MODE", choices::gateModes },       { "WESTCOAST_LPG_POLES", choices::gatePoles },
        { "WESTCOAST_WAVEFOLDER_TONE", choices::wavefolderTones },
        { "WESTCOAST_KEYBOARD_STRIKE", choices::keyStrikeModes },
        { "POLYVOKS_MODE", choices::polyvoksModes },        { "LFO1_SYNC_MODE", choices::syncModes },
        { "DSLOPE1_ENV2_SYNC_MODE", choices::syncModes },   { "VOICE_STEALING_MODE", choices::voiceStealingModes },
    };

    ProcessorRig rig;
    for (const auto& entry : boxes)
    {
        const juce::String id (entry.first);
        // The cast gives null both for an unknown id and for a parameter of another type, and the
        // assertion then names the id.
        auto* parameter = dynamic_cast<LockableAudioParameterChoice*> (rig.state().getParameter (id));
        ASSERT_NE (parameter, nullptr) << id;

        // Everything is new for each entry, so no selection or listener carries over from the
        // parameter before.
        juce::Component panel;
        juce::Label caption;
        MyComboBox box;
        std::unique_ptr<zyo::ComboBoxChoiceAttachment> attachment;
        box.attachToParameter (entry.second, caption, attachment, panel, id, rig.state(), &rig.undo());
        ASSERT_EQ (box.getNumItems(), entry.second.size() - 1) << id;

        for (int k = 0; k < box.getNumItems(); ++k)
        {
            // From box to parameter: the synchronous notification means the parameter must hold
            // the choice when the call returns.
            box.setSelectedId (k + 1, juce::sendNotificationSync);
            EXPECT_EQ (parameter->getIndex(), k) << id;
            EXPECT_EQ (parameter->getCurrentChoiceName(), box.getItemText (k)) << id;
        }
        // From parameter to box, counting down from where the first loop ended. No messages are
        // pumped, so the box has to follow within the call.
        for (int k = box.getNumItems() - 1; k >= 0; --k)
        {
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) k));
            EXPECT_EQ (box.getSelectedId(), k + 1) << id;
            EXPECT_EQ (box.getText(), entry.second[k]) << id;
        }
        // Detaches while the box and caption are still alive.
        attachment.reset();
    }
}

TEST (ComboBox, ChoiceWithoutAnItemShowsAnEmptyBox)
{
    BoundBox b ("RETRIG");
    // Normalised 1.0 is the last of four choices, index 3. It would need item id 4, which the box
    // does not have, so nothing is selected.
    b.parameter().setValueNotifyingHost (1.0f);   // the placeholder choice
    EXPECT_EQ (b.box.getSelectedId(), 0);
    EXPECT_TRUE (b.box.getText().isEmpty());
}

TEST (ComboBox, SetValueTruncatesAndClampsToTheChoices)
{
    BoundBox b ("RETRIG");
    // 2.9 is cut to 2 rather than rounded to 3, -1 is raised to 0 and 10 is lowered to 3. Index 3
    // has no item, yet getValue() still returns 3, so it cannot be read from the selected item.
    // The last row leaves the parameter on 1 for the check below.
    for (const auto& [value, expected] : std::vector<std::pair<double, int>> { { 2.9, 2 }, { -1.0, 0 }, { 10.0, 3 }, { 1.0, 1 } })
    {
        b.box.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (b.parameter().getIndex(), expected) << value;
        EXPECT_EQ (b.box.getValue(), (double) expected) << value;
    }
    // Not a number leaves the value alone. A fallback to 0 would show, because the parameter
    // stands on 1.
    b.box.setValue (std::numeric_limits<double>::quiet_NaN(), juce::sendNotificationSync);
    EXPECT_EQ (b.parameter().getIndex(), 1);
}

TEST (ComboBox, LockedBoxMenuAndUnlocking)
{
    BoundBox b ("RETRIG");
    b.box.setLocked (true);
    // The lock state and the size of its mark are published as component properties, where drawing
    // code can read them without knowing this class.
    EXPECT_TRUE ((bool) b.box.getProperties()["LOCKED"]);
    EXPECT_EQ ((int) b.box.getProperties()["LOCK_WIDTH"], 20);
    EXPECT_EQ ((int) b.box.getProperties()["LOCK_HEIGHT"], 30);

    const auto menu = b.box.buildPopupMenu();
    // While the box is locked, entry 1 cannot be used and entry 2 carries the tick; choosing entry
    // 2 takes the lock off again.
    EXPECT_FALSE (menu.findItem (1)->enabled);
    EXPECT_TRUE (menu.findItem (2)->ticked);

    b.box.handleMenuResult (2);
    EXPECT_FALSE (b.parameter().isLocked());
    EXPECT_FALSE ((bool) b.box.getProperties()["LOCKED"]);
}

TEST (ComboBox, LockSetElsewhereShowsAtTheNextPaint)
{
    BoundBox b ("RETRIG");
    // Locks the parameter behind the box's back. The box does not have to notice at once, but
    // painting must bring its property up to date.
    b.parameter().setLocked (true);
    juce::Image image (juce::Image::ARGB, 130, 45, true);
    juce::Graphics g (image);
    b.box.paint (g);
    EXPECT_TRUE ((bool) b.box.getProperties()["LOCKED"]);
}

TEST (ComboBox, LockedBoxIgnoresRandomise)
{
    BoundBox b ("RETRIG");
    b.box.setLocked (true);
    // Repeated because one random pick could land on the current item by chance.
    for (int i = 0; i < 20; ++i)
        b.box.randomize();
    // Pumped before the check so that a selection delivered later would be caught too.
    pumpMessages (20);
    EXPECT_EQ (b.parameter().getIndex(), 0);
}

TEST (ComboBox, RandomItemWithOneOrNoItems)
{
    MyComboBox single;
    // The id is 7 and not 1, so the test tells a selection by item id from one by position.
    single.addItem ("Only", 7);
    for (int i = 0; i < 5; ++i)
    {
        single.selectRandomItem();
        pumpMessages (5);
        EXPECT_EQ (single.getSelectedId(), 7);
    }

    MyComboBox empty;
    empty.selectRandomItem();
    EXPECT_EQ (empty.getSelectedId(), 0);
}

TEST (ComboBox, UnboundBoxMenuDoesNothingAndReopens)
{
    MyComboBox box;
    EXPECT_EQ (box.getValue(), 0.0);
    EXPECT_FALSE (box.isLocked());
    const auto menu = box.buildPopupMenu();
    EXPECT_TRUE (menu.findItem (1)->enabled);
    EXPECT_FALSE (menu.findItem (2)->ticked);

    // With an item present a selection would be possible, so the 0 expected below means that the
    // menu results did nothing rather than that there was nothing to select.
    box.addItem ("A", 1);
    box.handleMenuResult (1);
    box.handleMenuResult (2);
    pumpMessages (10);
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_FALSE (box.isLocked());
    EXPECT_FALSE (box.isMenuOpen());
}

TEST (ComboBox, RightClickOpensOneMenuUntilItCloses)
{
    const ScopedPointerLock pointer;
    BoundBox b ("RETRIG");
    b.panel.setBounds (0, 0, 200, 200);
    // The menu is a desktop window of its own, so the number of desktop components tells how many
    // menus are open.
    b.panel.addToDesktop (0);
    b.panel.setVisible (true);

    auto& desktop = juce::Desktop::getInstance();
    const auto windowsBefore = desktop.getNumComponents();
    b.box.mouseDown (mouseAt (b.box, { 10.0f, 10.0f }, rightButton()));
    EXPECT_TRUE (b.box.isMenuOpen());
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore + 1);

    // The second right click comes while the first menu is still open and must not stack another
    // one on it.
    b.box.mouseUp (mouseAt (b.box, { 10.0f, 10.0f }, rightButton()));
    b.box.mouseDown (mouseAt (b.box, { 10.0f, 10.0f }, rightButton()));
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore + 1);

    juce::PopupMenu::dismissAllActiveMenus();
    // Closing is reported through the message loop, so the open flag is read after pumping.
    pumpMessages (100);
    EXPECT_FALSE (b.box.isMenuOpen());
    EXPECT_EQ (b.parameter().getIndex(), 0);
}

TEST (ComboBox, PointerReportsHighlightWithTheBox)
{
    BoundBox b ("RETRIG");
    Highlights listener;
    b.box.addHighlightListener (&listener);
    b.box.mouseEnter (mouseAt (b.box, { 5.0f, 5.0f }, {}));
    b.box.mouseExit (mouseAt (b.box, { 5.0f, 5.0f }, {}));
    EXPECT_EQ (listener.events, (juce::StringArray { "start", "end" }));
    // Listeners receive the box as its IParameterControl base, hence the cast before the pointers
    // are compared.
    EXPECT_EQ (listener.controls.front(), static_cast<zyo::IParameterControl*> (&b.box));
    // The listener is destroyed before the box, so it has to be unregistered or the box would keep
    // a dangling pointer.
    b.box.removeHighlightListener (&listener);
}
