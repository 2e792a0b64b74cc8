/*
 * Runs the preset bar: it steps through presets, saves, deletes and opens the browser, while a
 * timer keeps the shown name up to date. One presetsExplorer serves both the bar's stepping and
 * the browser, where it is lent to a modal for as long as that is open. Saving goes from
 * savePreset() through a typed name and an optional overwrite prompt to writeUserPreset(), with
 * orientationHold taken at the start. Deleting goes through a prompt to confirmDeletePreset(). The
 * notice, prompts and modals are owned here, and their callbacks lead back into this object.
 */
#include "browser/PresetManagerUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterColours.h"
#include "browser/IntermediatePresetExplorer.h"
#include "browser/PresetBarIcons.h"
#include "browser/PresetNameDialog.h"
#include "browser/UserPresetFiles.h"
#include "controls/CustomPopupMenu.h"
#include "presets/PresetPaths.h"
#include "themes/CustomLookAndFeel.h"

#include <utility>

namespace zyo
{
namespace
{
constexpr float slotShare = 0.1f;
constexpr float pressedBrightening = 0.15f;
constexpr float browserWidthShare = 0.8f, browserHeightShare = 0.85f;
constexpr int browserMinimumWidth = 400, browserMinimumHeight = 300;
const juce::String emptyName { "(EMPTY)" };
} // namespace

PresetManagerUI::PresetManagerUI (PresetManager& manager)
    : presetsExplorer (manager, [this] { updateDeleteButton(); }),
      presetManager (manager)
{
    if (auto* laf = presetManagerUILookAndFeel())
        setLookAndFeel (laf);

    const std::pair<juce::ShapeButton*, juce::Path> icons[] { { &saveButton, PresetBarIcons::floppyDisc() },
                                                              { &deleteButton, PresetBarIcons::wasteBin() },
                                                              { &nextButton, PresetBarIcons::chevronRight() },
                                                              { &prevButton, PresetBarIcons::chevronLeft() } };

    for (const auto& [button, shape] : icons)
    {
        // resized() sets the button's bounds, so the shape must not resize it; it only keeps its
        // proportions inside them.
        button->setShape (shape, false, true, false);
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    saveButton.onRightClick = [this] { showPopupMenuCustom(); };

    for (auto* button : { static_cast<juce::ShapeButton*> (&saveButton), &deleteButton, &nextButton, &prevButton })
        setShapeButtonColours (*button, CustomLookAndFeel::buttonNormal, CustomLookAndFeel::buttonOver, CustomLookAndFeel::buttonPressed);

    const auto background = lookAndFeelColour (*this, CustomLookAndFeel::presetButtonBackground);
    presetNameButton.setColour (juce::TextButton::buttonColourId, background);
    presetNameButton.setColour (juce::TextButton::buttonOnColourId, brighterShade (background, pressedBrightening));
    presetNameButton.setColour (juce::TextButton::textColourOffId, lookAndFeelColour (*this, juce::TextButton::textColourOffId));
    addAndMakeVisible (presetNameButton);
    presetNameButton.addListener (this);

    presetsExplorer.refresh();
    updateDeleteButton();
    startTimer (namePollMs);
}

// The overlays hold callbacks to this object, and the browser modal borrows presetsExplorer, so
// they are deleted while the members are still alive. Resetting the modal does not run its
// onDismiss.
PresetManagerUI::~PresetManagerUI()
{
    // The editor is going: the views are not unfrozen.
    browserModal.reset();
    setLookAndFeel (nullptr);

    for (auto* button : { static_cast<juce::Button*> (&saveButton), static_cast<juce::Button*> (&deleteButton),
                          static_cast<juce::Button*> (&nextButton), static_cast<juce::Button*> (&prevButton),
                          static_cast<juce::Button*> (&presetNameButton) })
        button->removeListener (this);

    deletePrompt.reset();
    overwritePrompt.reset();
    notice.reset();
    saveDialog.reset();
}

void PresetManagerUI::setShapeButtonColours (juce::ShapeButton& button, int normal, int over, int pressed)
{
    button.setColours (lookAndFeelColour (*this, normal), lookAndFeelColour (*this, over), lookAndFeelColour (*this, pressed));
    button.repaint();
}

//==============================================================================
void PresetManagerUI::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    // Each button slot is a tenth of the width, cut to whole pixels, and the name gets the rest.
    // With W 305 each slot is 30 and R is 185: the name runs from x 65 with width 175, next starts
    // at 252 and save at 281.
    const auto b = (int) ((float) W * slotShare);
    auto remaining = W;

    const auto takeSlot = [&remaining, b]
    {
        const auto slot = juce::jmax (0, juce::jmin (remaining, b));
        remaining -= slot;
        return slot;
    };

    const auto s1 = takeSlot();
    const auto s2 = takeSlot();
    const auto s3 = takeSlot();
    const auto s4 = takeSlot();
    const auto R = W - s1 - s2 - s3 - s4;

    // The fixed margins can exceed a slot: an s1 of 8 would give the delete button a width of -2,
    // so sizes stop at 0.
    const auto place = [] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds (x, y, juce::jmax (0, w), juce::jmax (0, h)); };

    place (deleteButton, 5, 5, s1 - 10, H - 10);
    place (prevButton, s1 + 7, 7, s2 - 14, H - 14);
    place (saveButton, W - s3 + 6, 6, s3 - 12, H - 12);
    place (nextButton, W - s3 - s4 + 7, 7, s4 - 14, H - 14);
    place (presetNameButton, s1 + s2 + 5, 5, R - 10, H - 10);

    if (notice != nullptr)
        notice->setBounds (overlayStripBounds());
}

juce::Rectangle<int> PresetManagerUI::overlayStripBounds() const
{
    return { 2, 2, juce::jmax (getWidth() - 4, 0), juce::jmax (getHeight() - 4, 0) };
}

void PresetManagerUI::timerCallback()
{
    auto text = presetManager.presetNameValue.toString();

    if (text.isEmpty())
        text = emptyName;

    if (presetManager.checkModified())
        text << "*";

    // The timer keeps firing, so the button is repainted only when its text differs.
    if (text != presetNameButton.getButtonText())
    {
        presetNameButton.setButtonText (text);
        presetNameButton.repaint();
    }
}

void PresetManagerUI::updateDeleteButton()
{
    const auto& state = presetManager.apvts.state;
    bool active = false;

    // A state that carries Protected needs a current path and a false flag. Without the property
    // the name decides: "Lead" enables the button, an empty name or "Lead " with a trailing space
    // does not. This only governs the button; confirmDeletePreset() checks the index entry and the
    // file itself.
    if (state.hasProperty ("Protected"))
    {
        active = presetManager.currentPresetPath.isNotEmpty() && ! (bool) state.getProperty ("Protected");
    }
    else
    {
        const auto name = presetManager.presetNameValue.toString();
        active = name.isNotEmpty() && ! name.endsWithChar (' ');
    }

    if (active)
    {
        setShapeButtonColours (deleteButton, CustomLookAndFeel::buttonNormal, CustomLookAndFeel::buttonOver, CustomLookAndFeel::buttonPressed);
        deleteButton.setInterceptsMouseClicks (true, false);
    }
    else
    {
        setShapeButtonColours (deleteButton, CustomLookAndFeel::buttonInactive, CustomLookAndFeel::buttonInactive, CustomLookAndFeel::buttonInactive);
        // The button ignores the mouse instead of being disabled, so clicks fall through to the
        // bar.
        deleteButton.setInterceptsMouseClicks (false, false);
    }

    repaint();
}

// A non-null browserModal means the browser is open; a second one would take presetsExplorer away
// from the first.
void PresetManagerUI::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        savePreset (false);
    else if (button == &deleteButton)
        showDeletePrompt();
    else if (button == &nextButton)
        stepPreset (1);
    else if (button == &prevButton)
        stepPreset (-1);
    else if (button == &presetNameButton && browserModal == nullptr)
        openPresetBrowser();
}

void PresetManagerUI::stepPreset (int delta)
{
    auto& explorer = presetsExplorer;
    const auto old = explorer.selectedRow;
    explorer.selectedRow = old + delta;

    if (! explorer.entriesValid)
        explorer.rebuildEntries();

    // With 5 entries, a step forward from row 4 gives 5, comes back to 4 and changes nothing; from
    // -1, a step either way gives 0. The upper limit is applied last, so an empty table gives -1.
    explorer.selectedRow = juce::jmin (juce::jmax (explorer.selectedRow, 0), (int) explorer.entries.size() - 1);

    // An index outside the table clears the selection; the selection change loads the preset.
    if (explorer.selectedRow != old)
        explorer.table.selectRow (explorer.selectedRow, false, true);

    updateDeleteButton();
}

//==============================================================================
void PresetManagerUI::showPopupMenuCustom()
{
    auto* menu = new CustomPopupMenu();   // deletes itself after its result
    menu->setMenuLookAndFeel (&getLookAndFeel());
    menu->addItem (1, "Soft Save", true, false);

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    // The menu answers later, when the bar may be gone, hence the safe pointer.
    menu->show ({ (int) mouse.x, (int) mouse.y }, [safeThis = juce::Component::SafePointer<PresetManagerUI> (this)] (int result)
    {
        if (result == 1 && safeThis != nullptr)
            safeThis->savePreset (true);
    });
}

void PresetManagerUI::savePreset (bool)
{
    // Held from here until the save uses it; each way out without a save releases it.
    orientationHold.hold();

    // askForName, when set, replaces the built-in dialog; its answer goes through the same
    // saveDialogFinished().
    if (askForName)
    {
        askForName ([safeThis = juce::Component::SafePointer<PresetManagerUI> (this)] (const juce::String& typed)
        {
            if (safeThis != nullptr)
                safeThis->saveDialogFinished (typed);
        });
        return;
    }

    openNameDialog();
}

void PresetManagerUI::openNameDialog()
{
    // A user preset always goes to the User folder, so the dialog asks for a name only: it lists
    // no folder (the framework's listing overflows the heap on a name that is not UTF-8) and
    // starts no process (the system's dialog forks the host, and after a fork the audio thread
    // faults on every page it writes). The folder is made again if it was removed.
    PresetPaths::userFolder().createDirectory();

    auto dialog = std::make_unique<PresetNameDialog>();
    auto& host = findHost();
    dialog->setLookAndFeel (&getLookAndFeel());
    dialog->setSize (juce::jmin (PresetNameDialog::preferredWidth, host.getWidth()),
                     juce::jmin (PresetNameDialog::preferredHeight, host.getHeight()));
    auto* dialogView = dialog.get();

    // The live views' OpenGL windows would be drawn over it, as over the browser.
    const auto freezes = browserModal == nullptr;
    // With the browser open the views are frozen already, and closing this dialog must not thaw
    // them.
    if (freezes)
        freezeViews (true);

    // Left empty unless the dialog answers, so Escape or an outside click reaches
    // saveDialogFinished() as an empty string.
    typedName = {};
    saveDialog = std::make_unique<PluginContainedModal> (std::move (dialog));

    dialogView->onAnswer = [this, modal = saveDialog.get()] (const juce::String& typed)
    {
        typedName = typed;
        modal->dismiss();
    };

    // Every way out (an answer, Escape, a click beside the dialog) ends here, once.
    saveDialog->onDismiss = [this, freezes]
    {
        if (freezes && browserModal == nullptr)
            freezeViews (false);

        // The modal is not deleted here, since the answer may still be running inside the dialog
        // it owns. It stays in saveDialog, detached from its parent, until the next dialog
        // replaces it or the bar goes.
        saveDialogFinished (std::exchange (typedName, {}));
    };

    // addChildComponent() does not show a component, and a field can take the focus only while it
    // is showing, so the three steps keep this order.
    saveDialog->setVisible (true);
    host.addChildComponent (*saveDialog);
    dialogView->focusNameField();
}

void PresetManagerUI::saveDialogFinished (const juce::String& typed)
{
    const auto name = UserPresetFiles::presetNameFromTyped (typed);

    if (name.isEmpty())
    {
        orientationHold.release();
        return;
    }

    juce::File target;

    if (const auto checked = UserPresetFiles::saveTarget (name, target); checked.failed())
    {
        orientationHold.release();
        showNotice ("Not saved: " + checked.getErrorMessage() + ".");
        return;
    }

    if (! target.existsAsFile())
    {
        writeUserPreset (name, target);
        return;
    }

    // target is captured by value because the prompt answers after this function has returned.
    overwritePrompt = std::make_unique<PseudoModalYNPrompt> (
        name, [this, target] (juce::String confirmedName) { writeUserPreset (confirmedName, target); },
        [this] { closeOverwritePrompt(); }, "Overwrite?");
    addAndMakeVisible (*overwritePrompt);
    overwritePrompt->setBounds (overlayStripBounds());
    overwritePrompt->takeKeys();
}

void PresetManagerUI::closeOverwritePrompt()
{
    // After "Yes" the save has used the held orientation already; after "No" it is let go.
    orientationHold.release();
    overwritePrompt.reset();
}

void PresetManagerUI::writeUserPreset (const juce::String& name, const juce::File& target)
{
    auto& state = presetManager.apvts.state;

    // Everything the save touches before it knows whether the file was written.
    const auto previousName = presetManager.presetNameValue.getValue();
    const auto previousPath = presetManager.currentPresetPath;
    // Presence is kept apart from the value: updateDeleteButton() treats a missing Protected
    // differently from a false one, so a failed save has to remove what was not there.
    const auto hadProtected = state.hasProperty ("Protected");
    const auto previousProtected = state.getProperty ("Protected");
    const auto hadAuthor = state.hasProperty ("Author");
    const auto previousAuthor = state.getProperty ("Author");
    const auto previousModified = presetManager.presetModified;
    const auto previousCheckPending = presetManager.modifiedCheckPending.load();
    // A second handle to the same tree, not a copy. ValueTree's == compares the shared object and
    // not the contents, so a new baseline counts as different even if its contents are equal.
    const auto previousBaseline = presetManager.loadedPresetState;

    state.setProperty ("Protected", false, nullptr);

    auto* entry = orientationHold.saveWithHeldOrientation ([&]
    { return presetManager.savePresetToFile (name, target.getFullPathName(), true); });

    // A save that wrote its file always renews the baseline, even without an entry.
    const auto written = entry != nullptr || ! (presetManager.loadedPresetState == previousBaseline);

    if (! written)
    {
        presetManager.presetNameValue = previousName;
        presetManager.currentPresetPath = previousPath;

        if (hadProtected)
            state.setProperty ("Protected", previousProtected, nullptr);
        else
            state.removeProperty ("Protected", nullptr);

        if (hadAuthor)
            state.setProperty ("Author", previousAuthor, nullptr);
        else
            state.removeProperty ("Author", nullptr);

        // Restored after the property writes above, since those notify the tree's listeners, which
        // could set the flags again.
        presetManager.presetModified = previousModified;
        presetManager.modifiedCheckPending = previousCheckPending;

        showNotice ("The preset \"" + name + "\" could not be saved.");
        updateDeleteButton();
        return;
    }

    presetManager.markProgramListDirty();
    presetsExplorer.refresh();
    updateDeleteButton();
}

//==============================================================================
void PresetManagerUI::showNotice (const juce::String& message)
{
    // The notice is owned here, so its callback cannot outlive the bar.
    notice = std::make_unique<InWindowNotice> (message, [this] { notice.reset(); });
    addAndMakeVisible (*notice);
    notice->setBounds (overlayStripBounds());
}

void PresetManagerUI::showDeletePrompt()
{
    deletePrompt = std::make_unique<PseudoModalYNPrompt> (
        presetManager.currentPresetPath, [this] (juce::String path) { confirmDeletePreset (path); },
        [this] { closeDeletePrompt(); });
    addAndMakeVisible (*deletePrompt);
    deletePrompt->setBounds (overlayStripBounds());
}

void PresetManagerUI::closeDeletePrompt()
{
    deletePrompt.reset();
}

// Deletes what path names in the index, whichever preset is loaded by now; the first entry with
// exactly this path counts. With no match, or a protected one, nothing is removed and the explorer
// is just refreshed.
void PresetManagerUI::confirmDeletePreset (const juce::String& path)
{
    // A cell edit still open is finished first, while the row's element exists.
    presetsExplorer.commitPendingEdit();
    juce::XmlElement* item = nullptr;

    if (path.isNotEmpty())
        for (auto* child : presetManager.presetsData.getChildIterator())
            if (child->getStringAttribute ("Path") == path)
            {
                item = child;
                break;
            }

    if (item != nullptr && ! item->getBoolAttribute ("Protected", false))
    {
        // A relative path becomes an empty File, for which exists() is false, so its entry just
        // leaves the list. The same happens to a path that names a directory, and the directory
        // stays.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        // Stays false when the file is refused or cannot be removed, so the list keeps the entry
        // in both cases.
        auto removeEntry = false;

        if (file.exists() && ! file.isDirectory())
        {
            if (! UserPresetFiles::isDeletableUserPreset (file))
            {
                showNotice ("Not deleted: only presets in the User folder can be deleted.");
            }
            else if (! (removePresetFile ? removePresetFile (file) : UserPresetFiles::moveToTrashOrDelete (file)))
            {
                showNotice ("The preset \"" + item->getStringAttribute ("Name") + "\" could not be deleted.");
            }
            else
            {
                removeEntry = true;
            }
        }
        else
        {
            // An entry whose file is gone (or was never a file) is only taken off the list.
            removeEntry = true;
        }

        if (removeEntry)
        {
            presetManager.forgetCurrentPresetName();

            {
                // The lock covers just the removal, which also deletes the element; item must not
                // be used after it.
                const juce::ScopedLock lock (presetManager.getLibraryLock());
                presetManager.presetsData.removeChildElement (item, true);
            }

            presetManager.markProgramListDirty();

            // The rows held the removed element: they go at once, not at the next refresh.
            presetsExplorer.runFullRebuild();
        }
    }

    presetsExplorer.refresh();
    updateDeleteButton();
}

//==============================================================================
juce::Component& PresetManagerUI::findHost()
{
    // The nearest plugin editor above the bar wins; failing that the topmost ancestor, or the bar
    // itself when it has no parent.
    juce::Component* top = this;

    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (dynamic_cast<juce::AudioProcessorEditor*> (c) != nullptr)
            return *c;

        top = c;
    }

    return *top;
}

void PresetManagerUI::freezeViews (bool frozen)
{
    auto& views = frozenViews;

    if (views.showStaticImage)
        for (auto* panel : { views.noiseFieldPanel.getComponent(), views.lissajousPanel.getComponent() })
            if (panel != nullptr)
                views.showStaticImage (*panel, frozen);

    auto* graph = views.chaosGraph.getComponent();

    // Nothing to do when the graph is gone, a needed hook is not set or the graph is already in
    // the wanted state, so a repeated call neither changes its visibility nor asks for a frame.
    if (graph == nullptr || ! views.isRenderingPaused || ! views.setRenderingPaused || views.isRenderingPaused (*graph) == frozen)
        return;

    views.setRenderingPaused (*graph, frozen);
    graph->setVisible (! frozen);

    // The frame is asked for last, once the graph renders and is visible again.
    if (! frozen && views.requestFrame)
        views.requestFrame (*graph);
}

void PresetManagerUI::openPresetBrowser()
{
    freezeViews (true);

    presetsExplorer.refresh();
    updateDeleteButton();

    auto intermediate = std::make_unique<IntermediatePresetExplorer> (presetsExplorer);
    auto& host = findHost();
    // A host of 1000 by 700 gives 800 by 595. One 300 wide gives the minimum of 400, which the
    // modal then cuts to 300 in its resized().
    intermediate->setSize (juce::jmax ((int) ((float) host.getWidth() * browserWidthShare), browserMinimumWidth),
                           juce::jmax ((int) ((float) host.getHeight() * browserHeightShare), browserMinimumHeight));

    if (auto* laf = presetExplorerLookAndFeel())
        intermediate->setLookAndFeel (laf);

    auto* intermediateView = intermediate.get();
    browserModal = std::make_unique<PluginContainedModal> (std::move (intermediate));
    browserModal->onDismiss = [this] { closePresetBrowser(); };
    browserModal->setVisible (true);
    host.addChildComponent (*browserModal);

    if (intermediateView->isShowing())
        intermediateView->grabKeyboardFocus();
}

// Runs as the modal's onDismiss, from inside its dismiss(), which touches no member afterwards;
// that is what allows the reset. A null browserModal also lets the name button open the browser
// again.
void PresetManagerUI::closePresetBrowser()
{
    freezeViews (false);
    browserModal.reset();
}
} // namespace zyo
