/*
 * Draws one modulation source as a toggle button with a live scope, and runs its right-click menu.
 * A tick copies the source's ring and compares it with what the last paint drew, asking for a
 * repaint of the scope area when they differ; painting takes its own copy and records it for the
 * next comparison. Building the menu stores the connections and mute state it shows, and the
 * chosen id is later resolved against them. Clearing uses the undo manager when there is one, and
 * a change ends with a broadcast from the UI manager.
 */
#include "controls/ModulationSelectorButton.h"

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "controls/ShowingOnScreen.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "modulation/editing/ModulationUndoActions.h"
#include "processor/SharedDataObject.h"

#include <cmath>

namespace zyo
{
namespace
{
const juce::Colour kGrey { 0xff808080 };

// The history row of a source output, or -1 for a module or output without one.
int historyRowFor (const juce::String& module, int output)
{
    // A group takes consecutive rows from its base row, one per output: PIM2 output 3 is pim2Row +
    // 3, while output 4 is out of range and gives -1. The outputs count keeps an index from
    // running into rows beyond the group.
    const struct { const char* name; int row; int outputs; } groups[] {
        { "MLFO1", SharedDataObject::mlfo1Row, 2 }, { "MLFO2", SharedDataObject::mlfo2Row, 2 },
        { "PIM2", SharedDataObject::pim2Row, 4 },   { "MPE", SharedDataObject::mpeRow, 7 },
        { "DSLOPE1", SharedDataObject::dslope1Row, 4 },
    };
    for (const auto& group : groups)
        if (module == group.name)
            return output >= 0 && output < group.outputs ? group.row + output : -1;
    return -1;
}

// The audio thread writes the rings; the scope reads each sample with an atomic load and only
// ever sees a whole float (possibly of a newer block).
float readSample (const float& sample) noexcept
{
    float value;
    __atomic_load (&sample, &value, __ATOMIC_RELAXED);
    return value;
}
} // namespace

ModulationSelectorButton::ModulationSelectorButton (const juce::String& id, SharedDataObject* shared)
    : juce::TextButton (juce::String()), sourceId (id), sharedData (shared)
{
    // A click flips the toggle state before onClick runs, so an owner that wants a single selected
    // button has to set the states again in its handler.
    setClickingTogglesState (true);
}

ModulationSelectorButton::~ModulationSelectorButton()
{
    // Ticks read the members, so they must end before the members are destroyed.
    stopTimer();
}

bool ModulationSelectorButton::isMuted() const
{
    return isSourceMuted (getModulationSystem (sharedData), sourceId);
}

void ModulationSelectorButton::refreshFromModulationSystem()
{
    auto* manager = getUIManager (sharedData);
    if (manager == nullptr)
        return;

    const auto name = getSourceDisplayName (manager->modulationSystem, sourceId);
    if (getButtonText() != name)
    {
        setButtonText (name);
        repaint();
    }
    // This drops the alpha that mute and dimming gave the display colour, so updateDisplayColour()
    // has to follow to bring it back.
    displayColour = baseColour = getSourceColour (manager->modulationSystem, sourceId);
    repaint();
}

void ModulationSelectorButton::updateDisplayColour()
{
    // Muting wins over dimming: a button that is both gets alpha 0x4c (about 30 %), not 0x66 (40
    // %). setDimmed() only stores its flag, so its effect shows after this runs.
    const auto alpha = isMuted() ? 0x4c : dimmed ? 0x66 : 0xff;
    displayColour = baseColour.withAlpha ((juce::uint8) alpha);
    repaint();
}

void ModulationSelectorButton::onTick()
{
    if (! isVisible())
        return;
    // A repaint skipped here is not lost: the painted values change only in paintButton(), so the
    // difference is still there at the next tick.
    if (const auto area = getScopeRepaintArea())
        if (isShowingOnScreen (*this))
            repaint (*area);
}

std::optional<juce::Rectangle<int>> ModulationSelectorButton::getScopeRepaintArea()
{
    // Name, colour and states repaint where they change; between ticks only the scope moves, and
    // a held or idle source leaves it as it was.
    const auto scope = getScopeArea();
    if (! scope.has_value())
        return std::nullopt;
    const auto* ring = readScope (tickValues);
    // The ring is compared as well as the values, so a switch to another voice's ring counts as a
    // change even when both hold the same samples. With no ring now and none painted, both sides
    // are null and empty and nothing is repainted.
    if (ring == paintedRing && tickValues == paintedValues)
        return std::nullopt;
    // Room for the trace's stroke and the dots around the area.
    return scope->getSmallestIntegerContainer().expanded (2);
}

//==============================================================================
const CircularBuffer<float>* ModulationSelectorButton::findRing() const
{
    auto* manager = getUIManager (sharedData);
    auto* system = manager != nullptr ? manager->modulationSystem : nullptr;
    // The rings come from the manager's own shared data pointer, not from this button's, so both
    // the manager and that pointer have to be there.
    auto* buffers = manager != nullptr ? manager->sharedData : nullptr;
    if (system == nullptr || buffers == nullptr)
        return nullptr;

    const auto it = system->registry.find (sourceId);
    if (it == system->registry.end())
        return nullptr;

    const auto row = historyRowFor (it->second.moduleName, it->second.outputIndex);
    // The monitored voice is read afresh on each call, so the scope follows a voice change without
    // being told.
    return row >= 0 ? buffers->getModulationHistory (row, buffers->monitoredVoice.load (std::memory_order_relaxed)) : nullptr;
}

std::optional<juce::Rectangle<float>> ModulationSelectorButton::getScopeArea() const
{
    // The name takes the top 40 % and the scope the rest, less 4 pixels on each side. A height of
    // 60 gives 24 for the name and a scope from y = 28 to 56; a height of 40 leaves only 16
    // pixels, too few for a scope.
    const auto textHeight = (float) juce::jmin (getHeight(), (int) ((float) getHeight() * 0.4f));
    const juce::Rectangle<float> area (4.0f, textHeight + 4.0f, juce::jmax (0.0f, (float) getWidth() - 8.0f),
                                       juce::jmax (0.0f, (float) getHeight() - textHeight - 8.0f));
    if (area.getHeight() < 20.0f)
        return std::nullopt;
    return area;
}

const CircularBuffer<float>* ModulationSelectorButton::readScope (std::vector<float>& out) const
{
    out.clear();
    const auto* ring = findRing();
    const auto n = ring != nullptr ? ring->size() : 0;
    // An empty ring is still returned, with out left empty, so a caller can tell it from having no
    // ring at all.
    if (n <= 0)
        return ring;

    // The write index is read once, so all offsets count from the same start even if the writer
    // moves on during the copy.
    const auto write = ring->getWriteIndex();
    out.reserve ((size_t) n);
    // The slot at the write index is taken as the oldest sample. With n = 4 and write = 3 the
    // order is 3, 0, 1, 2; adding n before the second modulo keeps the index in range for a
    // negative sum too.
    for (int i = 0; i < n; ++i)
        out.push_back (readSample ((*ring)[((write + i) % n + n) % n]));
    return ring;
}

std::vector<juce::Point<float>> ModulationSelectorButton::getScopePoints (juce::Rectangle<float> area) const
{
    // A local vector is used so that this query leaves the record of the last paint, and with it
    // the repaint decision, untouched.
    std::vector<float> values;
    readScope (values);
    return scopePointsFor (values, area);
}

std::vector<juce::Point<float>> ModulationSelectorButton::scopePointsFor (const std::vector<float>& values,
                                                                          juce::Rectangle<float> area)
{
    std::vector<juce::Point<float>> points;
    const auto n = (int) values.size();
    // A ring of one sample has no extent to draw.
    if (n < 2)
        return points;

    points.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const auto v = values[(size_t) i];
        // Maps -1..1 to 0..1 from bottom to top: 0.5 gives 0.75, which in an area from y = 28 to
        // 56 lies at y = 35. Values above 1 stop at the top edge; values below -1, NaN and either
        // infinity go to the bottom, so no unusable coordinate reaches the path.
        const auto u = v < -1.0f || ! std::isfinite (v) ? 0.0f : 0.5f + 0.5f * juce::jmin (v, 1.0f);
        // Dividing by n - 1 puts the first sample on the left edge and the last on the right; the
        // check for n < 2 above keeps the divisor from being 0.
        points.push_back ({ area.getX() + area.getWidth() * (float) i / (float) (n - 1), area.getBottom() - area.getHeight() * u });
    }
    return points;
}

void ModulationSelectorButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto muted = isMuted();
    auto f = displayColour;
    // f carries the mute and dim alpha for the body, while e keeps full grey when muted, for the
    // outline and the text contrast below.
    const auto e = muted ? kGrey : f;
    if (muted)
        f = kGrey.withAlpha (f.getAlpha());
    const auto on = getToggleState();

    const juce::Rectangle<float> body (0.0f, 0.0f, w, h);
    g.setColour (on ? f : f.withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (e.brighter (0.3f).withAlpha (f.getAlpha()));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    juce::Colour textColour = f;
    if (on)
    {
        const auto r = (float) e.getRed(), gr = (float) e.getGreen(), b = (float) e.getBlue();
        // The weights add up to 1, so the result runs from 0 to 1. The muted grey has 128 in each
        // channel and gives about 0.502, so a selected muted button gets black text.
        const auto brightness = std::sqrt (0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b) / 255.0f;
        textColour = brightness >= 0.5f ? juce::Colours::black : juce::Colours::white;
    }
    const auto textHeight = juce::jmin (getHeight(), (int) ((float) getHeight() * 0.4f));
    g.setColour (textColour);
    g.setFont (juce::Font (14.0f));
    g.drawText (getButtonText(), 0, 0, getWidth(), textHeight, juce::Justification::centred, true);

    // The scope.
    auto* manager = getUIManager (sharedData);
    if (manager == nullptr || manager->modulationSystem == nullptr || manager->sharedData == nullptr)
        return;

    const auto scope = getScopeArea();
    // Ticks compare against this record, so it has to hold exactly the samples drawn below; that
    // is why the points are made from paintedValues and the ring is not read again.
    paintedRing = scope.has_value() ? readScope (paintedValues) : nullptr;
    if (paintedRing == nullptr)
    {
        paintedValues.clear();
        return;
    }
    const auto area = *scope;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle (area, 2.0f);

    const auto line = muted ? kGrey.withAlpha ((juce::uint8) 0xb2)
                      : on  ? f.brighter (0.5f)
                            : f.withAlpha ((juce::uint8) 0xb2);
    // Rounding down to a whole pixel keeps the one-pixel zero line from being smeared over two
    // rows.
    const auto centreY = (float) (int) (area.getY() + area.getHeight() / 2.0f);
    if (area.getWidth() > 0.0f)
    {
        g.setColour (line.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (area.getX(), centreY, area.getWidth(), 1.0f);
    }

    const auto points = scopePointsFor (paintedValues, area);
    if (points.empty())
        return;

    // filled starts and ends on the zero line, so closing it encloses the area between curve and
    // line. trace holds the curve alone and already starts at the first point, which the loop
    // therefore skips for it.
    juce::Path trace, filled;
    filled.startNewSubPath (area.getX(), centreY);
    trace.startNewSubPath (points.front());
    for (const auto& p : points)
    {
        filled.lineTo (p);
        if (&p != &points.front())
            trace.lineTo (p);
    }
    filled.lineTo (area.getRight(), centreY);
    filled.closeSubPath();

    g.setColour (line.withAlpha ((juce::uint8) 0x80));
    g.fillPath (filled);
    g.setColour (line);
    g.strokePath (trace, juce::PathStrokeType (1.5f));

    // Limits the dots on long rings: 200 points give a step of 4 and 50 dots, while 30 points
    // would give 0 and are raised to 1, as a step of 0 would never end the loop.
    const auto step = juce::jmax ((int) points.size() / 50, 1);
    for (size_t i = 0; i < points.size(); i += (size_t) step)
        g.fillRect (juce::Rectangle<float> (2.0f, 2.0f).withCentre (points[i]));
}

//==============================================================================
void ModulationSelectorButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    hoverListeners.call ([this] (HoverListener& listener) { listener.hoverStarted (this); });
}

void ModulationSelectorButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    hoverListeners.call ([this] (HoverListener& listener) { listener.hoverEnded (this); });
}

void ModulationSelectorButton::mouseDown (const juce::MouseEvent& e)
{
    // A right press is not passed to TextButton, so it does not put the button into its pressed
    // state.
    if (! e.mods.isRightButtonDown())
    {
        juce::TextButton::mouseDown (e);
        return;
    }
    if (getUIManager (sharedData) != nullptr)
        showMenu();
}

ControlMenu ModulationSelectorButton::buildPopupMenu()
{
    auto* manager = getUIManager (sharedData);
    auto* system = manager != nullptr ? manager->modulationSystem : nullptr;
    const auto name = getSourceDisplayName (system, sourceId);

    // menuConnections and menuMuted outlive this call because handleMenuResult() reads them when a
    // row is chosen; ids from 100 up are indices into menuConnections.
    menuConnections.clear();
    int count = 0;
    menuMuted = false;
    if (system != nullptr)
    {
        for (const auto& c : system->getSourceConnections (sourceId))
            menuConnections.push_back ({ c.parameterID, c.displayName, c.amount });

        const auto slot = system->findSourceSlot (sourceId);
        if (slot.first != nullptr && slot.second >= 0)
            for (const auto& c : slot.first->getConnectionsSnapshot())
                if (c.sourceIndex == slot.second)
                    ++count;
        menuMuted = isMuted();
    }
    const auto has = count > 0;

    ControlMenu menu;
    menu.addItem (1, "Clear All Connections from " + name + (has ? " (" + juce::String (count) + ")" : juce::String()), has);
    // With a single connection the submenu would only repeat the first item, so it needs at least
    // two.
    if (has && menuConnections.size() >= 2)
    {
        ControlMenu sub;
        for (size_t i = 0; i < menuConnections.size(); ++i)
            sub.addItem (100 + (int) i, menuConnections[i].displayName + " (" + formatModulationAmount (menuConnections[i].amount) + ")");
        menu.addSubMenu ("Clear Connection To...", std::move (sub));
    }
    menu.addSeparator();
    menu.addItem (3, (menuMuted ? "Unmute " : "Mute ") + name);
    return menu;
}

void ModulationSelectorButton::afterChange()
{
    // sendChangeMessage() delivers later on the message thread, so listeners refresh after the
    // current edit has finished.
    if (auto* manager = getUIManager (sharedData))
        manager->sendChangeMessage();
    startTimer (kPeriodMs);
}

void ModulationSelectorButton::handleMenuResult (int result)
{
    auto* manager = getUIManager (sharedData);
    auto* system = manager != nullptr ? manager->modulationSystem : nullptr;
    // A result of 0 means the menu was dismissed. The system is fetched anew because the menu
    // closes some time after it was built.
    if (result == 0 || system == nullptr)
        return;

    auto* undo = getUndoManager (sharedData);
    if (result == 1)
    {
        // The connections are read again rather than taken from the menu, so the undo entries hold
        // the amounts as they are now.
        std::vector<SourceClearEntry> entries;
        for (const auto& c : system->getSourceConnections (sourceId))
            if (std::abs (c.amount) > kNoConnectionAmount)
                entries.push_back ({ c.parameterID, c.amount });
        if (entries.empty())
            return;

        if (undo != nullptr)
        {
            undo->beginNewTransaction ("Clear All from " + sourceId);
            undo->perform (new ModulationSourceClearAction (system, sourceId, std::move (entries)));
        }
        else
        {
            system->clearSourceConnections (sourceId);
        }
        afterChange();
    }
    else if (result >= 100 && result - 100 < (int) menuConnections.size())
    {
        clearConnectionWithUndo (system, menuConnections[(size_t) (result - 100)].parameterID, sourceId, undo,
                                 "Clear Modulation: " + sourceId);
        afterChange();
    }
    else if (result == 3)
    {
        if (system->registry.count (sourceId) == 0)
            return;
        // The new state is the opposite of what the menu showed, so the choice does what its label
        // said even if the mute state changed meanwhile. Muting is not recorded for undo.
        system->setSourceMuted (sourceId, ! menuMuted);
        afterChange();
    }
}

void ModulationSelectorButton::showMenu()
{
    auto popup = buildPopupMenu().toPopupMenu();
    const auto position = getMenuPosition();
    // The menu returns at once and reports later; the SafePointer turns null if the button is
    // deleted while the menu is open.
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ position.x, position.y, 1, 1 }),
                         [safe = juce::Component::SafePointer<ModulationSelectorButton> (this)] (int result)
                         {
                             if (safe != nullptr)
                                 safe->handleMenuResult (result);
                         });
}
} // namespace zyo
