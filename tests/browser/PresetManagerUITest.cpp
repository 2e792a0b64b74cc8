/*
 * Tests the preset bar: its layout, the name it shows, when deleting is possible, saving under a
 * typed name, and stepping through the table. The name dialog is replaced by a stub that keeps the
 * callback, so a save runs in two halves: savePreset asks for a name, and choose answers later. In
 * between, a test can change state as if the dialog were still open. Button clicks and the index
 * update after a save arrive through the message loop, so the tests pump it before they look at
 * the result.
 */
#include "BrowserTestSupport.h"

#include "browser/PresetManagerUI.h"
#include "browser/UserPresetFiles.h"
#include "presets/PresetFileIO.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// An orientation source that a test can turn while a save is waiting for its name.
struct FakeVoice
{
    VoiceQuaternion rotation;
};

// One click at a fixed point, pressed on the component itself; the modifiers tell which mouse
// button it was.
juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false };
}

std::unique_ptr<juce::XmlElement> readRoot (const juce::File& file)
{
    return PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);
}
} // namespace

class PresetManagerUITest : public BrowserTest
{
protected:
    void makeBar()
    {
        bar = std::make_unique<PresetManagerUI> (manager());
        // The bounds in the layout and overwrite tests are worked out from this size.
        bar->setSize (500, 35);
        // Keeps the continuation instead of opening a dialog. A test can also see from
        // pendingChoice whether a save was started at all.
        bar->askForName = [this] (std::function<void (const juce::String&)> onNamed) { pendingChoice = std::move (onNamed); };
        pumpMessages (20);
    }

    // Answers the save dialog the bar opened with the typed text (empty: cancelled).
    void choose (const juce::String& typed)
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE (pendingChoice != nullptr);
        // Taken out and cleared before the call, so that a new question asked from within the
        // answer would not be wiped afterwards. The explicit nullptr is needed because a
        // moved-from std::function has no guaranteed value.
        auto answer = std::move (pendingChoice);
        pendingChoice = nullptr;
        answer (typed);
    }

    void save (const juce::String& typedName)
    {
        bar->savePreset (false);
        choose (typedName);
    }

    juce::String shownName() { return bar->presetNameButton.getButtonText(); }

    // Runs the periodic update at once, without waiting for the 100 ms timer.
    void tick() { bar->timerCallback(); }

    std::unique_ptr<PresetManagerUI> bar;
    // Declared after the bar and so destroyed before it: an unanswered callback does not outlive
    // the bar.
    std::function<void (const juce::String&)> pendingChoice;
};

TEST_F (PresetManagerUITest, LayoutOfTheBar)
{
    makeLibrary ({});
    makeBar();

    // These bounds fit cells 50, 50, 300, 50 and 50 wide with insets of 5, 7, 5, 7 and 6 on every
    // side. The save button, for example, starts at 450 + 6 = 456 and is 50 - 12 = 38 wide and 35
    // - 12 = 23 high.
    EXPECT_EQ (bar->deleteButton.getBounds(), juce::Rectangle<int> (5, 5, 40, 25));
    EXPECT_EQ (bar->prevButton.getBounds(), juce::Rectangle<int> (57, 7, 36, 21));
    EXPECT_EQ (bar->presetNameButton.getBounds(), juce::Rectangle<int> (105, 5, 290, 25));
    EXPECT_EQ (bar->nextButton.getBounds(), juce::Rectangle<int> (407, 7, 36, 21));
    EXPECT_EQ (bar->saveButton.getBounds(), juce::Rectangle<int> (456, 6, 38, 23));
    EXPECT_EQ (bar->saveButton.getName(), "saveButton");
    EXPECT_EQ (bar->deleteButton.getName(), "deleteButton");
    EXPECT_FALSE (bar->presetsExplorer.isShowing());
    // The explorer is a member of the bar but not its child until the browser is opened.
    EXPECT_EQ (bar->presetsExplorer.getParentComponent(), nullptr);

    // Narrower than the two 5 pixel insets of the name button together; the widths have to stop at
    // 0 and not go negative.
    bar->setSize (9, 35);

    for (auto* c : { static_cast<juce::Component*> (&bar->deleteButton), static_cast<juce::Component*> (&bar->prevButton),
                     static_cast<juce::Component*> (&bar->nextButton), static_cast<juce::Component*> (&bar->saveButton),
                     static_cast<juce::Component*> (&bar->presetNameButton) })
        EXPECT_EQ (c->getWidth(), 0) << c->getName();
}

TEST_F (PresetManagerUITest, NameShowsModifiedMarkAndEmptyName)
{
    const auto file = writePreset ({ "User", "Warm" });
    makeLibrary ({});
    makeBar();

    manager().modifiedCheckPending = true;
    tick();
    EXPECT_EQ (shownName(), juce::String ("(EMPTY)*"));   // nothing loaded: always modified

    loadPreset (file);
    tick();
    EXPECT_EQ (shownName(), "Warm");

    // Once the parameter state has the change, the next tick shows it.
    const auto loadedCutoff = rig->processor.plainValue ("LADDER_FREQ");
    rig->processor.setPlainValue ("LADDER_FREQ", 500.0f);
    rig->flush();
    EXPECT_EQ (bar->getTimerInterval(), 100);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return shownName() == "Warm*"; }, 2000));

    // Going back to the loaded value removes the mark again: modified is the outcome of a
    // comparison, not a flag that stays set after the first change.
    rig->processor.setPlainValue ("LADDER_FREQ", loadedCutoff);
    rig->flush();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return shownName() == "Warm"; }, 2000));

    manager().presetNameValue = juce::String();
    tick();
    // Just the beginning is compared, so the text may or may not carry the modified mark.
    EXPECT_TRUE (shownName().startsWith ("(EMPTY)")) << shownName();
}

TEST_F (PresetManagerUITest, DeleteButtonFollowsThePresetKind)
{
    const auto user = writePreset ({ "User", "Mine", "", "", "", 0, 0, "0" });
    const auto factory = writePreset ({ "Factory", "Bells ", "", "", "", 0, 0, "1" });
    makeLibrary ({});
    makeBar();

    // An inactive delete button is one that lets mouse clicks pass, so that is what is queried
    // here and not isEnabled().
    const auto deleteActive = [this]
    {
        bool self = false, children = false;
        bar->deleteButton.getInterceptsMouseClicks (self, children);
        return self;
    };

    loadPreset (user);
    bar->updateDeleteButton();
    EXPECT_TRUE (deleteActive());

    loadPreset (factory);
    bar->updateDeleteButton();
    EXPECT_FALSE (deleteActive());

    auto& state = rig->processor.parameters.state;
    state.setProperty ("Protected", false, nullptr);
    manager().currentPresetPath = {};
    bar->updateDeleteButton();
    EXPECT_FALSE (deleteActive());   // not protected, but no path

    // Without the Protected property the name decides. The path is still empty from the step
    // above, yet the plain name further down makes the button active.
    state.removeProperty ("Protected", nullptr);
    manager().presetNameValue = "Factory Name ";
    bar->updateDeleteButton();
    EXPECT_FALSE (deleteActive());   // a trailing space marks a factory preset

    manager().presetNameValue = "User Name";
    bar->updateDeleteButton();
    EXPECT_TRUE (deleteActive());
}

TEST_F (PresetManagerUITest, RightClickOnSaveOpensTheMenuInsteadOfSaving)
{
    makeLibrary ({});
    makeBar();
    int menus = 0;
    bar->saveButton.onRightClick = [&menus] { ++menus; };

    bar->saveButton.mouseDown (pressOn (bar->saveButton, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, 1);
    EXPECT_FALSE (bar->saveButton.isDown());
    EXPECT_TRUE (pendingChoice == nullptr);

    // triggerClick posts the click as a message, hence the pumping before the check.
    bar->saveButton.triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (pendingChoice != nullptr);   // a left click saves
}

TEST_F (PresetManagerUITest, SavingAProtectedFactoryPresetWritesANewUserPreset)
{
    const auto factory = writePreset ({ "Factory", "Bells ", "", "", "", 0, 0, "1" });
    makeLibrary ({});
    const auto factoryText = factory.loadFileAsString();
    loadPreset (factory);
    makeBar();

    rig->processor.setPlainValue ("LADDER_RES", 0.6f);
    save ("My Bells.noodle");

    const auto saved = PresetManager::userFolder().getChildFile ("My Bells.noodle");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (readRoot (saved)->getStringAttribute ("presetName"), "My Bells");
    // The default of true makes a missing attribute fail the check as well as a wrong one.
    EXPECT_FALSE (readRoot (saved)->getBoolAttribute ("Protected", true));
    EXPECT_EQ (factory.loadFileAsString(), factoryText);
    EXPECT_EQ (manager().currentPresetPath, saved.getFullPathName());
    EXPECT_FALSE ((bool) rig->processor.parameters.state["Protected"]);
    bool clickable = false, children = false;
    bar->deleteButton.getInterceptsMouseClicks (clickable, children);
    EXPECT_TRUE (clickable);
    EXPECT_TRUE (manager().programListDirty.load());

    // The index takes in the new file through the message loop. The table then has two rows, the
    // factory preset and its user copy.
    pumpMessages (20);
    EXPECT_NE (itemNamed ("My Bells"), nullptr);
    EXPECT_EQ (bar->presetsExplorer.getNumRows(), 2);
}

TEST_F (PresetManagerUITest, TypedNamesBecomeOneFileNameOrAreRefused)
{
    makeLibrary ({});
    makeBar();

    // Each row gives the typed text, the file it must produce and the preset name stored inside.
    // The escaped bytes are UTF-8 beyond ASCII, so they have to pass through CharPointer_UTF8 to
    // become a juce::String.
    const struct { const char* typed; const char* file; const char* name; } accepted[] {
        { "Lead #2 @home.noodle", "Lead #2 @home.noodle", "Lead #2 @home" },
        { "Pad v1.5", "Pad v1.5.noodle", "Pad v1.5" },                  // only ".noodle" is an extension
        { "Spacey  .noodle", "Spacey.noodle", "Spacey  " },             // the name keeps its spaces, the file not
        { "\xe7\x99\xba\xe6\x8c\xaf", "\xe7\x99\xba\xe6\x8c\xaf.noodle", "\xe7\x99\xba\xe6\x8c\xaf" },
    };

    for (const auto& c : accepted)
    {
        save (juce::CharPointer_UTF8 (c.typed));
        const auto file = PresetManager::userFolder().getChildFile (juce::CharPointer_UTF8 (c.file));
        ASSERT_TRUE (file.existsAsFile()) << c.typed;
        EXPECT_EQ (readRoot (file)->getStringAttribute ("presetName"), juce::String (juce::CharPointer_UTF8 (c.name)));
        EXPECT_EQ (bar->getNotice(), nullptr) << c.typed;
    }

    // Counted after the accepted saves, so a refused name must leave the number as it is.
    const auto before = PresetManager::userFolder().findChildFiles (juce::File::findFiles, false).size();

    // What the name field can hand back: any character.
    for (const auto* typed : { "back\\slash", "bell\x07", "tab\tname", "   " })
    {
        // A known name to compare with: a refused save must not replace it.
        manager().presetNameValue = "Previous";
        bar->savePreset (false);
        choose (typed);
        EXPECT_EQ (PresetManager::userFolder().findChildFiles (juce::File::findFiles, false).size(), before) << typed;
        EXPECT_EQ (manager().presetNameValue.toString(), "Previous");
        ASSERT_NE (bar->getNotice(), nullptr) << typed;
        EXPECT_TRUE (bar->getNotice()->getMessage().startsWith ("Not saved"));
        // Dismissed in each round, so that the next name has to raise a notice of its own.
        bar->getNotice()->getOkButton().onClick();
        EXPECT_EQ (bar->getNotice(), nullptr);
    }

    // A name too long for a file name is refused for being too long.
    bar->savePreset (false);
    choose (juce::String::repeatedString ("n", 1000));
    ASSERT_NE (bar->getNotice(), nullptr);
    EXPECT_TRUE (bar->getNotice()->getMessage().startsWith ("Not saved: the name is too long")) << bar->getNotice()->getMessage();
    EXPECT_EQ (PresetManager::userFolder().findChildFiles (juce::File::findFiles, false).size(), before);
}

TEST (UserPresetFiles, NameRules)
{
    // "." and ".." are refused as the names of directories, and ".. " too, since trailing spaces
    // are not counted. Three dots are an ordinary name.
    const struct { const char* name; bool ok; } cases[] {
        { "Lead #2 @home", true }, { "Pad v1.5", true }, { "  leading", true }, { "trailing  ", true },
        { "\xe7\x99\xba", true }, { "", false }, { "  ", false }, { ".", false }, { "..", false }, { ".. ", false },
        { "a/b", false }, { "a\\b", false }, { "bell\x07", false }, { "del\x7f", false }, { "new\nline", false },
        { "...", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UserPresetFiles::problemWithName (juce::CharPointer_UTF8 (c.name)).isEmpty(), c.ok) << c.name;

    // A file name holds 255 bytes: the name, then ".noodle".
    const auto accented = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"));
    // ".noodle" takes 7 of the 255 bytes and leaves 248. The accented letter takes two bytes, so
    // 124 of them fit exactly and 125 make 250, which is too many. The 248 letters with three
    // spaces pass because trailing spaces do not go into the file name.
    const struct { juce::String name; bool ok; } lengths[] {
        { juce::String::repeatedString ("a", 248), true }, { juce::String::repeatedString ("a", 249), false },
        { juce::String::repeatedString (accented, 124), true }, { juce::String::repeatedString (accented, 125), false },
        { juce::String::repeatedString ("a", 248) + "   ", true }, { juce::String::repeatedString ("a", 1000), false },
    };

    for (const auto& c : lengths)
    {
        const auto problem = UserPresetFiles::problemWithName (c.name);
        EXPECT_EQ (problem.isEmpty(), c.ok) << c.name.length();
        if (! c.ok)
        {
            EXPECT_TRUE (problem.startsWith ("the name is too long")) << problem;
        }
    }

    // The extension is recognised in upper case too, while another ending such as ".v2" stays part
    // of the name.
    EXPECT_EQ (UserPresetFiles::presetNameFromTyped ("Pad.NOODLE"), "Pad");
    EXPECT_EQ (UserPresetFiles::presetNameFromTyped ("Pad.v2"), "Pad.v2");
}

TEST_F (PresetManagerUITest, ExistingFileAsksBeforeOverwriting)
{
    const auto existing = writePreset ({ "User", "Keep", "", "Old" });
    makeLibrary ({});
    makeBar();
    const auto text = existing.loadFileAsString();

    save ("Keep.noodle");
    auto* prompt = bar->getOverwritePrompt();
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getQuestionLabel().getText(), "Overwrite?");
    // The prompt covers the bar of 500 by 35 with a margin of 2 on each side: 496 by 31.
    EXPECT_EQ (prompt->getBounds(), juce::Rectangle<int> (2, 2, 496, 31));

    prompt->getNoButton().onClick();
    EXPECT_EQ (bar->getOverwritePrompt(), nullptr);
    EXPECT_EQ (existing.loadFileAsString(), text);

    // Answering No ended the first save, so a new one is needed. It brings a new prompt, and the
    // earlier pointer must not be used again.
    save ("Keep.noodle");
    bar->getOverwritePrompt()->getYesButton().onClick();
    EXPECT_EQ (bar->getOverwritePrompt(), nullptr);
    EXPECT_NE (existing.loadFileAsString(), text);
    EXPECT_EQ (readRoot (existing)->getStringAttribute ("Genre"), "");   // the live state's, not the old file's
    EXPECT_EQ (manager().currentPresetPath, existing.getFullPathName());
}

TEST_F (PresetManagerUITest, FailedSaveKeepsNamePathAndModifiedState)
{
    const auto file = writePreset ({ "User", "Current" });
    makeLibrary ({});
    loadPreset (file);
    makeBar();
    rig->processor.setPlainValue ("LADDER_RES", 0.7f);
    rig->flush();
    tick();
    // The mark has to be there before the save fails, or its presence afterwards would prove
    // nothing.
    ASSERT_EQ (shownName(), "Current*");
    const auto protectedBefore = rig->processor.parameters.state["Protected"];

    // A name this long leaves no room for the temporary file of a safe write.
    save (juce::String::repeatedString ("y", 243));

    // A successful save changes the name, the path and Protected, so a failed one has to leave all
    // three as they were.
    EXPECT_EQ (manager().presetNameValue.toString(), "Current");
    EXPECT_EQ (manager().currentPresetPath, file.getFullPathName());
    EXPECT_EQ (rig->processor.parameters.state["Protected"], protectedBefore);
    ASSERT_NE (bar->getNotice(), nullptr);
    EXPECT_TRUE (bar->getNotice()->getMessage().contains ("could not be saved"));
    tick();
    EXPECT_EQ (shownName(), "Current*");
}

TEST_F (PresetManagerUITest, CancelledSaveChangesNothing)
{
    makeLibrary ({});
    makeBar();
    manager().presetNameValue = "Before";

    bar->savePreset (true);
    // An empty answer means cancelled and passes without a notice, unlike a typed name of blanks,
    // which is refused with one.
    choose ({});

    EXPECT_EQ (manager().presetNameValue.toString(), "Before");
    EXPECT_TRUE (PresetManager::userFolder().findChildFiles (juce::File::findFiles, false).isEmpty());
    EXPECT_EQ (bar->getNotice(), nullptr);
}

TEST_F (PresetManagerUITest, SaveRecordsTheOrientationOfTheClick)
{
    makeLibrary ({});
    FakeVoice voices[2] { { { 0.5f, -0.25f, 0.125f, 0.75f } }, { { -0.1f, 0.2f, -0.3f, 0.4f } } };
    // Looks at voices at the moment of each call, so the test controls what a save sees. An index
    // other than 0 or 1 yields no orientation.
    manager().readVoiceQuaternion = [&voices] (int index) -> std::optional<VoiceQuaternion>
    {
        if (index < 0 || index >= 2)
            return std::nullopt;

        return voices[index].rotation;
    };
    makeBar();

    bar->savePreset (false);
    voices[0].rotation = { 9.0f, 9.0f, 9.0f, 9.0f };   // the oscillator turns on while the dialog is open
    choose ("Turned");

    // The values from before the turn: the second of voice 0 and the fourth of voice 1, not the 9
    // set while the name was awaited.
    EXPECT_NEAR (rig->processor.plainValue ("ZYOSC_QUAT_I_0"), -0.25f, 1.0e-4f);
    EXPECT_NEAR (rig->processor.plainValue ("ZYOSC_QUAT_K_1"), 0.4f, 1.0e-4f);

    // Later saves read the live orientation again.
    save ("Turned Again");
    // Voice 0 still stands at 9, so the orientation recorded for the first save is not reused.
    EXPECT_NEAR (rig->processor.plainValue ("ZYOSC_QUAT_I_0"), 9.0f, 1.0e-3f);
}

TEST_F (PresetManagerUITest, StepsThroughTheRowsLoadingEach)
{
    // The last value is the preset's LADDER_FREQ, different in each file so that the parameter
    // shows which one was loaded.
    const auto a = writePreset ({ "User", "A", "", "", "", 0, 0, "", 100.0f });
    const auto b = writePreset ({ "User", "B", "", "", "", 0, 0, "", 200.0f });
    makeLibrary ({});
    loadPreset (a);
    makeBar();
    pumpMessages (20);
    ASSERT_EQ (bar->presetsExplorer.selectedRow, 0);

    // Already on the first row: stepping back stays there and does not wrap round to the last.
    bar->prevButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (manager().currentPresetPath, a.getFullPathName());

    bar->nextButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (manager().currentPresetPath, b.getFullPathName());
    EXPECT_NEAR (rig->processor.plainValue ("LADDER_FREQ"), 200.0f, 0.5f);

    // Row 1 is the last, so another step forward keeps both the row and the loaded preset.
    bar->nextButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (bar->presetsExplorer.selectedRow, 1);
    EXPECT_EQ (manager().currentPresetPath, b.getFullPathName());
}

TEST_F (PresetManagerUITest, EmptyTableStepsToNoRow)
{
    makeLibrary ({});
    makeBar();
    // With no rows there is no valid index to stop at, so the selection has to stay at -1 and not
    // become row 0.
    bar->stepPreset (1);
    EXPECT_EQ (bar->presetsExplorer.selectedRow, -1);
}
