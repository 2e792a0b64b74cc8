/*
 * Checks where an edit made in the preset browser's details boxes ends up: in the index item, the
 * table row, the preset's file and, for the loaded preset, the live state. A test writes its
 * preset files, builds the library, loads a preset if it needs one, and then creates the explorer.
 * Typing is imitated by filling a box and calling the explorer's listener. The index follows after
 * a short delay, while the file waits for the box to lose focus, so the tests look at both places
 * at each stage.
 */
#include "BrowserTestSupport.h"

#include "browser/PresetsExplorer.h"
#include "presets/PresetFileIO.h"
#include "services/ZYOSingleton.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The tests dereference the result directly, so the file passed in has to hold a readable preset.
std::unique_ptr<juce::XmlElement> readRoot (const juce::File& file)
{
    return PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);
}

// Typing into a details box, as the editor reports it.
void type (PresetsExplorer& explorer, MyTexEd& box, const juce::String& text)
{
    // The false keeps setText from notifying listeners, so the call below is the one report the
    // explorer gets.
    box.editor.setText (text, false);
    explorer.textEditorTextChanged (box.editor);
}
} // namespace

class PresetDetailsTest : public BrowserTest
{
protected:
    void makeExplorer()
    {
        explorer = std::make_unique<PresetsExplorer> (manager(), [] {});
        explorer->setSize (1000, 400);
        pumpMessages (20);
    }

    // Returns the first match, or -1 when no row has the name. Callers use the result as an index,
    // so they ask for presets they have just written.
    int rowNamed (const juce::String& name) const
    {
        for (size_t row = 0; row < explorer->entries.size(); ++row)
            if (explorer->entries[row].name == name)
                return (int) row;

        return -1;
    }

    // The config belongs to a singleton and outlives the test, so a test that sets godMode has to
    // call this itself; gtest does not run it.
    void tearDownGodMode() { ZYOSingleton::getInstance()->config.godMode = false; }

    // As a member of the derived fixture it is destroyed before the members of BrowserTest.
    std::unique_ptr<PresetsExplorer> explorer;
};

// The edited preset is also the loaded one, so the replacement name has to reach the box, the
// index, the row, the file and the live state alike.
TEST_F (PresetDetailsTest, EmptiedNameBecomesHorseEverywhere)
{
    const auto file = writePreset ({ "User", "Gentle", "Ann", "Pad", "calm" });
    makeLibrary ({});
    loadPreset (file);
    makeExplorer();
    // The row of the loaded preset is selected without a click, and the edit below relies on that.
    ASSERT_EQ (explorer->selectedRow, 0);

    type (*explorer, explorer->nameBox, "");
    explorer->textEditorFocusLost (explorer->nameBox.editor);
    pumpMessages (20);

    EXPECT_EQ (explorer->nameBox.editor.getText(), "Horse");
    EXPECT_EQ (itemNamed ("Horse"), explorer->selectedItem);
    EXPECT_EQ (explorer->entries[0].name, "Horse");
    EXPECT_EQ (readRoot (file)->getStringAttribute ("presetName"), "Horse");
    EXPECT_EQ (rig->processor.parameters.state["presetName"].toString(), "Horse");
    EXPECT_EQ (manager().presetNameValue.toString(), "Horse");
    manager().modifiedCheckPending = true;
    EXPECT_FALSE (manager().checkModified());   // renaming the loaded preset is not a change of sound
}

TEST_F (PresetDetailsTest, WriteBackChangesOnlyTheThreeDetailsAndKeepsTheFileLayout)
{
    const auto file = writePreset ({ "User", "Gentle", "Ann", "Pad", "calm", 1, 2, "0" });
    makeLibrary ({});
    makeExplorer();

    // Read before the edit, so that the expected text can be built from the file's original
    // content.
    const auto before = readRoot (file);
    auto* item = itemNamed ("Gentle");
    item->setAttribute ("Protected", "1");   // the index may say anything else: only the details are written
    explorer->table.selectRow (0);

    type (*explorer, explorer->genreBox, "Drone");
    type (*explorer, explorer->descriptionBox, "line one\nline two with a long description that wraps past sixty columns");
    explorer->textEditorFocusLost (explorer->genreBox.editor);

    // Comparing the whole text, not single attributes, also catches an added, lost or reordered
    // attribute.
    auto expected = std::make_unique<juce::XmlElement> (*before);
    expected->setAttribute ("Genre", "Drone");
    expected->setAttribute ("Description", "line one\nline two with a long description that wraps past sixty columns");

    // Byte for byte what the framework's default layout gives: XML header, CR LF, wrap at 60.
    const auto text = file.loadFileAsString();
    EXPECT_EQ (text, expected->toString());
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With each CR LF pair removed, a remaining LF would be a bare one. The line break typed into
    // the description does not count, because the XML writer stores it in the attribute as a
    // character reference.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_FALSE (readRoot (file)->hasAttribute ("Path"));
    // The index item was set to 1 above while the file still holds the 0 it was written with, so
    // the item's other attributes do not leak into the file.
    EXPECT_EQ (readRoot (file)->getStringAttribute ("Protected"), "0");
}

TEST_F (PresetDetailsTest, TypingCommitsToTheIndexAfter100msAndTheFileOnFocusLoss)
{
    const auto file = writePreset ({ "User", "Gentle", "", "Pad" });
    makeLibrary ({});
    makeExplorer();
    explorer->table.selectRow (0);

    for (const auto* text : { "D", "Dr", "Dro", "Dron", "Drone" })
        type (*explorer, explorer->genreBox, text);

    // The message loop has not run since the typing, so the commit timer cannot have fired yet.
    EXPECT_TRUE (explorer->editCommitPending);
    EXPECT_EQ (itemNamed ("Gentle")->getStringAttribute ("Genre"), "Pad");

    // The result is not checked here: a timeout shows up as the old genre in the next expectation.
    pumpMessagesUntil ([this] { return ! explorer->editCommitPending; }, 1000);
    EXPECT_EQ (itemNamed ("Gentle")->getStringAttribute ("Genre"), "Drone");
    EXPECT_EQ (explorer->entries[0].genre, "Drone");
    EXPECT_EQ (manager().browserEditPath, file.getFullPathName());
    EXPECT_EQ (readRoot (file)->getStringAttribute ("Genre"), "Pad");   // not yet written

    explorer->textEditorFocusLost (explorer->genreBox.editor);
    EXPECT_EQ (readRoot (file)->getStringAttribute ("Genre"), "Drone");
}

TEST_F (PresetDetailsTest, FocusLossWithin100msWritesTheNewText)
{
    const auto file = writePreset ({ "User", "Gentle", "", "Pad" });
    makeLibrary ({});
    makeExplorer();
    explorer->table.selectRow (0);

    type (*explorer, explorer->nameBox, "Gentler");
    // Losing the focus has to commit the pending text first, or the file would get the old name.
    explorer->textEditorFocusLost (explorer->nameBox.editor);   // at once, before the commit timer

    EXPECT_FALSE (explorer->editCommitPending);
    EXPECT_EQ (readRoot (file)->getStringAttribute ("presetName"), "Gentler");
    EXPECT_NE (itemNamed ("Gentler"), nullptr);
}

TEST_F (PresetDetailsTest, SelectingAnotherRowWhileTypingKeepsTheEditWithItsRow)
{
    const auto first = writePreset ({ "User", "Alpha", "", "Pad" });
    const auto second = writePreset ({ "User", "Beta", "", "Lead" });
    makeLibrary ({});
    makeExplorer();
    const auto secondText = second.loadFileAsString();

    explorer->table.selectRow (rowNamed ("Alpha"));
    type (*explorer, explorer->nameBox, "Alpha Prime");
    // The pending name has to go to Alpha's item before the boxes are refilled, or it would be
    // lost or land on Beta.
    explorer->table.selectRow (rowNamed ("Beta"));   // within 100 ms of the typing

    EXPECT_NE (itemNamed ("Alpha Prime"), nullptr);
    EXPECT_NE (itemNamed ("Beta"), nullptr);
    EXPECT_EQ (explorer->nameBox.editor.getText(), "Beta");

    // 150 ms is longer than the 100 ms commit delay, so a timer left running would have fired by
    // now.
    pumpMessages (150);   // no late commit lands in the new row
    EXPECT_NE (itemNamed ("Beta"), nullptr);

    // The selection is already on Beta, yet the unwritten edit belongs to Alpha: Alpha's file gets
    // the new name and Beta's text stays identical.
    explorer->textEditorFocusLost (explorer->nameBox.editor);
    EXPECT_EQ (readRoot (first)->getStringAttribute ("presetName"), "Alpha Prime");
    EXPECT_EQ (second.loadFileAsString(), secondText);
}

// Counterpart of the Horse test: here the edited row is not the loaded preset, so the live state
// keeps its name.
TEST_F (PresetDetailsTest, EditingAnotherPresetLeavesTheLoadedOneAlone)
{
    const auto loaded = writePreset ({ "User", "Loaded", "", "Pad" });
    const auto other = writePreset ({ "User", "Other", "", "Lead" });
    makeLibrary ({});
    loadPreset (loaded);
    makeExplorer();

    // Select the row without loading it, as the bar's state would be while browsing.
    const auto row = rowNamed ("Other");
    explorer->selectedRow = row;
    explorer->selectedItem = explorer->entries[(size_t) row].item;
    explorer->showPresetDetails (row);

    type (*explorer, explorer->nameBox, "Other Renamed");
    explorer->textEditorFocusLost (explorer->nameBox.editor);

    EXPECT_EQ (readRoot (other)->getStringAttribute ("presetName"), "Other Renamed");
    EXPECT_EQ (rig->processor.parameters.state["presetName"].toString(), "Loaded");
    EXPECT_EQ (readRoot (loaded)->getStringAttribute ("presetName"), "Loaded");
}

TEST_F (PresetDetailsTest, FailedWriteKeepsThePreviousDetailsAndSaysSo)
{
    // A file name this long leaves no room for the temporary file of a safe write.
    const auto longName = juce::String::repeatedString ("x", 243);
    const auto file = writePreset ({ "User", longName, "", "Pad" });
    // The name's 243 bytes and the 7 of ".noodle" make 250, within the 255 a file name may hold,
    // so the preset itself can be written.
    ASSERT_TRUE (file.existsAsFile());
    makeLibrary ({});
    loadPreset (file);
    makeExplorer();
    manager().modifiedCheckPending = true;
    // Establishes that the preset counts as unmodified, so the same check after the failed write
    // shows that nothing was left changed.
    ASSERT_FALSE (manager().checkModified());

    type (*explorer, explorer->nameBox, "Renamed");
    explorer->textEditorFocusLost (explorer->nameBox.editor);

    ASSERT_NE (explorer->getDetailsNotice(), nullptr);
    EXPECT_TRUE (explorer->getDetailsNotice()->isVisible());
    // The new name had already been typed and committed, so a failed write has to put the old one
    // back in the index, the box and the live state.
    EXPECT_NE (itemNamed (longName), nullptr);
    EXPECT_EQ (itemNamed ("Renamed"), nullptr);
    EXPECT_EQ (explorer->nameBox.editor.getText(), longName);
    EXPECT_EQ (readRoot (file)->getStringAttribute ("presetName"), longName);
    EXPECT_EQ (rig->processor.parameters.state["presetName"].toString(), longName);
    manager().modifiedCheckPending = true;
    EXPECT_FALSE (manager().checkModified());

    // Pressing OK removes the notice, so a pointer to it must not be kept across this call.
    explorer->getDetailsNotice()->getOkButton().onClick();
    EXPECT_EQ (explorer->getDetailsNotice(), nullptr);
}

TEST_F (PresetDetailsTest, ProtectedPresetsAreReadOnlyUnlessGodMode)
{
    makeLibrary ({ { "Factory", "Bells ", "", "Keys", "", 0, 0, "1" } });
    makeExplorer();

    juce::LookAndFeel_V4 look;
    // A marker colour: a box that has no outline colour of its own falls back to the look and feel
    // and reports this one.
    look.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff123456));
    explorer->setLookAndFeel (&look);

    explorer->selectedRow = 0;
    explorer->selectedItem = explorer->entries[0].item;
    explorer->showPresetDetails (0);

    for (auto* box : { &explorer->nameBox, &explorer->genreBox, &explorer->descriptionBox })
    {
        EXPECT_TRUE (box->locked);
        EXPECT_TRUE (box->editor.isReadOnly());
        EXPECT_EQ (box->editor.findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff123456));
        // The padlock starts one and a half of its widths to the left of the editor's right edge.
        EXPECT_FLOAT_EQ (box->lockPosition.x, (float) box->editor.getRight() - 1.5f * MyTexEd::padlockWidth);
    }

    const auto single = explorer->nameBox.editor.getBounds();
    // The halved height is an integer, so a box 25 high has its middle 12 below its top, and the
    // padlock starts 10 above that.
    EXPECT_FLOAT_EQ (explorer->nameBox.lockPosition.y, (float) (single.getY() + single.getHeight() / 2) - 10.0f);

    ZYOSingleton::getInstance()->config.godMode = true;
    // Changing the flag does not touch the boxes; the details have to be shown again for it to
    // take effect.
    explorer->showPresetDetails (0);

    for (auto* box : { &explorer->nameBox, &explorer->genreBox, &explorer->descriptionBox })
    {
        EXPECT_FALSE (box->locked);
        EXPECT_FALSE (box->editor.isReadOnly());
        // An editable box sets its own colours, which win over the marker in the look and feel.
        EXPECT_EQ (box->editor.findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff78a6b5));
        EXPECT_EQ (box->editor.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xffffb6c1));
    }

    tearDownGodMode();
    // The look is a local variable while the explorer lives on in the fixture, so it has to be
    // detached before the test returns.
    explorer->setLookAndFeel (nullptr);
}

TEST_F (PresetDetailsTest, ReturnStartsANewLineOnlyInTheDescription)
{
    makeLibrary ({});
    makeExplorer();
    EXPECT_TRUE (explorer->descriptionBox.editor.isMultiLine());
    EXPECT_TRUE (explorer->descriptionBox.editor.getReturnKeyStartsNewLine());
    EXPECT_FALSE (explorer->nameBox.editor.isMultiLine());
    EXPECT_FALSE (explorer->genreBox.editor.getReturnKeyStartsNewLine());
    EXPECT_EQ (explorer->genreBox.editor.getTextToShowWhenEmpty(), "Genre");
}

// The real thing on a desktop window: focus moves away and the edit reaches the file.
TEST_F (PresetDetailsTest, PressOutsideAFocusedBoxEndsTheEditAndWritesTheFile)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    ScopedPointerLock displayLock;   // keyboard focus is one per display, like the pointer
    const auto file = writePreset ({ "User", "Gentle", "", "Pad" });
    makeLibrary ({});
    makeExplorer();
    explorer->table.selectRow (0);

    // A component needs a native window of its own, or a parent that has one, before it can take
    // the keyboard focus.
    explorer->addToDesktop (0);
    explorer->setVisible (true);
    auto& editor = explorer->genreBox.editor;

    // The window takes the focus once the X server has mapped it: asked again until it has.
    ASSERT_TRUE (pumpMessagesUntil ([&editor]
    {
        if (! editor.hasKeyboardFocus (false))
            editor.grabKeyboardFocus();
        return editor.hasKeyboardFocus (false);
    }, 5000)) << "the box never got the keyboard focus";

    editor.moveCaretToEnd();
    // Unlike type(), this goes through the editor's own change report, which is posted as a
    // message; the queue has to run before the explorer hears of it.
    editor.insertTextAtCaret ("!");
    pumpMessages (10);

    // A press on the table, outside the box, as the desktop watcher sees it.
    const auto where = explorer->table.getScreenBounds().getCentre().toFloat();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), explorer->table.getLocalPoint (nullptr, where),
                                  {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &explorer->table, &explorer->table, juce::Time::getCurrentTime(),
                                  explorer->table.getLocalPoint (nullptr, where), juce::Time::getCurrentTime(), 1, false);
    // The converted event has its position in the editor's coordinates but still names the table
    // as the component first pressed.
    editor.mouseDown (press.getEventRelativeTo (&editor));

    EXPECT_FALSE (editor.hasKeyboardFocus (false));
    pumpMessagesUntil ([&file] { return readRoot (file)->getStringAttribute ("Genre") != "Pad"; }, 1000);   // focus loss is reported async
    EXPECT_EQ (readRoot (file)->getStringAttribute ("Genre"), "Pad!");
    explorer->removeFromDesktop();
}
