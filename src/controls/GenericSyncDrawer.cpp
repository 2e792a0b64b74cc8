/*
 * Builds, opens, lays out and paints a floating box of tempo-sync controls bound to plug-in
 * parameters. The constructor creates just the controls its config asks for, so other methods test
 * the pointers before use. showDrawerAt moves the component from its own parent into a host
 * further up and listens to the whole window; hideDrawer undoes both. Through that listener a
 * press on a control opens an undo transaction and a release outside closes the box. Layout and
 * painting both take their height from getContentHeight.
 */
#include "controls/GenericSyncDrawer.h"

#include "controls/BeatDivisions.h"
#include "controls/ConnectionOverlayLayer.h"
#include "controls/SharedLookAndFeels.h"
#include "common/ChoiceLists.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
// The prefix is joined as it stands, so it must bring its own separator: "A_" gives
// "A_TEMPO_SYNC". Fields not set here keep their defaults.
SyncDrawerConfig SyncDrawerConfig::forPrefix (const juce::String& prefix)
{
    SyncDrawerConfig config;
    config.tempoSyncParameterID = prefix + "TEMPO_SYNC";
    config.keyboardParameterID = prefix + "KEYBOARD_ENABLED";
    config.beatDivisionParameterID = prefix + "BEAT_DIVISION";
    config.syncModeParameterID = prefix + "SYNC_MODE";
    config.divisionChoices = choices::beatDivisions;
    config.syncModeChoices = choices::syncModes;
    return config;
}

namespace
{
// kMargin is the border around the painted box, kPadding the space inside it. A 160-pixel box
// leaves rows 160 - 2 * 12 = 136 pixels, so the two control widths below are upper limits, cut to
// 136 there.
constexpr int kMargin = 6;
constexpr int kPadding = 12;
constexpr int kToggleRow = 25;
constexpr int kBoxRow = 19;
constexpr int kGap = 8;
constexpr int kToggleWidth = 160;
constexpr int kComboWidth = 150;

// The box's own entries of the sync modes: the list without its trailing placeholder.
juce::StringArray syncModeEntries (juce::StringArray choices)
{
    // Removing from the end leaves the indices of the other entries unchanged; a list with a
    // different last entry is returned whole.
    if (! choices.isEmpty() && choices[choices.size() - 1] == "Dummy")
        choices.remove (choices.size() - 1);
    return choices;
}
} // namespace

GenericSyncDrawer::GenericSyncDrawer (const SyncDrawerConfig& configToUse, juce::AudioProcessorValueTreeState& stateToUse,
                                      juce::UndoManager* undoManagerToUse, juce::LookAndFeel* laf)
    : Extender (kMargin, kMargin), config (configToUse), state (stateToUse), undoManager (undoManagerToUse)
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colour::fromRGBA (0, 0, 0, 89), 5, { 0, 2 }));
    setComponentEffect (&shadow);
    setOpaque (false);
    // Set before the toggles are made, because makeToggle takes its colours from getLookAndFeel().
    setLookAndFeel (laf != nullptr ? laf : getSyncTempoDrawerLookAndFeel());

    if (config.hasTempoSync && config.tempoSyncParameterID.isNotEmpty())
        tempoSyncToggle = makeToggle (config.tempoSyncLabel, config.tempoSyncParameterID, tempoSyncAttachment);
    if (config.hasKeyboard && config.keyboardParameterID.isNotEmpty())
        keyboardToggle = makeToggle (config.keyboardLabel, config.keyboardParameterID, keyboardAttachment);

    if (config.hasBeatDivision && config.beatDivisionParameterID.isNotEmpty())
    {
        beatDivisionBox = std::make_unique<BeatDivisionComboBox>();
        for (int i = 0; i < 10; ++i)
            beatDivisionBox->addItem (beat_divisions::kDivisions[(size_t) i].label, i + 1);
        beatDivisionBox->setDivisionIndex (config.defaultDivisionIndex);
        beatDivisionBox->setSelectedItemIndex (beatDivisionBox->getDivisionIndex(), juce::dontSendNotification);
        beatDivisionBox->setLockableParameter (state.getParameter (config.beatDivisionParameterID));
        beatDivisionBox->setDivisionParameter (state, config.beatDivisionParameterID);
        beatDivisionBox->followParameter();
        // The raw pointer sits in a callback stored in the box itself, so it doesn't outlive the
        // box. An index past the last item is ignored.
        beatDivisionBox->onDivisionChanged = [box = beatDivisionBox.get()] (int division)
        {
            const auto index = beat_divisions::sanitise (division);
            if (index < box->getNumItems())
                box->setSelectedItemIndex (index, juce::sendNotificationSync);
        };
        addAndMakeVisible (*beatDivisionBox);
    }

    if (config.hasSyncMode && config.syncModeParameterID.isNotEmpty())
    {
        syncModeBox = std::make_unique<MyComboBox>();
        const auto entries = syncModeEntries (config.syncModeChoices);
        for (int i = 0; i < entries.size(); ++i)
            syncModeBox->addItem (entries[i], i + 1);
        syncModeBox->setSelectedItemIndex (config.defaultSyncModeIndex, juce::dontSendNotification);
        if (auto* parameter = state.getParameter (config.syncModeParameterID))
        {
            syncModeAttachment = std::make_unique<ComboBoxChoiceAttachment> (*parameter, *syncModeBox, nullptr);
            syncModeBox->setLockableParameter (parameter);
        }
        addAndMakeVisible (*syncModeBox);
    }

    updateVisibility();
}

GenericSyncDrawer::~GenericSyncDrawer()
{
    // Closes first, so that the window's listener list doesn't keep a pointer to this object. The
    // attachments below go while the controls they were made for still exist.
    hideDrawer();
    for (auto* toggle : { tempoSyncToggle.get(), keyboardToggle.get() })
        if (toggle != nullptr)
            toggle->getShapeButton().removeListener (this);
    setLookAndFeel (nullptr);
    tempoSyncAttachment.reset();
    keyboardAttachment.reset();
    syncModeAttachment.reset();
}

// Fills the caller's attachment member, so the binding lasts beyond this call, and registers the
// drawer for buttonClicked; the destructor removes that listener again.
std::unique_ptr<LockableToggleButton> GenericSyncDrawer::makeToggle (const juce::String& label, const juce::String& id,
                                                                   std::unique_ptr<ButtonParameterAttachment>& attachment)
{
    auto toggle = std::make_unique<LockableToggleButton> (label, 4);
    toggle->setShapeAspectRatio (1.0f);

    juce::Path square;
    square.addRoundedRectangle (0.0f, 0.0f, 20.0f, 20.0f, 3.0f);
    toggle->getShapeButton().setShape (square);
    toggle->setStandardColours (getLookAndFeel());
    toggle->setCaptionMode (MyToggleButton::captionLeft);

    // No undo manager here: the drawer names the step itself at the press.
    toggle->bindToParameter (attachment, id, state, nullptr);
    toggle->getShapeButton().addListener (this);
    addAndMakeVisible (*toggle);
    return toggle;
}

//==============================================================================
bool GenericSyncDrawer::isTempoSyncOn() const
{
    // Without a toggle, tempo sync counts as on, so the boxes stay shown; isAnySyncActive counts a
    // missing toggle as off instead.
    return tempoSyncToggle == nullptr || tempoSyncToggle->getShapeButton().getToggleState();
}

bool GenericSyncDrawer::isAnySyncActive() const
{
    return (tempoSyncToggle != nullptr && tempoSyncToggle->getShapeButton().getToggleState())
           || (keyboardToggle != nullptr && keyboardToggle->getShapeButton().getToggleState());
}

int GenericSyncDrawer::getContentHeight (bool countAll) const
{
    const auto toggles = (tempoSyncToggle != nullptr ? 1 : 0) + (keyboardToggle != nullptr ? 1 : 0);
    const auto boxes = (beatDivisionBox != nullptr ? 1 : 0) + (syncModeBox != nullptr ? 1 : 0);

    // With all four controls this is 24 + 50 + 8 = 82 while tempo sync is off, and 8 + 38 + 8
    // more, 136, while it is on. A row or gap added in resized must be counted here too.
    auto height = 2 * kPadding + kToggleRow * toggles + (toggles == 2 ? kGap : 0);
    if ((countAll || isTempoSyncOn()) && boxes > 0)
        height += (toggles > 0 ? kGap : 0) + kBoxRow * boxes + (boxes == 2 ? kGap : 0);
    return height;
}

void GenericSyncDrawer::updateVisibility()
{
    const auto on = isTempoSyncOn();
    if (beatDivisionBox != nullptr)
        beatDivisionBox->setVisible (on);
    if (syncModeBox != nullptr)
        syncModeBox->setVisible (on);
    // Called directly because the component keeps its size when rows appear or vanish, so no
    // resize would trigger the new layout.
    resized();
    repaint();
}

void GenericSyncDrawer::setControlsLocked (bool shouldBeLocked)
{
    for (auto* toggle : { tempoSyncToggle.get(), keyboardToggle.get() })
        if (toggle != nullptr)
            toggle->setLocked (shouldBeLocked);
    if (beatDivisionBox != nullptr)
        beatDivisionBox->setLocked (shouldBeLocked);
    if (syncModeBox != nullptr)
        syncModeBox->setLocked (shouldBeLocked);
}

void GenericSyncDrawer::randomizeControls()
{
    for (auto* toggle : { tempoSyncToggle.get(), keyboardToggle.get() })
        if (toggle != nullptr)
            toggle->randomize();
    if (beatDivisionBox != nullptr)
        beatDivisionBox->randomize();
    if (syncModeBox != nullptr)
        syncModeBox->randomize();
}

//==============================================================================
void GenericSyncDrawer::resized()
{
    const auto aw = getWidth() - 2 * kMargin;
    const auto ah = juce::jmax (getHeight() - 2 * kMargin, 0);
    const auto iw = aw >= 25 ? aw - 24 : 0;
    const auto h = getContentHeight();

    const auto x = kMargin + kPadding;
    // The box hangs from the bottom edge, which keeps it next to the anchor when rows vanish: in a
    // 148-pixel component a content height of 82 puts the box's top at y 60 and the first row at
    // 72.
    auto y = kMargin + ah - h + kPadding;
    auto remaining = h - 2 * kPadding;

    // Each row and gap is taken from what remains, so a row that no longer fits shrinks, down to
    // 0, instead of running into the padding.
    const auto placeRow = [&] (juce::Component& control, int rowHeight, int width)
    {
        const auto height = juce::jmin (remaining, rowHeight);
        control.setBounds (x, y, juce::jmin (iw, width), height);
        remaining -= height;
        const auto gap = juce::jmin (remaining, kGap);
        y += height + gap;
        remaining -= gap;
    };

    if (keyboardToggle != nullptr)
        placeRow (*keyboardToggle, kToggleRow, kToggleWidth);
    if (tempoSyncToggle != nullptr)
    {
        placeRow (*tempoSyncToggle, kToggleRow, kToggleWidth);
        if (! isTempoSyncOn())
            return;
    }
    if (beatDivisionBox != nullptr)
        placeRow (*beatDivisionBox, kBoxRow, kComboWidth);
    if (syncModeBox != nullptr)
        placeRow (*syncModeBox, kBoxRow, kComboWidth);
}

void GenericSyncDrawer::paint (juce::Graphics& g)
{
    const auto aw = juce::jmax (getWidth() - 2 * kMargin, 0);
    const auto ah = juce::jmax (getHeight() - 2 * kMargin, 0);
    const auto h = getContentHeight();

    const juce::Rectangle<float> box (kMargin + 0.5f, (float) (kMargin + ah - h) + 0.5f, (float) juce::jmax (aw - 1, 0),
                                      (float) juce::jmax (h - 1, 0));
    juce::Path outline;
    outline.addRoundedRectangle (box, 4.0f);

    {
        // The clip keeps the background inside the rounded corners. It ends with this block,
        // before the outline is stroked, since half of the stroke lies outside the path.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outline);
        paintThemedBackground (g, *this);
    }

    g.setColour (getLookAndFeel().findColour (CustomLookAndFeel::popUpOutline).withAlpha ((juce::uint8) 204));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

//==============================================================================
void GenericSyncDrawer::showDrawerAt (juce::Component* anchorComponent)
{
    if (isVisible() || anchorComponent == nullptr)
        return;

    anchor = anchorComponent;
    homeParent = getParentComponent();

    juce::Component* host = nullptr;
    // Climbs from the drawer's own parent, not the anchor's, to the nearest ancestor with an
    // overlay layer as a direct child. The break leaves just the inner loop; the outer one stops
    // because host is set.
    for (auto* candidate = getParentComponent(); candidate != nullptr && host == nullptr;
         candidate = candidate->getParentComponent())
        for (auto* child : candidate->getChildren())
            if (dynamic_cast<ConnectionOverlayLayer*> (child) != nullptr)
            {
                host = candidate;
                break;
            }
    if (host == nullptr)
        return;

    const auto height = getContentHeight (true);
    const auto centre = host->getLocalPoint (anchorComponent, juce::Point<int> (anchorComponent->getWidth() / 2,
                                                                                 anchorComponent->getHeight() / 2));

    if (homeParent != nullptr)
        homeParent->removeChildComponent (this);
    host->addChildComponent (this);
    toFront (false);
    // Centres the box on the anchor, ending kGap above it. With height 136 and an anchor 20 high
    // centred at y 300, the top is 300 - 136 - 10 - 8 - 6 = 140, so the box ends at 282 and the
    // anchor starts at 290.
    setBounds (centre.x - kBoxWidth / 2 - kMargin,
               centre.y - 2 * (height / 2) - anchorComponent->getHeight() / 2 - kGap - kMargin, kBoxWidth + 2 * kMargin,
               height + 2 * kMargin);

    setVisible (true);
    toFront (true);
    listenedTopLevel = getTopLevelComponent();
    // Nested children are included, so releases anywhere in the window arrive here. The window is
    // remembered so that hideDrawer unregisters from the same one.
    listenedTopLevel->addMouseListener (this, true);
}

void GenericSyncDrawer::hideDrawer()
{
    if (! isVisible())
        return;

    if (listenedTopLevel != nullptr)
        listenedTopLevel->removeMouseListener (this);
    listenedTopLevel = nullptr;

    if (auto* host = getParentComponent())
        host->removeChildComponent (this);
    if (homeParent != nullptr)
    {
        homeParent->addChildComponent (this);
        toFront (false);
    }
    anchor = nullptr;
    homeParent = nullptr;
    setVisible (false);
}

void GenericSyncDrawer::mouseUp (const juce::MouseEvent& e)
{
    auto* released = e.eventComponent;
    if (released != nullptr && released == anchor.getComponent())
    {
        // The first release on the anchor is let pass, as it can belong to the very click that
        // opened the drawer. Forgetting the anchor makes a later release on it count as outside.
        anchor = nullptr;
        return;
    }
    // A mouse-up goes to the component that was pressed, so a drag begun inside and released
    // elsewhere leaves the drawer open.
    if (released == this || isParentOf (released))
        return;
    if (isVisible())
        hideDrawer();
}

juce::String GenericSyncDrawer::transactionNameFor (juce::Component* pressed) const
{
    const auto within = [pressed] (const juce::Component* control)
    { return control != nullptr && (pressed == control || control->isParentOf (pressed)); };

    if (within (tempoSyncToggle.get()))
        return "Toggle Tempo Sync";
    if (within (keyboardToggle.get()))
        return "Toggle Keyboard Trigger";
    if (within (beatDivisionBox.get()))
        return "Change Beat Division";
    if (within (syncModeBox.get()))
        return "Change Sync Mode";
    return "Sync Setting";
}

void GenericSyncDrawer::mouseDown (const juce::MouseEvent& e)
{
    auto* pressed = e.eventComponent;
    if (undoManager == nullptr || pressed == nullptr || pressed == this || ! isParentOf (pressed))
        return;
    // Begun at the press, so the change the control makes afterwards lands in this named step.
    // Presses on the box's bare background or outside it start none.
    undoManager->beginNewTransaction (transactionNameFor (pressed));
}

void GenericSyncDrawer::buttonClicked (juce::Button* button)
{
    if (tempoSyncToggle != nullptr && button == &tempoSyncToggle->getShapeButton())
    {
        // The layout is renewed first, so the callback already sees the new content height.
        updateVisibility();
        if (onSyncStateChanged)
            onSyncStateChanged();
    }
    else if (keyboardToggle != nullptr && button == &keyboardToggle->getShapeButton())
    {
        if (onSyncStateChanged)
            onSyncStateChanged();
    }
}
} // namespace zyo
