/*
 * Exercises the preset browser that opens over the editor, and the delete prompt and notices in
 * the preset bar, by driving a real PresetManagerUI inside a plain parent component. Clicks sent
 * with triggerClick arrive through the message queue, so those tests pump messages until the
 * result shows; handlers called directly act at once, apart from the explorer's row refresh, which
 * is pumped for. The live views are replaced by recorders that log what was done to them. Later
 * tests work on real preset files, and the last ones check which paths may be deleted or saved to.
 */
#include "BrowserTestSupport.h"

#include "browser/IntermediatePresetExplorer.h"
#include "browser/PresetManagerUI.h"
#include "browser/UserPresetFiles.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The distance between position and down is the travel a handler sees. Both times are the present,
// so the press counts as a brief one.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> down)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
             &component, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false };
}

// Stand-ins for the live views: what the overlay did to them.
struct FakeViews
{
    juce::Component noiseField, lissajous, chaosGraph;
    std::vector<std::pair<juce::Component*, bool>> stills;
    bool graphPaused = false;
    int framesRequested = 0;

    // The callbacks capture this object, so it has to outlive any use the bar makes of them.
    void wire (FrozenViews& views)
    {
        views.noiseFieldPanel = &noiseField;
        views.lissajousPanel = &lissajous;
        views.chaosGraph = &chaosGraph;
        views.showStaticImage = [this] (juce::Component& c, bool still) { stills.push_back ({ &c, still }); };
        // Reads the same flag that setRenderingPaused writes, so a pause made by the overlay is
        // visible to its own later query.
        views.isRenderingPaused = [this] (juce::Component&) { return graphPaused; };
        views.setRenderingPaused = [this] (juce::Component&, bool paused) { graphPaused = paused; };
        views.requestFrame = [this] (juce::Component&) { ++framesRequested; };
    }
};

// A plain component standing in for the editor, with the bar in its top bar.
struct EditorStandIn : public juce::Component
{
    explicit EditorStandIn (PresetManagerUI& bar, int width = 1670, int height = 960)
    {
        setSize (width, height);
        addAndMakeVisible (bar);
        bar.setBounds (600, 0, 500, 35);
    }

    // The solid white gives the dim layer a known colour to darken in the snapshot test.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};
} // namespace

class BrowserOverlayTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        userFile = writePreset ({ "User", "Mine", "", "", "", 0, 0, "0" });
        factoryFile = writePreset ({ "Factory", "Bells ", "", "", "", 0, 0, "1" });
        makeLibrary ({});
        bar = std::make_unique<PresetManagerUI> (manager());
        editor = std::make_unique<EditorStandIn> (*bar);
        views.wire (bar->frozenViews);
        pumpMessages (20);
    }

    void TearDown() override
    {
        // Both go here and not in the destructor: views is declared after them and would be
        // destroyed first, while the bar still holds callbacks into it.
        editor.reset();
        bar.reset();
        BrowserTest::TearDown();
    }

    void openBrowser()
    {
        // triggerClick only posts the click, so the modal appears once messages have run. The
        // helper returns void because the ASSERT macros need that.
        bar->presetNameButton.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return bar->browserModal != nullptr; }, 1000));
    }

    // Valid only while the browser is open, since it goes through browserModal without a check.
    juce::Component* panel() const { return bar->browserModal->getContent(); }

    juce::File userFile, factoryFile;
    std::unique_ptr<PresetManagerUI> bar;
    std::unique_ptr<EditorStandIn> editor;
    FakeViews views;
};

TEST_F (BrowserOverlayTest, OpensDimmedOverTheEditorWithTheExplorerInItsPanel)
{
    openBrowser();
    auto& modal = *bar->browserModal;

    EXPECT_EQ (modal.getParentComponent(), editor.get());
    EXPECT_EQ (modal.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (modal.isAlwaysOnTop());
    // The panel is 80 % of the width and 85 % of the height, centred: 1670 gives 1336 with 167 on
    // each side, 960 gives 816 with 72 above and below.
    EXPECT_EQ (panel()->getBounds(), juce::Rectangle<int> (167, 72, 1336, 816));
    EXPECT_EQ (bar->presetsExplorer.getParentComponent(), panel());
    EXPECT_EQ (bar->presetsExplorer.getBounds(), juce::Rectangle<int> (0, 0, 1336, 816));

    juce::Image dim (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (dim);
        modal.paint (g);
    }
    // Painted alone onto a transparent image, the layer is black with alpha 0x99, which is 153 of
    // 255 or 60 %.
    EXPECT_EQ (dim.getPixelAt (1, 1).getARGB(), 0x99000000u);

    // Over the white editor the dim layer leaves 40 % of the white.
    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
    // The point lies left of the panel, which starts at x 167, so only the dim layer covers the
    // white there: 255 * 0.4 = 102.
    EXPECT_NEAR (shot.getPixelAt (50, 500).getRed(), 102, 2);
    EXPECT_NEAR (shot.getPixelAt (50, 500).getGreen(), 102, 2);

    // A second click on the name while open does nothing.
    auto* before = bar->browserModal.get();
    bar->buttonClicked (&bar->presetNameButton);
    EXPECT_EQ (bar->browserModal.get(), before);
}

TEST_F (BrowserOverlayTest, PanelSizeFollowsTheEditorWithAMinimum)
{
    // At 450 x 320 the proportions would give 360 x 272, so the 400 x 300 minimum applies. At 300
    // x 200 the minimum does not fit and the panel takes the editor's whole area.
    const struct { int w, h; juce::Rectangle<int> panel; } cases[] {
        { 450, 320, { 25, 10, 400, 300 } },
        { 300, 200, { 0, 0, 300, 200 } },
    };

    for (const auto& c : cases)
    {
        editor->setSize (c.w, c.h);
        openBrowser();
        EXPECT_EQ (panel()->getBounds(), c.panel) << c.w;
        bar->browserModal->dismiss();
        // The pointer is cleared within dismiss, so the next round opens a new modal at the new
        // size.
        EXPECT_EQ (bar->browserModal, nullptr);
    }
}

TEST_F (BrowserOverlayTest, FreezesTheLiveViewsWhileOpen)
{
    openBrowser();
    EXPECT_EQ (views.stills, (std::vector<std::pair<juce::Component*, bool>> { { &views.noiseField, true }, { &views.lissajous, true } }));
    EXPECT_TRUE (views.graphPaused);
    EXPECT_FALSE (views.chaosGraph.isVisible());

    bar->browserModal->dismiss();
    // Two entries come from opening and two from closing, the noise field before the lissajous
    // panel both times.
    EXPECT_EQ (views.stills.size(), 4u);
    EXPECT_EQ (views.stills[2], (std::pair<juce::Component*, bool> { &views.noiseField, false }));
    EXPECT_EQ (views.stills[3], (std::pair<juce::Component*, bool> { &views.lissajous, false }));
    EXPECT_FALSE (views.graphPaused);
    EXPECT_TRUE (views.chaosGraph.isVisible());
    EXPECT_EQ (views.framesRequested, 1);

    // Views that are gone, or were never set, are skipped.
    bar->frozenViews.lissajousPanel = nullptr;
    openBrowser();
    bar->browserModal->dismiss();
    // With the lissajous panel unset, the second round adds just the noise field's freeze and
    // release: 4 + 2 = 6.
    EXPECT_EQ (views.stills.size(), 6u);
}

TEST_F (BrowserOverlayTest, EscapeAndShortClicksOutsideClose)
{
    openBrowser();
    EXPECT_TRUE (bar->browserModal->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (bar->browserModal, nullptr);
    // The explorer is taken out of the panel and stays with the bar, ready for the next opening.
    EXPECT_EQ (bar->presetsExplorer.getParentComponent(), nullptr);

    // The limit for a click lies between 4 and 5 pixels of travel; a longer movement counts as a
    // drag and leaves the browser open.
    const struct { float travel; bool closes; } cases[] { { 0.0f, true }, { 4.0f, true }, { 5.0f, false }, { 30.0f, false } };

    for (const auto& c : cases)
    {
        openBrowser();
        auto& modal = *bar->browserModal;
        // Outside the panel, whose top left corner is at (167, 72).
        const juce::Point<float> down { 40.0f, 40.0f };
        modal.mouseDown (mouseAt (modal, down, down));
        modal.mouseUp (mouseAt (modal, down + juce::Point<float> (c.travel, 0.0f), down));
        // A closing click ends the modal, so the state is read through the bar's pointer and not
        // through the reference.
        EXPECT_EQ (bar->browserModal == nullptr, c.closes) << c.travel;

        if (bar->browserModal != nullptr)
            bar->browserModal->dismiss();
    }

    // A release inside the panel does not close.
    openBrowser();
    auto& modal = *bar->browserModal;
    // The panel covers x 167 to 1503 and y 72 to 888, so this point is well inside it.
    const juce::Point<float> inside { 800.0f, 500.0f };
    modal.mouseDown (mouseAt (modal, inside, inside));
    modal.mouseUp (mouseAt (modal, inside, inside));
    EXPECT_NE (bar->browserModal, nullptr);
}

TEST (PluginContainedModal, DismissRunsItsCallbackOnce)
{
    juce::Component parent;
    parent.setSize (100, 100);
    PluginContainedModal modal (std::make_unique<juce::Component>());
    parent.addAndMakeVisible (modal);

    int calls = 0;
    modal.onDismiss = [&calls] { ++calls; };
    // The second call finds the modal already dismissed and must neither fail nor call back again.
    modal.dismiss();
    modal.dismiss();

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (modal.getParentComponent(), nullptr);
}

TEST_F (BrowserOverlayTest, BarGoingAwayWithTheBrowserOpenLeavesNothingBehind)
{
    openBrowser();
    // A SafePointer turns null when its component is deleted, which shows that the modal was
    // destroyed and not merely detached.
    juce::Component::SafePointer<PluginContainedModal> modal (bar->browserModal.get());
    bar.reset();

    EXPECT_EQ (modal.getComponent(), nullptr);
    // The bar and the modal were both children of the editor, so zero means that both have gone.
    EXPECT_EQ (editor->getNumChildComponents(), 0);
    EXPECT_EQ (views.stills.size(), 2u);   // not unfrozen: the editor is going too
}

//==============================================================================
TEST_F (BrowserOverlayTest, DeletePromptLayout)
{
    loadPreset (userFile);
    bar->updateDeleteButton();
    bar->deleteButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return bar->deletePrompt != nullptr; }, 1000));

    auto& prompt = *bar->deletePrompt;
    EXPECT_EQ (prompt.getParentComponent(), bar.get());
    // The bar's 500 x 35 less a margin of 2 on each side.
    EXPECT_EQ (prompt.getBounds(), juce::Rectangle<int> (2, 2, 496, 31));
    EXPECT_EQ (prompt.getQuestionLabel().getText(), "Are You Sure ?");
    EXPECT_EQ (prompt.getQuestionLabel().getBounds(), juce::Rectangle<int> (0, 0, 220, 31));
    // Across the 496 pixels: the question ends at 220, Yes runs from 225 to 352, No from 362 to
    // 491, which leaves 5 at the right edge.
    EXPECT_EQ (prompt.getYesButton().getBounds(), juce::Rectangle<int> (225, 5, 127, 21));
    EXPECT_EQ (prompt.getNoButton().getBounds(), juce::Rectangle<int> (362, 5, 129, 21));

    // Calling onClick directly runs the handler at once. It ends the prompt, so the reference must
    // not be used afterwards.
    prompt.getNoButton().onClick();
    EXPECT_EQ (bar->deletePrompt, nullptr);
    EXPECT_TRUE (userFile.existsAsFile());
}

TEST_F (BrowserOverlayTest, YesDeletesAnUnprotectedUserPresetThroughTheTrash)
{
    const auto trash = juce::File ("~/.local/share/Trash/files");
    // The folder has to exist first: without a trash the preset would be deleted for good and
    // there would be no file to find in it.
    ASSERT_TRUE (trash.createDirectory());
    loadPreset (userFile);
    bar->timerCallback();
    ASSERT_EQ (bar->presetNameButton.getButtonText(), "Mine");

    bar->showDeletePrompt();
    bar->deletePrompt->getYesButton().onClick();

    EXPECT_EQ (bar->deletePrompt, nullptr);
    EXPECT_FALSE (userFile.exists());
    EXPECT_TRUE (trash.getChildFile ("Mine.noodle").existsAsFile());
    EXPECT_EQ (itemNamed ("Mine"), nullptr);
    EXPECT_TRUE (manager().programListDirty.load());

    pumpMessages (20);
    // Only the factory preset is left, once the pumped messages have let the explorer refresh.
    EXPECT_EQ (bar->presetsExplorer.getNumRows(), 1);
    bar->timerCallback();
    // Just the start is compared, since a modified mark may follow the text.
    EXPECT_TRUE (bar->presetNameButton.getButtonText().startsWith ("(EMPTY)"));
    // UserPresetFilesDeletableOnlyInsideUser asserts that no trash folder exists, so this one may
    // not stay behind.
    trash.getParentDirectory().deleteRecursively();
}

TEST_F (BrowserOverlayTest, YesDeletesNothingItMustNot)
{
    // Protected, an empty path, and an unprotected entry outside the User folder.
    loadPreset (factoryFile);
    bar->confirmDeletePreset (manager().currentPresetPath);
    EXPECT_TRUE (factoryFile.existsAsFile());
    EXPECT_NE (itemNamed ("Bells "), nullptr);

    bar->confirmDeletePreset ({});
    // Even with nothing to delete, the call asks the explorer for a refresh.
    EXPECT_TRUE (bar->presetsExplorer.refreshPending);
    pumpMessages (20);

    // With the protection flag cleared, the file's place outside the User folder is the one thing
    // left to stop the deletion.
    itemNamed ("Bells ")->setAttribute ("Protected", "0");
    manager().presetNameValue = "Bells ";
    bar->confirmDeletePreset (factoryFile.getFullPathName());
    EXPECT_TRUE (factoryFile.existsAsFile());
    EXPECT_NE (itemNamed ("Bells "), nullptr);
    EXPECT_EQ (manager().presetNameValue.toString(), "Bells ");
    ASSERT_NE (bar->getNotice(), nullptr);
    EXPECT_TRUE (bar->getNotice()->getMessage().contains ("User"));
}

TEST_F (BrowserOverlayTest, FailedDeleteKeepsRowAndNameAndSaysSo)
{
    loadPreset (userFile);
    // Stands in for a file system that refuses, so the row and the name must survive a delete that
    // was allowed but did not succeed.
    bar->removePresetFile = [] (const juce::File&) { return false; };

    bar->confirmDeletePreset (userFile.getFullPathName());

    EXPECT_TRUE (userFile.existsAsFile());
    EXPECT_NE (itemNamed ("Mine"), nullptr);
    EXPECT_EQ (manager().presetNameValue.toString(), "Mine");
    ASSERT_NE (bar->getNotice(), nullptr);
    EXPECT_TRUE (bar->getNotice()->getMessage().contains ("could not be deleted"));
    EXPECT_EQ (bar->getNotice()->getBounds(), juce::Rectangle<int> (2, 2, 496, 31));
}

TEST_F (BrowserOverlayTest, EntryWhoseFileIsGoneIsTakenOffTheListAndItsNameOffTheBar)
{
    loadPreset (userFile);
    // The file vanishes without the bar being told, so the list entry and the shown name are stale
    // when the delete is confirmed.
    userFile.deleteFile();

    bar->confirmDeletePreset (userFile.getFullPathName());

    EXPECT_EQ (itemNamed ("Mine"), nullptr);
    EXPECT_EQ (manager().presetNameValue.toString(), "");
    bar->timerCallback();
    EXPECT_EQ (bar->presetNameButton.getButtonText(), "(EMPTY)");
    // A file that is already gone counts as deleted, so no failure is reported.
    EXPECT_EQ (bar->getNotice(), nullptr);
}

// Deleting the loaded preset changes the name only: the mark stays what it was before.
TEST_F (BrowserOverlayTest, DeletingTheLoadedPresetKeepsTheModifiedMarkAsItWas)
{
    const struct
    {
        bool edited;
        const char* shown;
    } cases[] { { false, "(EMPTY)" }, { true, "(EMPTY)*" } };

    for (const auto& c : cases)
    {
        // The round before deleted this file, so each round writes it again.
        const auto file = writePreset ({ "User", "Gone", "", "", "", 0, 0, "0" });
        ASSERT_NE (manager().readPresetItem (file), nullptr);
        // The first read only proves that the file parses. This second one releases its item,
        // because addChildElement takes ownership of it.
        manager().presetsData.addChildElement (manager().readPresetItem (file).release());
        loadPreset (file);

        if (c.edited)
        {
            // Changing a parameter after loading is what puts the asterisk behind the name.
            rig->processor.setPlainValue ("LADDER_FREQ", 321.0f);
            rig->flush();
        }

        bar->timerCallback();
        ASSERT_EQ (bar->presetNameButton.getButtonText(), c.edited ? "Gone*" : "Gone");

        // Deletes directly, which keeps the trash out of this test.
        bar->removePresetFile = [] (const juce::File& f) { return f.deleteFile(); };
        bar->confirmDeletePreset (file.getFullPathName());
        ASSERT_FALSE (file.exists());

        rig->flush();
        bar->timerCallback();
        EXPECT_EQ (bar->presetNameButton.getButtonText(), c.shown);
    }
}

TEST_F (BrowserOverlayTest, UserPresetFilesDeletableOnlyInsideUser)
{
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Elsewhere.noodle");
    outside.replaceWithText ("<PRESET/>");
    const auto link = PresetManager::userFolder().getChildFile ("Link.noodle");
    // The link's own path is inside the User folder while its target is not, so a check of the
    // path alone would accept it.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    EXPECT_TRUE (UserPresetFiles::isDeletableUserPreset (userFile));
    EXPECT_FALSE (UserPresetFiles::isDeletableUserPreset (factoryFile));
    EXPECT_FALSE (UserPresetFiles::isDeletableUserPreset (link));   // resolves outside
    EXPECT_FALSE (UserPresetFiles::isDeletableUserPreset (PresetManager::userFolder().getChildFile ("Missing.noodle")));

    juce::File target;
    EXPECT_TRUE (UserPresetFiles::saveTarget ("Link", target).failed());   // would write through the link
    EXPECT_TRUE (UserPresetFiles::saveTarget ("Fresh", target).wasOk());
    EXPECT_EQ (target, PresetManager::userFolder().getChildFile ("Fresh.noodle"));

    // Without a trash the file is deleted for good.
    const auto spare = writePreset ({ "User", "Spare" });
    // A precondition: with a trash folder present, the next call would move the file there and
    // prove nothing about the fallback.
    ASSERT_FALSE (juce::File ("~/.local/share/Trash/files").isDirectory());
    EXPECT_TRUE (UserPresetFiles::moveToTrashOrDelete (spare));
    EXPECT_FALSE (spare.exists());

    link.deleteFile();
    outside.deleteFile();
}

TEST_F (BrowserOverlayTest, SaveCreatesAMissingUserFolder)
{
    // This also removes the preset written in SetUp; saveTarget has to create the folder again
    // before a save can use it.
    PresetManager::userFolder().deleteRecursively();
    juce::File target;
    EXPECT_TRUE (UserPresetFiles::saveTarget ("New", target).wasOk());
    EXPECT_TRUE (PresetManager::userFolder().isDirectory());
}
