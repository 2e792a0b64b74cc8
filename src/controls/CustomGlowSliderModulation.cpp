/*
 * Connects a knob to the modulation system: it works out the band and marker to show, and edits
 * connections through the right-click menu. The selected source, the bound parameter and the
 * current value decide the band, which is handed to the track painter. Clearing a connection goes
 * through undo-aware helpers and then refreshes the display. The menu is built from the
 * connections of the moment, and its result comes back later through handleMenuResult.
 */
#include "controls/MyRotarySlider.h"

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "processor/LockableFloatParameter.h"
#include "themes/CustomLookAndFeel.h"

#include <cmath>

namespace zyo
{
// Callers such as mouseDown and buildPopupMenu use the modulation system without a null check
// after this returns true, so the system test must stay part of it.
bool MyRotarySlider::CustomGlowSlider::isSourceSelected() const
{
    return getUIManager (sharedData) != nullptr && getModulationSystem (sharedData) != nullptr
           && getSelectedSourceId (sharedData).isNotEmpty() && parameterID.isNotEmpty();
}

bool MyRotarySlider::CustomGlowSlider::isOnRing (juce::Point<float> position) const
{
    // The factor times the knob diameter is the radius where the ring begins. A relative diameter
    // of 0.8 gives 0.4, so a 60 px knob has its limit at 24 px; under another look-and-feel 0.35
    // gives 21 px. Everything farther out counts as ring, including the corners of the square.
    auto factor = 0.35f;
    if (auto* laf = dynamic_cast<CustomLookAndFeel*> (&const_cast<CustomGlowSlider*> (this)->getLookAndFeel()))
        factor = 0.5f * laf->getFloatValue (CustomLookAndFeel::knobRelativeDiameterId).value_or (1.0f);

    return position.getDistanceFrom (knobSquare.getCentre()) > factor * knobDiameter;
}

bool MyRotarySlider::CustomGlowSlider::isMouseOverRing() const
{
    const auto position = getMouseXYRelative().toFloat();
    if (position == juce::Point<float> (-1.0f, -1.0f))
        return false;
    return isOnRing (position);
}

bool MyRotarySlider::CustomGlowSlider::isParameterModulated() const
{
    auto* system = getModulationSystem (sharedData);
    return system != nullptr && parameterID.isNotEmpty()
           && system->isTargetModulated (parameterID, getDisplayedVoice (sharedData));
}

float MyRotarySlider::CustomGlowSlider::getModulatedMarkerProportion()
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr)
        return 0.0f;
    const auto markerValue = system->getModulatedValue (parameterID, (float) getValue(), getDisplayedVoice (sharedData));
    // Converted to travel, not to the plain proportion, so that the marker lines up with a knob
    // bent by tick marks.
    return (float) valueToProportionOfLength (markerValue);
}

float MyRotarySlider::CustomGlowSlider::getDrawnMarkerProportion() const noexcept
{
    return trackPainter->drawnMarkerProportion;
}

bool MyRotarySlider::CustomGlowSlider::hasLiveMarkerMoved()
{
    const auto marker = getModulatedMarkerProportion();
    const auto drawn = getDrawnMarkerProportion();
    // If either side is not a number both comparisons are false, so no movement is reported; a
    // plain inequality test would report one every time.
    return marker < drawn || marker > drawn;
}

//==============================================================================
void MyRotarySlider::CustomGlowSlider::updateModulationDisplay()
{
    if (sharedData == nullptr)
        return;

    if (getProperties()["isNonModulatable"])
    {
        showNoBand();
        glowDirty = true;
        return;
    }

    // With nothing to ask, the display stays as it was, whereas an empty selection below actively
    // removes the band.
    if (getUIManager (sharedData) == nullptr || getModulationSystem (sharedData) == nullptr || parameterID.isEmpty())
        return;

    if (getSelectedSourceId (sharedData).isEmpty())
    {
        showNoBand();
        glowDirty = true;
        return;
    }

    showModulationRing = true;
    updateBand();
    glowDirty = true;
}

void MyRotarySlider::CustomGlowSlider::updateBand()
{
    const auto source = getSelectedSourceId (sharedData);
    auto* system = getModulationSystem (sharedData);
    // The registry is checked first, so the colour is looked up only for a source it contains;
    // another id gets the grey.
    sourceColour = system != nullptr && system->registry.count (source) > 0 ? zyo::getSourceColour (system, source)
                                                                             : kUnregisteredSourceGrey;
    modulationRange = getModulationRange (source);
    // The painter gets the band ends both as values and as travel, the latter matching how the
    // knob itself turns.
    trackPainter->setBand (true, sourceColour, modulationRange.first, modulationRange.second,
                           (float) valueToProportionOfLength (modulationRange.first),
                           (float) valueToProportionOfLength (modulationRange.second));
}

void MyRotarySlider::CustomGlowSlider::showNoBand()
{
    showModulationRing = false;
    const auto value = (float) getValue();
    const auto proportion = (float) valueToProportionOfLength (value);
    // Both ends sit on the current value, which leaves a band of no width in a fully transparent
    // colour.
    trackPainter->setBand (false, juce::Colour (0x00ffffff), value, value, proportion, proportion);
}

std::pair<float, float> MyRotarySlider::CustomGlowSlider::getModulationRange (const juce::String& sourceId) const
{
    const auto value = (float) getValue();
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || parameterID.isEmpty())
        return { value, value };

    // The sign is dropped: the band reaches equally far to both sides, so amounts of 0.5 and -0.5
    // look the same.
    const auto amount = std::abs (system->getConnectionAmount (parameterID, sourceId, 0));
    if (amount < kNoConnectionAmount)
        return { value, value };

    const auto& range = getPlainRange();
    const auto p = range.convertTo0to1 (value);
    // On a linear range of 0 to 100 with value 30 and amount 0.5, p is 0.3; the low end -0.2 is
    // held at 0 and the high end is 0.8, giving a band from 0 to 80.
    const auto low = range.convertFrom0to1 (juce::jlimit (0.0, 1.0, p - amount));
    const auto high = range.convertFrom0to1 (juce::jlimit (0.0, 1.0, p + amount));
    return { (float) juce::jlimit (range.start, range.end, low), (float) juce::jlimit (range.start, range.end, high) };
}

juce::StringArray MyRotarySlider::CustomGlowSlider::getModulatingSourceIds() const
{
    return zyo::getModulatingSourceIds (getModulationSystem (sharedData), parameterID);
}

//==============================================================================
void MyRotarySlider::CustomGlowSlider::randomizeValue()
{
    // The menu greys the row out when locked, but the lock is tested again here for callers that
    // do not come from the menu and for a lock set while it was open.
    if (isParameterLocked())
        return;

    const auto r = juce::Random::getSystemRandom().nextFloat();
    // Picks a point within randomisationRange, in plain proportions: limits of 0.2 and 0.6 with r
    // = 0.5 give 0.4. Tick marks therefore do not skew the choice.
    const auto proportion = juce::jlimit (0.0f, 1.0f, randomisationRange.first
                                                          + (randomisationRange.second - randomisationRange.first) * r);
    const auto value = getPlainRange().convertFrom0to1 ((double) proportion);
    if (std::isfinite (value))
        setValue (value, juce::sendNotificationAsync);
}

void MyRotarySlider::CustomGlowSlider::clearModulationFrom (const juce::String& sourceId)
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || parameterID.isEmpty())
        return;

    clearConnectionWithUndo (system, parameterID, sourceId, getUndoManager (sharedData), "Clear Modulation: " + sourceId);
    updateModulationDisplay();
    repaint();
}

void MyRotarySlider::CustomGlowSlider::clearAllModulations()
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || parameterID.isEmpty())
        return;

    // Taken before anything is cleared, since the list is derived from the connections themselves.
    // An empty list returns early, so no undo step is made for nothing.
    const auto sources = getModulatingSourceIds();
    if (sources.isEmpty())
        return;

    clearTargetModulations (system, parameterID, sources, getUndoManager (sharedData));
    updateModulationDisplay();
    repaint();
}

//==============================================================================
ControlMenu MyRotarySlider::CustomGlowSlider::buildPopupMenu()
{
    auto* system = getModulationSystem (sharedData);
    const auto sources = getModulatingSourceIds();
    // Kept until the result arrives: row 100 + i refers to entry i of this list, even if the
    // connections change while the menu is open.
    menuSourceIds = sources;

    const auto locked = isParameterLocked();
    ControlMenu menu;

    const auto addGeneralRows = [&]
    {
        menu.addItem (1, "Randomize", ! locked);
        menu.addItem (2, "Lock", true, locked);
    };

    const auto addClearingRows = [&]
    {
        if (sources.isEmpty())
            return;

        menu.addSeparator();
        menu.addItem (3, "Clear All Modulations (" + juce::String (sources.size()) + ")");
        // With a single source the submenu would only repeat what the row above already does.
        if (sources.size() >= 2)
        {
            ControlMenu sub;
            for (int i = 0; i < sources.size(); ++i)
            {
                const auto amount = system->getConnectionAmount (parameterID, sources[i], 0);
                sub.addItem (100 + i, getSourceDisplayName (system, sources[i]) + " (" + formatModulationAmount (amount) + ")");
            }
            menu.addSubMenu ("Clear Modulation From...", std::move (sub));
        }
    };

    if (isSourceSelected())
    {
        const auto source = getSelectedSourceId (sharedData);
        const auto amount = system->getConnectionAmount (parameterID, source, 0);
        const auto connected = std::abs (amount) > kNoConnectionAmount;

        // A disabled heading that cannot be chosen, so handleMenuResult has no case for 99. The
        // other ids here must match the ones tested there.
        menu.addItem (99, "Selected: " + getSourceDisplayName (system, source)
                              + (connected ? " (" + formatModulationAmount (amount) + ")" : " (not connected)"),
                      false);
        menu.addSeparator();
        menu.addItem (10, connected ? "Clear This Connection" : "No Connection From This Source", connected);
        addClearingRows();
        menu.addSeparator();
        addGeneralRows();
    }
    else
    {
        addGeneralRows();
        addClearingRows();
    }
    return menu;
}

// Also runs with 0 when the menu is dismissed: no branch matches, but the closing steps at the end
// still have to happen.
void MyRotarySlider::CustomGlowSlider::handleMenuResult (int result)
{
    if (result == 1)
    {
        randomizeValue();
    }
    else if (result == 2)
    {
        if (boundParameter != nullptr)
        {
            const auto locked = ! boundParameter->isLocked();
            boundParameter->setLocked (locked);
            lockIcon.setLocked (locked);
        }
    }
    else if (result == 3)
    {
        clearAllModulations();
    }
    else if (result == 10)
    {
        // Checked again because the selection may have gone while the menu was open.
        if (isSourceSelected())
            clearModulationFrom (getSelectedSourceId (sharedData));
    }
    else if (result >= 100)
    {
        const auto index = result - 100;
        // Guards the lookup into the list saved by buildPopupMenu; a larger id is ignored.
        if (index < menuSourceIds.size())
            clearModulationFrom (menuSourceIds[index]);
    }

    if (! contains (getMouseXYRelative()))
        hideValueBubble();
    // Must be reached for every result, or later right-clicks would find the menu still marked
    // open and do nothing.
    menuOpen = false;
}

void MyRotarySlider::CustomGlowSlider::showPopupMenuCustom()
{
    const auto menu = buildPopupMenu();
    menuOpen = true;
    showControlMenu (menu, &getLookAndFeel(), getMenuPosition(),
                     [safe = juce::Component::SafePointer<CustomGlowSlider> (this)] (int result)
                     {
                         if (safe != nullptr)
                             safe->handleMenuResult (result);
                     });
}
} // namespace zyo
