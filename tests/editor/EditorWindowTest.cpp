/*
 * Drives real editors on a real processor: they are opened through createEditor, resized,
 * re-themed, sent keys and closed, and the tests check bounds, undo, popups, shared look-and-feels
 * and the order of deletion. Each test builds its EditorRig first and its editors afterwards, so
 * at scope end the editors close before the processors go and before the rig puts the settings
 * back. What JUCE posts as a message (button clicks, modal answers, timers) must be pumped before
 * it can be checked, while a direct changeListenerCallback is checked at once. One test also
 * renders audio on a second thread through PlayingNotes.
 */
#include <gtest/gtest.h>

#include "controls/CustomPopupMenu.h"
#include "editor/EditorTestRig.h"
#include "processor/ProcessorTestRig.h"
#include "services/ConfigFile.h"
#include "support/TestDisplay.h"
#include "themes/LookAndFeelSet.h"

#include <atomic>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// An upper bound, not a delay: pumpUntil returns as soon as its condition holds, so the full ten
// seconds pass only when a test is about to fail.
constexpr int kGenerousWaitMs = 10000;

// Renders blocks with an eight-note chord on another thread, as a host does while the editor opens and closes.
struct PlayingNotes
{
    // The processor is held by reference and must outlive this object. Preparation happens before
    // the thread starts, so the first processBlock already finds 48 kHz and 256 samples set.
    explicit PlayingNotes (ZYOAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            auto chord = chordOfEight();
            for (int block = 0; ! stop; ++block)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                // The chord goes in once, with block 0; later blocks carry empty MIDI.
                if (block == 0)
                    midi = chord;
                processor.processBlock (buffer, midi);
                // Sticky: one bad block leaves it false for the rest of the run. The audio thread
                // is its sole writer, so reading and then storing loses no update.
                finite = finite && isFinite (buffer);
                ++blocks;
                std::this_thread::yield();
            }
        });
    }
    // The flag must be set before the join, or the loop would never end; without the join,
    // destroying a running std::thread would terminate the process.
    ~PlayingNotes()
    {
        stop = true;
        audio.join();
    }

    ZYOAudioProcessor& processor;
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio;
};

// The caller owns the editor, and resetting the pointer closes it. The result is null when
// createEditor gives nothing or an editor of another type.
std::unique_ptr<ZYOAudioProcessorEditor> openEditor (ZYOAudioProcessor& processor)
{
    std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (processor.createEditor()));
    return editor;
}

// JUCE's commandModifier is Ctrl on Linux and Windows and Cmd on macOS. Further modifiers are
// or-ed in through extra.
juce::KeyPress ctrl (int key, int extra = 0)
{
    return juce::KeyPress (key, juce::ModifierKeys (juce::ModifierKeys::commandModifier | extra), 0);
}
} // namespace

TEST (EditorWindow, OpensAtTheHeightOfTheExpandedFlag)
{
    EditorRig rig;
    auto editor = openEditor (rig.processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 1670, 537));
    ASSERT_NE (editor->getContent(), nullptr);
    EXPECT_EQ (editor->getContent()->getBounds(), juce::Rectangle<int> (0, 0, 1670, 537));
    // The first editor is closed before the flag changes, so the second one has to take its height
    // from the flag while opening.
    editor.reset();

    rig.processor.sharedData.modulationControlsExpanded = true;
    editor = openEditor (rig.processor);
    // 960 is the folded height of 537 plus the 423 of the source row, which starts at y = 537.
    EXPECT_EQ (editor->getHeight(), 960);
    EXPECT_TRUE (editor->getContent()->sourceRow.isVisible());
    EXPECT_EQ (editor->getContent()->sourceRow.getBounds(), juce::Rectangle<int> (0, 537, 1670, 423));

    // The selector row's collapse button folds it back.
    editor->getContent()->selectorRow.getCollapseButton().triggerClick();
    // triggerClick posts the click, so the flag changes only once messages run.
    EXPECT_TRUE (pumpUntil ([&rig] { return ! rig.processor.sharedData.modulationControlsExpanded.load(); }, kGenerousWaitMs));
    EXPECT_EQ (editor->getHeight(), 537);
    EXPECT_FALSE (editor->getContent()->sourceRow.isVisible());
}

TEST (EditorWindow, CreatingTheEditorAppliesRestoredLocksOnce)
{
    EditorRig rig;
    rig.processor.pendingLocks = juce::ValueTree ("LOCKS");
    rig.processor.pendingLocks.setProperty ("LADDER_FREQ", 1, nullptr);
    // An unknown name among the restored locks must neither stop the known one from being applied
    // nor stay behind in the tree.
    rig.processor.pendingLocks.setProperty ("NO_SUCH_PARAMETER", 1, nullptr);
    auto editor = openEditor (rig.processor);
    auto* ladder = dynamic_cast<LockableRangeAudioParameter*> (rig.processor.parameters.getParameter ("LADDER_FREQ"));
    ASSERT_NE (ladder, nullptr);
    EXPECT_TRUE (ladder->isLocked());
    // Both entries are used up, the unknown one too, so an editor opened later finds no old locks
    // to apply over the user's changes.
    EXPECT_EQ (rig.processor.pendingLocks.getNumProperties(), 0);
}

TEST (EditorWindow, UndoAndRedoKeys)
{
    EditorRig rig;
    auto editor = openEditor (rig.processor);
    auto& undo = rig.processor.undoManager;
    // Flush first, then clear: in the other order a change still waiting from the opening could
    // enter the history afterwards, and the next check expects nothing to undo.
    flushParameterState();
    undo.clearUndoHistory();

    EXPECT_FALSE (editor->keyPressed (ctrl ('Z'), editor.get()));   // nothing to undo

    const auto before = rig.processor.parameters.getParameter ("OUT_BALANCE")->getValue();
    undo.beginNewTransaction();
    auto* balance = rig.processor.parameters.getParameter ("OUT_BALANCE");
    ParameterChangeHub::setAsUserEdit (*balance, balance->convertTo0to1 (0.5f));
    flushParameterState();
    const auto after = rig.processor.parameters.getParameter ("OUT_BALANCE")->getValue();
    // Without a real difference the undo and redo checks below would pass without proving
    // anything.
    ASSERT_NE (before, after);

    // The same letters without Ctrl are not shortcuts: keyPressed returns false, which leaves them
    // to other key handlers, and the value stays as it was.
    for (auto key : { juce::KeyPress ('Z', 0, 0), juce::KeyPress ('Y', 0, 0),
                      juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 0) })
        EXPECT_FALSE (editor->keyPressed (key, editor.get()));
    EXPECT_EQ (rig.processor.parameters.getParameter ("OUT_BALANCE")->getValue(), after);

    EXPECT_TRUE (editor->keyPressed (ctrl ('Z', juce::ModifierKeys::altModifier), editor.get()));
    EXPECT_EQ (rig.processor.parameters.getParameter ("OUT_BALANCE")->getValue(), before);
    // Each redo key starts from the undone value: the Ctrl+Z that ends a round takes the edit back
    // again for the next key.
    for (auto redo : { ctrl ('Y'), ctrl ('Y', juce::ModifierKeys::shiftModifier), ctrl ('Z', juce::ModifierKeys::shiftModifier) })
    {
        EXPECT_TRUE (editor->keyPressed (redo, editor.get()));
        EXPECT_EQ (rig.processor.parameters.getParameter ("OUT_BALANCE")->getValue(), after);
        EXPECT_TRUE (editor->keyPressed (ctrl ('Z'), editor.get()));
    }
    EXPECT_FALSE (editor->keyPressed (ctrl ('Q'), editor.get()));
}

TEST (EditorWindow, ThemeChangeDeletesTheContentBeforeItsLookAndFeels)
{
    EditorRig rig;
    rig.processor.sharedData.modulationControlsExpanded = true;
    auto editor = openEditor (rig.processor);
    auto* singleton = ZYOSingleton::getInstance();

    // The weak reference turns null when the look-and-feel is deleted, so it can be asked after
    // the theme change, when a raw pointer would dangle.
    juce::WeakReference<juce::LookAndFeel> oldDefault (singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel));
    ASSERT_NE (oldDefault.get(), nullptr);

    // Called from the content's destructor, it notes whether the old look-and-feel still existed
    // at that moment; the end state alone would not tell which went first.
    struct Watch : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component&) override { setAliveAtDeletion = set.get() != nullptr; deleted = true; }
        juce::WeakReference<juce::LookAndFeel> set;
        bool setAliveAtDeletion = false, deleted = false;
    } watch;
    watch.set = oldDefault;
    auto* oldContent = editor->getContent();
    oldContent->addComponentListener (&watch);
    // Settings are open in the old content, so the checks below can tell a rebuilt content from a
    // reused one.
    oldContent->showSettings();

    editor->changeListenerCallback (&ThemeManager::getInstance());

    EXPECT_TRUE (watch.deleted);
    EXPECT_TRUE (watch.setAliveAtDeletion);   // the content went first
    EXPECT_EQ (oldDefault.get(), nullptr);    // then the set was replaced
    ASSERT_NE (editor->getContent(), nullptr);
    EXPECT_EQ (&editor->getContent()->getLookAndFeel(), singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel));
    EXPECT_EQ (editor->getHeight(), 960);
    EXPECT_EQ (editor->getContent()->settingsMenu->getParentComponent(), nullptr);   // a fresh content
    EXPECT_EQ (editor->getContent()->menu.overlayMode, 0);

    // A change from any other broadcaster must not rebuild the content, hence the same pointer
    // before and after.
    juce::ChangeBroadcaster other;
    auto* content = editor->getContent();
    editor->changeListenerCallback (&other);
    EXPECT_EQ (editor->getContent(), content);
}

TEST (EditorWindow, SeveralEditorsShareTheLookAndFeelSet)
{
    EditorRig first;
    ZYOAudioProcessor second;
    auto a = openEditor (first.processor);
    auto b = openEditor (second);
    auto* singleton = ZYOSingleton::getInstance();

    ThemeManager::getInstance().sendSynchronousChangeMessage();
    pumpMessages (50);
    // Fetched after the theme change, since that replaces the set; a pointer taken earlier would
    // be stale.
    auto* set = singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel);
    for (auto* editor : { a.get(), b.get() })
    {
        ASSERT_NE (editor->getContent(), nullptr);
        EXPECT_EQ (&editor->getContent()->getLookAndFeel(), set);
        EXPECT_EQ (&editor->getContent()->menu.getLookAndFeel(),
                   singleton->getLookAndFeel (LookAndFeelSlot::menuBarLookAndFeel));
    }
    a.reset();
    ThemeManager::getInstance().sendSynchronousChangeMessage();   // the closed editor hears nothing
    pumpMessages (50);
    EXPECT_EQ (&b->getContent()->getLookAndFeel(), singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel));
}

TEST (EditorWindow, OpensAndClosesFiftyTimesWhileNotesPlay)
{
    EditorRig rig;
    rig.config().mpeMode = true;   // the 100 ms popup timer outlives some of the editors
    rig.config().dontShowMpePopup = false;
    PlayingNotes notes (rig.processor);

    for (int round = 0; round < 50; ++round)
    {
        auto editor = openEditor (rig.processor);
        ASSERT_NE (editor, nullptr);
        // The different divisors mix the cases: round 45, for example, is on the desktop with its
        // settings showing, and round 9 gets a theme change.
        if (round % 5 == 0)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        if (round % 7 == 3)
            editor->getContent()->showSettings();
        if (round % 10 == 9)
            editor->changeListenerCallback (&ThemeManager::getInstance());
        // 120 ms lets the 100 ms popup timer fire while the editor is open; 5 ms closes the editor
        // with the timer still pending.
        pumpMessages (round % 4 == 0 ? 120 : 5);
        editor.reset();
        // An MPE popup that opened belongs to no editor: close it like a user would.
        while (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0))
            modal->exitModalState (0);
    }
    // Longer than the popup timer, so one left pending by the last rounds runs out here, while the
    // notes still play.
    pumpMessages (150);
    EXPECT_TRUE (notes.finite.load());
    // Shows that audio was really rendered; with no blocks, finite would still hold its initial
    // true.
    EXPECT_GT (notes.blocks.load(), 0);
}

TEST (EditorWindow, MpePopupOffersDontShowAgainOnce)
{
    EditorRig rig;
    rig.config().mpeMode = false;
    rig.config().dontShowMpePopup = false;
    rig.processor.synth.setMpeMode (false);
    auto editor = openEditor (rig.processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& content = *editor->getContent();

    content.setMpeEnabled (true);
    // No pumping before this: setMpeEnabled opens the alert within the call. Index 0 is the
    // frontmost modal component.
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "MPE Mode Enabled");
    EXPECT_EQ (alert->getNumButtons(), 2);
    const auto corner = content.menu.mpeButton.getScreenBounds().getBottomRight();
    EXPECT_EQ (alert->getScreenBounds().getRight(), corner.x);
    EXPECT_EQ (alert->getScreenY(), corner.y + 5);
    EXPECT_TRUE (rig.processor.synth.isMpeMode());

    alert->exitModalState (2);   // "Don't show again"
    // The modal result is delivered by a message, so the setting changes only after pumping.
    pumpMessages (50);
    EXPECT_TRUE (rig.config().dontShowMpePopup);
    // Read back from disk, to show that the choice was saved and not just held in memory.
    auto xml = juce::parseXML (rig.config().getConfigFilePath());
    ASSERT_NE (xml, nullptr);
    auto* entry = xml->getChildByName ("Dont_Show_MPE_Popup");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("value"), "1");

    content.setMpeEnabled (false);
    content.setMpeEnabled (true);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (rig.config().mpeMode.load());
}

TEST (EditorWindow, BackgroundMenuIsOneSizeAndEscapeChoosesNothing)
{
    EditorRig rig;
    auto editor = openEditor (rig.processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& content = *editor->getContent();

    ScopedPointerLock pointer;
    // The event passed to mouseDown does not move the pointer, so it is put at the same spot
    // first, with the lock already held.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (content.menu.localPointToGlobal (juce::Point<float> (300, 10)));
    content.mouseDown (mouseAt (content.menu, { 300, 10 }, rightButton()));

    auto* popup = dynamic_cast<CustomPopupMenu*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getHeight(), 104);
    EXPECT_GE (popup->getWidth(), 120);
    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (popup->getScreenBounds())->userArea;
    EXPECT_TRUE (area.contains (popup->getScreenBounds()));

    juce::Component::SafePointer<juce::Component> alive (popup);
    EXPECT_TRUE (popup->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The SafePointer turns null when the menu is deleted, so this waits for its deletion and not
    // merely for it to hide.
    EXPECT_TRUE (pumpUntil ([&alive] { return alive == nullptr; }, kGenerousWaitMs));
    EXPECT_FALSE (content.settingsMenu->isVisible());

    // Open again; a theme reload while it is open replaces the content and the look-and-feel the
    // menu was given. The menu keeps drawing, and its answer ("Settings") reaches no deleted content.
    content.mouseDown (mouseAt (content.menu, { 300, 10 }, rightButton()));
    popup = dynamic_cast<CustomPopupMenu*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (popup, nullptr);
    // From here on the content reference points at a deleted object; the new content has to be
    // fetched from the editor.
    editor->changeListenerCallback (&ThemeManager::getInstance());
    juce::Image image (juce::Image::ARGB, popup->getWidth(), popup->getHeight(), true);
    juce::Graphics g (image);
    // Painting into an image runs the menu's drawing code at once, after its look-and-feel was
    // replaced, without waiting for the window to repaint.
    popup->paintEntireComponent (g, false);

    alive = popup;
    EXPECT_TRUE (popup->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));   // the last row: "Settings"
    EXPECT_TRUE (popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pumpUntil ([&alive] { return alive == nullptr; }, kGenerousWaitMs));
    // "Settings" was chosen for the old content, so the new content's page must not have been
    // opened by it.
    EXPECT_EQ (editor->getContent()->settingsMenu->getParentComponent(), nullptr);
}
