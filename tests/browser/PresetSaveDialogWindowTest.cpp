#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "browser/PresetNameDialog.h"
#include "editor/LiveEditor.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "support/ForkCounter.h"
#include "visuals/support/ScreenGrab.h"

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kDialogWaitMs = 5000;
using SaveDialog = PresetNameDialog;

template <typename Type>
Type* findIn (juce::Component& root, const std::function<bool (Type&)>& wanted = nullptr)
{
    if (auto* found = dynamic_cast<Type*> (&root); found != nullptr && (wanted == nullptr || wanted (*found)))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findIn<Type> (*child, wanted))
            return found;
    return nullptr;
}

// The names in the User folder, read with the standard library: the framework's listing is what
// cannot take a name that is not UTF-8.
std::set<std::string> userFolderNames()
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator (PresetPaths::userFolder().getFullPathName().toStdString(), error))
        names.insert (entry.path().filename().string());
    return names;
}

// A name that is not UTF-8 (a Latin-1 "a" with grave accent, then plain letters), as preset packs
// unpacked from old archives carry.
const std::string foreignName = std::string ("\xe0") + "rpeggio.noodle";

class PresetSaveDialog : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_GE (forksSoFar(), 0);   // counting from here on
        ASSERT_TRUE (live.hasWindow());
        morning = writePreset ({ PresetPaths::userBankName, "Morning" });
        PresetPaths::userFolder().getChildFile ("Notes.txt").replaceWithText ("not a preset");
        // The window has the keyboard focus, as a window a user clicks in does: the server's focus
        // event has come (it hands the focus to the editor), so it cannot come after the click.
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
        live.editor->getPeer()->grabFocus();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return juce::Component::getCurrentlyFocusedComponent() == live.editor.get(); },
                                        kDialogWaitMs));
        forksBefore = forksSoFar();
    }

    void TearDown() override
    {
        // Whatever a failed step left open goes with the editor, which owns it.
        live.editor.reset();
    }

    PresetManager& manager() { return *live.rig.processor.presetManager; }
    PresetManagerUI& bar() { return live.content().menu.presetManagerUi; }
    SaveDialog* dialog() { return findIn<SaveDialog> (*live.editor); }

    juce::TextEditor* focusedField()
    {
        auto* box = dialog();
        auto* focused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
        return box != nullptr && box->isParentOf (focused) ? focused : nullptr;
    }

    // Opens the dialog with a click on the bar's save button, as a user does, and waits for its
    // name field to have the keys.
    SaveDialog* openDialog()
    {
        live.clickCentre (bar().saveButton);
        pumpMessagesUntil ([this] { return dialog() != nullptr && dialog()->isShowing() && focusedField() != nullptr; },
                           kDialogWaitMs);
        return focusedField() != nullptr ? dialog() : nullptr;
    }

    juce::TextButton* button (const juce::String& text)
    {
        auto* box = dialog();
        return box == nullptr ? nullptr
                              : findIn<juce::TextButton> (*box, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    // Keys go through the window to whatever has the keyboard focus, then the messages they
    // posted (a text field's Return and Escape, a button's click) are handled.
    void press (const juce::KeyPress& key)
    {
        live.editor->getPeer()->handleKeyPress (key);
        settle();
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            live.editor->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
        settle();
    }

    void settle()
    {
        auto handled = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([handled] { *handled = true; });
        ASSERT_TRUE (pumpMessagesUntil ([handled] { return *handled; }, kDialogWaitMs));
    }

    bool waitForClose()
    {
        return pumpMessagesUntil ([this] { return dialog() == nullptr; }, kDialogWaitMs);
    }

    LiveEditor live { GetParam() };
    juce::File morning;
    int forksBefore = 0;
};

const juce::KeyPress returnKey { juce::KeyPress::returnKey };
const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };
} // namespace

// The save dialog may open while audio plays, and a fork of a host process makes every page the
// audio thread writes afterwards take a copy-on-write fault (a dropout): it opens inside the
// editor, over the live views (whose OpenGL windows would cover it), with its name field focused,
// and asks for a name only. A name typed there and saved becomes a user preset; Cancel saves
// nothing; a host closing the editor takes the dialog with it, unanswered.
TEST_P (PresetSaveDialog, OpensInTheEditorWithoutAProcessSavesOnSaveAndNothingOnCancel)
{
    const auto userFolder = PresetPaths::userFolder();
    if (GetParam())
    {
        ASSERT_GT (countChildWindows (*live.editor), 0) << "no OpenGL view to cover the dialog";
    }
    auto* box = openDialog();
    EXPECT_EQ (forksSoFar(), forksBefore) << "a child process was started";
    ASSERT_NE (box, nullptr);

    EXPECT_TRUE (live.editor->isParentOf (box));
    EXPECT_TRUE (live.editor->getScreenBounds().contains (box->getScreenBounds())) << box->getScreenBounds().toString();
    EXPECT_EQ (box->getTitle(), "Please enter the name of the preset to save");
    EXPECT_EQ (countChildWindows (*live.editor), 0) << "an OpenGL window over the dialog";
    EXPECT_EQ (findIn<juce::FileBrowserComponent> (*live.editor), nullptr) << "a folder listing";
    EXPECT_EQ (focusedField(), &box->getNameField());
    ASSERT_NE (button ("Save"), nullptr);
    EXPECT_FALSE (button ("Save")->isEnabled()) << "nothing to save under yet";

    type ("Evening");
    EXPECT_EQ (box->getNameField().getText(), "Evening");
    EXPECT_TRUE (button ("Save")->isEnabled());
    live.clickCentre (*button ("Save"));
    ASSERT_TRUE (waitForClose());

    const auto saved = userFolder.getChildFile ("Evening.noodle");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (manager().currentPresetPath, saved.getFullPathName());
    EXPECT_EQ (manager().presetNameValue.toString(), "Evening");
    EXPECT_EQ (countChildWindows (*live.editor), showingOpenGLViews (*live.editor)) << "the live views are back";

    // Cancel: the dialog goes, and nothing is written.
    const auto before = userFolderNames();
    ASSERT_NE (openDialog(), nullptr);
    type ("Discarded");
    live.clickCentre (*button ("Cancel"));
    ASSERT_TRUE (waitForClose());
    EXPECT_EQ (userFolderNames(), before);
    EXPECT_EQ (manager().presetNameValue.toString(), "Evening");
    EXPECT_EQ (countChildWindows (*live.editor), showingOpenGLViews (*live.editor)) << "the live views are back";

    EXPECT_EQ (forksSoFar(), forksBefore) << "a child process was started";

    ASSERT_NE (openDialog(), nullptr);
    type ("Abandoned");
    live.editor.reset();
    pumpMessages (50);
    EXPECT_EQ (userFolderNames(), before);
}

// A file whose name is not UTF-8 in the User folder (the framework's directory listing overflows
// the heap on one): the dialog opens, saves on Return and closes on Escape, and the file stays.
TEST_P (PresetSaveDialog, AFileNamedInAnotherEncodingInTheUserFolderChangesNothing)
{
    const auto foreignPath = PresetPaths::userFolder().getFullPathName().toStdString() + "/" + foreignName;
    ASSERT_EQ (::close (::open (foreignPath.c_str(), O_CREAT | O_WRONLY, 0644)), 0);

    ASSERT_NE (openDialog(), nullptr);
    type ("Evening");
    press (returnKey);
    ASSERT_TRUE (waitForClose());
    EXPECT_TRUE (PresetPaths::userFolder().getChildFile ("Evening.noodle").existsAsFile());
    EXPECT_EQ (manager().presetNameValue.toString(), "Evening");

    ASSERT_NE (openDialog(), nullptr);
    press (escapeKey);
    ASSERT_TRUE (waitForClose());

    EXPECT_EQ (userFolderNames(), (std::set<std::string> { "Evening.noodle", "Morning.noodle", "Notes.txt", foreignName }));
}

// Return saves and Escape cancels, in the name field and on the "Overwrite?" strip, which has the
// keys as soon as it shows.
TEST_P (PresetSaveDialog, ReturnAndEscapeAnswerTheNameFieldAndTheOverwriteStrip)
{
    const auto morningText = morning.loadFileAsString();
    const struct
    {
        const char* label;
        const char* typed;
        juce::KeyPress onField;
        juce::KeyPress onStrip;   // none when no strip is expected
        const char* written;      // the file saved, or nothing
    } cases[] {
        { "Escape in the field", "Fresh", escapeKey, {}, nullptr },
        { "Return in the field", "Fresh", returnKey, {}, "Fresh.noodle" },
        { "Escape on the strip", "Morning", returnKey, escapeKey, nullptr },
        { "Return on the strip", "Morning", returnKey, returnKey, "Morning.noodle" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        morning.replaceWithText (morningText);
        PresetPaths::userFolder().getChildFile ("Fresh.noodle").deleteFile();
        manager().presetNameValue = "Before";

        ASSERT_NE (openDialog(), nullptr);
        type (c.typed);
        press (c.onField);
        ASSERT_TRUE (waitForClose());

        if (c.onStrip.isValid())
        {
            ASSERT_TRUE (pumpMessagesUntil ([this] { return bar().getOverwritePrompt() != nullptr; }, kDialogWaitMs));
            auto* strip = bar().getOverwritePrompt();
            EXPECT_EQ (strip->getQuestionLabel().getText(), "Overwrite?");
            ASSERT_TRUE (pumpMessagesUntil ([strip] { return strip->hasKeyboardFocus (true); }, kDialogWaitMs));
            press (c.onStrip);
            EXPECT_TRUE (pumpMessagesUntil ([this] { return bar().getOverwritePrompt() == nullptr; }, kDialogWaitMs));
        }
        else
        {
            EXPECT_EQ (bar().getOverwritePrompt(), nullptr);
        }

        EXPECT_EQ (bar().getNotice(), nullptr);
        const auto fresh = PresetPaths::userFolder().getChildFile ("Fresh.noodle");
        const juce::String written = c.written != nullptr ? c.written : "";
        EXPECT_EQ (fresh.existsAsFile(), written == "Fresh.noodle");
        EXPECT_EQ (morning.loadFileAsString() != morningText, written == "Morning.noodle");
        EXPECT_EQ (manager().presetNameValue.toString(), written.isEmpty() ? "Before" : written.upToLastOccurrenceOf (".", false, false));
    }
}

// A name holding a path separator is refused with the notice that says so: no folder is entered
// and no preset is saved under the last part of the name.
TEST_P (PresetSaveDialog, ANameWithASlashOrBackslashIsRefusedWithItsNotice)
{
    const auto before = userFolderNames();

    for (const auto* typed : { "a/b", "a\\b" })
    {
        SCOPED_TRACE (typed);
        ASSERT_NE (openDialog(), nullptr);
        type (typed);
        press (returnKey);
        ASSERT_TRUE (waitForClose());

        ASSERT_NE (bar().getNotice(), nullptr);
        EXPECT_EQ (bar().getNotice()->getMessage(), "Not saved: a preset name cannot contain / or \\.");
        EXPECT_EQ (userFolderNames(), before);
        EXPECT_FALSE (PresetPaths::userFolder().getChildFile ("a").exists());
        EXPECT_NE (manager().presetNameValue.toString(), "b");

        live.clickCentre (bar().getNotice()->getOkButton());
        EXPECT_TRUE (pumpMessagesUntil ([this] { return bar().getNotice() == nullptr; }, kDialogWaitMs));
    }
}

// The User folder removed while the program runs is made again when the dialog opens, and Return
// on the empty name field saves nothing (no preset named "User" anywhere) until a name is typed.
TEST_P (PresetSaveDialog, ARemovedUserFolderIsMadeAgainAndAnEmptyNameSavesNothing)
{
    const auto userFolder = PresetPaths::userFolder();
    ASSERT_TRUE (userFolder.deleteRecursively());
    ASSERT_FALSE (userFolder.exists());

    auto* box = openDialog();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (userFolder.isDirectory());
    EXPECT_EQ (box->getNameField().getText(), "");

    press (returnKey);
    EXPECT_EQ (dialog(), box) << "Return on an empty name closed the dialog";
    EXPECT_TRUE (userFolderNames().empty());
    EXPECT_FALSE (PresetPaths::presetsRootFolder().getChildFile ("User.noodle").exists());
    EXPECT_FALSE (userFolder.getChildFile ("User.noodle").exists());

    type ("Fresh");
    press (returnKey);
    ASSERT_TRUE (waitForClose());
    EXPECT_EQ (userFolderNames(), (std::set<std::string> { "Fresh.noodle" }));
    EXPECT_EQ (manager().presetNameValue.toString(), "Fresh");
}

INSTANTIATE_TEST_SUITE_P (OpenGLOnAndOff, PresetSaveDialog, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& paramInfo) { return paramInfo.param ? "OpenGL" : "Software"; });

// The dialog at the smallest and the usual screen scale: inside the editor, every part inside the
// dialog and the title whole. A picture of each goes to the build folder for a look.
TEST (PresetSaveDialogLook, FitsTheEditorAtEachScreenScale)
{
    for (const auto scale : { 1.0f, 0.75f })
    {
        SCOPED_TRACE (scale);
        LiveEditor live { false, scale };
        ASSERT_TRUE (live.hasWindow());
        ASSERT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), scale);
        auto& bar = live.content().menu.presetManagerUi;
        bar.savePreset (false);
        auto* box = findIn<PresetNameDialog> (*live.editor);
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (box->isShowing());
        box->getNameField().setText ("Evening Pad");

        EXPECT_TRUE (live.editor->getLocalBounds().contains (live.editor->getLocalArea (box, box->getLocalBounds())));
        for (auto* part : box->getChildren())
            EXPECT_TRUE (box->getLocalBounds().reduced (4).contains (part->getBounds())) << part->getBounds().toString();
        const auto* title = findIn<juce::Label> (*box);
        ASSERT_NE (title, nullptr);
        EXPECT_LE (title->getFont().getStringWidthFloat (title->getText()), (float) title->getWidth() - 2.0f * (float) title->getBorderSize().getLeft());

        saveScreenshot (live.editor->createComponentSnapshot (live.editor->getLocalBounds(), true, scale),
                        "preset_save_dialog_" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
