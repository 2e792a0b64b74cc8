#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "editor/LiveEditor.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "support/ForkCounter.h"
#include "visuals/support/ScreenGrab.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kDialogWaitMs = 5000;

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

juce::Array<juce::File> userPresetFiles()
{
    return PresetPaths::userFolder().findChildFiles (juce::File::findFiles, false);
}

class PresetSaveDialog : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_GE (forksSoFar(), 0);   // counting from here on
        ASSERT_TRUE (live.hasWindow());
        writePreset ({ PresetPaths::userBankName, "Morning" });
        PresetPaths::userFolder().getChildFile ("Notes.txt").replaceWithText ("not a preset");
        forksBefore = forksSoFar();
    }

    void TearDown() override
    {
        // Whatever a failed step left open goes with the editor, which owns it.
        live.editor.reset();
        EXPECT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; },
                                        kDialogWaitMs));
    }

    PresetManager& manager() { return *live.rig.processor.presetManager; }
    PresetManagerUI& bar() { return live.content().menu.presetManagerUi; }
    // The open save dialog, in the editor or (where it should not be) on the desktop.
    juce::FileChooserDialogBox* dialog()
    {
        if (auto* inEditor = findIn<juce::FileChooserDialogBox> (*live.editor))
            return inEditor;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* onDesktop = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
                return onDesktop;
        return nullptr;
    }

    // Opens the dialog with a click on the bar's save button, as a user does.
    juce::FileChooserDialogBox* openDialog()
    {
        live.clickCentre (bar().saveButton);
        pumpMessagesUntil ([this] { return dialog() != nullptr && dialog()->isShowing(); }, kDialogWaitMs);
        return dialog();
    }

    juce::TextButton* button (const juce::String& text)
    {
        return findIn<juce::TextButton> (*dialog(), [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    // Types into whatever has the keyboard focus, through the window.
    void type (const juce::String& text)
    {
        for (auto c : text)
            live.editor->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    }

    // Clicks a dialog button and waits for the dialog to have gone (its answer is given first).
    bool clickAndWaitForClose (const juce::String& buttonText)
    {
        auto* target = button (buttonText);
        if (target == nullptr)
            return false;
        live.clickCentre (*target);
        return pumpMessagesUntil ([this] { return dialog() == nullptr; }, kDialogWaitMs);
    }

    LiveEditor live { GetParam() };
    int forksBefore = 0;
};
} // namespace

// The save dialog may open while audio plays, and a fork of a host process makes every page the
// audio thread writes afterwards take a copy-on-write fault (a dropout). The system's dialog forks
// ("which", then zenity or kdialog): the framework's own opens inside the editor instead, over
// the live views (whose OpenGL windows would cover it), in the User folder, for preset files.
// A name typed there and saved becomes a user preset; Cancel saves nothing.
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

    EXPECT_EQ (box->getParentComponent(), live.editor.get());
    EXPECT_TRUE (live.editor->getLocalBounds().contains (box->getBounds())) << box->getBounds().toString();
    EXPECT_GE (box->getWidth(), 500);
    EXPECT_GE (box->getHeight(), 400);
    EXPECT_EQ (box->getName(), "Please enter the name of the preset to save");
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_EQ (countChildWindows (*live.editor), 0) << "an OpenGL window over the dialog";

    auto* browser = findIn<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), userFolder.getFullPathName());
    EXPECT_TRUE (browser->isSaveMode());
    ASSERT_NE (button ("Save"), nullptr);
    EXPECT_FALSE (button ("Save")->isEnabled()) << "nothing to save under yet";

    // The list (filled on the browser's own thread) shows the preset, not the other file.
    auto* list = findIn<juce::FileListComponent> (*browser);
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (pumpMessagesUntil ([list] { return list->getModel()->getNumRows() == 1; },
                                    kDialogWaitMs));
    EXPECT_TRUE (browser->isFileSuitable (userFolder.getChildFile ("Morning.noodle")));
    EXPECT_FALSE (browser->isFileSuitable (userFolder.getChildFile ("Notes.txt")));
    live.editor->getPeer()->performAnyPendingRepaintsNow();
    saveScreenshot (grabScreenArea (*live.editor), GetParam() ? "preset_save_dialog_gl" : "preset_save_dialog");

    // The name field has the keys, as it had in the system's dialog.
    type ("Evening");
    EXPECT_EQ (browser->getSelectedFile (0).getFullPathName(), userFolder.getChildFile ("Evening").getFullPathName());
    EXPECT_TRUE (pumpMessagesUntil ([this] { return button ("Save")->isEnabled(); }, kDialogWaitMs));
    ASSERT_TRUE (clickAndWaitForClose ("Save"));

    const auto saved = userFolder.getChildFile ("Evening.noodle");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (manager().currentPresetPath, saved.getFullPathName());
    EXPECT_EQ (manager().presetNameValue.toString(), "Evening");
    EXPECT_EQ (countChildWindows (*live.editor), showingOpenGLViews (*live.editor)) << "the live views are back";

    // Cancel: the dialog goes, and nothing is written.
    const auto before = userPresetFiles();
    ASSERT_NE (openDialog(), nullptr);
    type ("Discarded");
    ASSERT_TRUE (clickAndWaitForClose ("Cancel"));
    EXPECT_FALSE (userFolder.getChildFile ("Discarded.noodle").exists());
    EXPECT_EQ (userPresetFiles(), before);
    EXPECT_EQ (manager().presetNameValue.toString(), "Evening");
    EXPECT_EQ (countChildWindows (*live.editor), showingOpenGLViews (*live.editor)) << "the live views are back";

    EXPECT_EQ (forksSoFar(), forksBefore) << "a child process was started";

    // A host may close the editor while the dialog is open: the dialog goes with it, unanswered.
    ASSERT_NE (openDialog(), nullptr);
    type ("Abandoned");
    live.editor.reset();
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; },
                                    kDialogWaitMs));
    EXPECT_EQ (userPresetFiles(), before);
}

INSTANTIATE_TEST_SUITE_P (OpenGLOnAndOff, PresetSaveDialog, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& paramInfo) { return paramInfo.param ? "OpenGL" : "Software"; });
