/*
 * Runs the editor window: it owns one content child, takes its height from the processor's
 * expanded flag, and handles undo keys, display scale and theme changes. Open editors are kept in
 * one process-wide list because they share a look-and-feel set, which is replaced only after their
 * contents are gone. A theme change is handled by the first editor notified, which rebuilds all of
 * them through rebuildAllEditors. During a rebuild content is null for a while, so resized and the
 * host methods that use it test for that.
 */
#include "editor/ZYOAudioProcessorEditor.h"

#include "controls/TransientWindows.h"
#include "editor/PluginEditorContent.h"
#include "editor/ScreenScaleFit.h"
#include "processor/EditorFactory.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"
#include "themes/LookAndFeelSet.h"
#include "themes/ThemeManager.h"

#include <algorithm>
#include <vector>

namespace zyo
{
namespace
{
constexpr int kKeyZ = 90;
constexpr int kKeyY = 89;

// Every open editor of the process, in opening order (message thread only).
std::vector<ZYOAudioProcessorEditor*>& openEditors()
{
    static std::vector<ZYOAudioProcessorEditor*> editors;
    return editors;
}

// Set while one theme change is being handled, so the other editors' callbacks for the same
// notification do not rebuild a second time.
bool rebuildHandled = false;
} // namespace

void installEditor()
{
    editorFactory() = [] (ZYOAudioProcessor& processor) -> juce::AudioProcessorEditor*
    {
        return new ZYOAudioProcessorEditor (processor);
    };
}

ZYOAudioProcessorEditor::ZYOAudioProcessorEditor (ZYOAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), audioProcessor (processorToUse)
{
    ThemeManager::getInstance().addChangeListener (this);
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    openEditors().push_back (this);

    // The content must exist before setSize, whose resized call gives it its bounds.
    createContent();
    setSize (kWidth, getWantedHeight());
}

ZYOAudioProcessorEditor::~ZYOAudioProcessorEditor()
{
    // Menus, call-outs and bubbles answer and go while everything they point into still exists.
    dismissTransientWindows();
    // Fetching the manager without creating it keeps a late editor from bringing it back to life
    // during shutdown.
    if (auto* themes = ThemeManager::getInstanceWithoutCreating())
        themes->removeChangeListener (this);
    removeKeyListener (this);
    auto& editors = openEditors();
    editors.erase (std::remove (editors.begin(), editors.end(), this), editors.end());
    content.reset();
}

int ZYOAudioProcessorEditor::getWantedHeight() const
{
    return isModulationControlsExpanded() ? CollapseButton::kExpandedHeight : CollapseButton::kCollapsedHeight;
}

void ZYOAudioProcessorEditor::createContent()
{
    content = std::make_unique<PluginEditorContent> (audioProcessor, this);
    addAndMakeVisible (*content);
}

void ZYOAudioProcessorEditor::resized()
{
    if (content != nullptr)
        content->setBounds (0, 0, getWidth(), getHeight());
}

void ZYOAudioProcessorEditor::parentHierarchyChanged()
{
    // The callback also arrives when the editor is removed from its window; without a peer there
    // is no display to fit.
    if (getPeer() != nullptr)
        fitScaleToDisplay();
}

void ZYOAudioProcessorEditor::fitScaleToDisplay()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto scale = screenScaleForEditor (this, audioProcessor);
    if (! scale || *scale == desktop.getGlobalScaleFactor())
        return;

    // Across a scale change JUCE keeps each window's size in screen pixels, so its size in the
    // editor's units changes: the window and the editor get their sizes back at the new scale.
    auto* window = getTopLevelComponent();
    // These must be read before the scale changes. A window 1670 units wide at scale 1 still
    // covers 1670 pixels at scale 2, which is then only 835 units, so the old number is set again.
    const auto windowWidth = window->getWidth(), windowHeight = window->getHeight();
    desktop.setGlobalScaleFactor (*scale);
    if (window != this)
        window->setSize (windowWidth, windowHeight);
    setSize (kWidth, getWantedHeight());
}

void ZYOAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != ThemeManager::getInstanceWithoutCreating() || rebuildHandled)
        return;

    rebuildHandled = true;
    // Posted before the rebuild, so the flag is cleared even if the rebuild throws. The message
    // runs only after the current one ends, so callbacks within the same notification still see
    // true.
    juce::MessageManager::callAsync ([] { rebuildHandled = false; });
    rebuildAllEditors();
}

void ZYOAudioProcessorEditor::rebuildAllEditors()
{
    auto* singleton = ZYOSingleton::getInstance();
    if (singleton == nullptr)
        return;

    // Contents first: nothing may draw with, or point into, the set that is deleted next.
    const auto editors = openEditors();
    for (auto* editor : editors)
        editor->content.reset();

    singleton->deleteLookAndFeels();
    try
    {
        buildLookAndFeelSet (*singleton);
    }
    catch (const std::exception& e)
    {
        singleton->deleteLookAndFeels();
        singleton->logMessage ("Error recreating look and feels: " + juce::String (e.what()), true);
        for (auto* editor : editors)
            editor->createContent();
        throw;
    }

    for (auto* editor : editors)
    {
        editor->createContent();
        editor->setBounds (editor->getX(), editor->getY(), kWidth, editor->getWantedHeight());
        // setBounds calls resized only when the size changes, and usually it does not here. The
        // fresh content has no bounds yet, so it is laid out explicitly.
        editor->resized();
        editor->repaint();
    }
}

// Command+Z undoes, while Command+Y and Command+Shift+Z redo; the command key is Ctrl on Windows
// and Linux. With no undo manager or nothing to undo or redo it returns false, so the key stays
// available to other handlers.
bool ZYOAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* undo = audioProcessor.sharedData.undoManager;
    if (undo == nullptr)
        return false;

    const auto mods = key.getModifiers();
    if (! mods.isCommandDown())
        return false;

    const auto code = key.getKeyCode();
    const auto isZ = code == kKeyZ || code == 'z';
    const auto isY = code == kKeyY || code == 'y';

    if (isZ && ! mods.isShiftDown())
        return undo->canUndo() && undo->undo();
    if (isY || isZ)
        return undo->canRedo() && undo->redo();
    return false;
}

bool ZYOAudioProcessorEditor::isModulationControlsExpanded() const
{
    return audioProcessor.sharedData.modulationControlsExpanded.load();
}

// Stores the flag only. The window keeps its height until it is next sized from getWantedHeight.
void ZYOAudioProcessorEditor::setModulationControlsExpanded (bool expanded)
{
    audioProcessor.sharedData.modulationControlsExpanded.exchange (expanded);
}

void ZYOAudioProcessorEditor::setModulationSourceRowVisible (bool visible)
{
    if (content != nullptr)
        content->sourceRow.setVisible (visible);
}

void ZYOAudioProcessorEditor::relayoutContent()
{
    if (content != nullptr)
        content->resized();
}

// In an area from 0 to 1920, a window 1670 wide at x = 300 moves to 1920 - 1670 = 250. In an area
// only 1600 wide that would give -70, so the outer jmax holds it at the left edge and the window
// overhangs on the right.
juce::Point<int> positionInsideArea (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    const auto x = juce::jmax (area.getX(), juce::jmin (window.getX(), area.getRight() - window.getWidth()));
    const auto y = juce::jmax (area.getY(), juce::jmin (window.getY(), area.getBottom() - window.getHeight()));
    return { x, y };
}

void ZYOAudioProcessorEditor::keepEditorWindowOnScreen()
{
    // A host's window is the host's to place.
    if (audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* window = getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return;

    // Not every peer can report its frame; a missing one counts as zero on all sides.
    const auto frameSize = peer->getFrameSizeIfPresent();
    const auto frame = frameSize ? *frameSize : juce::BorderSize<int>();
    const auto outer = frame.addedTo (window->getScreenBounds());

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer))
    {
        const auto topLeft = positionInsideArea (outer, display->userArea);
        // The window's own position excludes the frame, so the frame's left and top are added
        // back: with a title bar 30 high, an outer top of 0 puts the window at y = 30.
        if (topLeft != outer.getPosition())
            window->setTopLeftPosition (topLeft + juce::Point<int> (frame.getLeft(), frame.getTop()));
    }
}

void ZYOAudioProcessorEditor::refreshConnectionOverlay()
{
    if (content == nullptr || content->connectionOverlay == nullptr)
        return;
    auto& overlay = *content->connectionOverlay;
    // Routes are marked and repainted only while the overlay is enabled, but the highlight
    // listeners are registered either way.
    if (overlay.isOverlayEnabled())
    {
        overlay.markRoutesDirty();
        overlay.getOverlayComponent().repaint();
    }
    overlay.registerHighlightListeners();
}
} // namespace zyo
