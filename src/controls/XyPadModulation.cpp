/*
 * Supplies the modulation side of the pad: the strip shapes on its lower and right edges, the
 * queries for which sources act on X and Y, the context menu that clears or locks them, and the
 * call-out box that shows the two knobs. Queries read the modulation system reached through
 * sharedData, and the edits shown here end with refreshModulationState and a repaint. The menu
 * works in two halves that must agree: buildPopupMenu hands out the item numbers and remembers the
 * source lists, and handleMenuResult decodes the chosen number against those lists. Clearing goes
 * through the undo manager where there is one.
 */
#include "controls/XyPad.h"

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "modulation/editing/ModulationUndoActions.h"
#include "processor/SharedDataObject.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
// A trapezoid along the bottom edge whose right end is cut diagonally, from kStripSize inside the
// corner out to the corner itself. The Y strip has the same diagonal, so the two meet there
// without overlapping.
juce::Path XyPad::getXStripPath() const
{
    const auto l = padBounds.getX(), r = padBounds.getRight(), b = padBounds.getBottom();
    juce::Path path;
    path.startNewSubPath (l, b - kStripSize);
    path.lineTo (r - kStripSize, b - kStripSize);
    path.lineTo (r, b);
    path.lineTo (l, b);
    path.closeSubPath();
    return path;
}

// The counterpart on the right edge: the lower end follows the diagonal of the X strip. Change
// both paths together, or a gap or an overlap appears in the corner.
juce::Path XyPad::getYStripPath() const
{
    const auto t = padBounds.getY(), r = padBounds.getRight(), b = padBounds.getBottom();
    juce::Path path;
    path.startNewSubPath (r - kStripSize, t);
    path.lineTo (r, t);
    path.lineTo (r, b);
    path.lineTo (r - kStripSize, b - kStripSize);
    path.closeSubPath();
    return path;
}

// Begins an amount drag on one strip. Without a modulation system or a selected source it leaves
// the drag state untouched, so modDragging stays as it was.
void XyPad::startModulationDrag (juce::Point<float> press, bool isX)
{
    auto* system = getModulationSystem (sharedData);
    const auto source = getSelectedSourceId (sharedData);
    if (system == nullptr || source.isEmpty())
        return;

    modDragging = true;
    // The axis, the press point and the source are fixed for the whole drag, so selecting another
    // source meanwhile does not change what was recorded here.
    modDragIsX = isX;
    modDragStart = press;
    modDragSource = source;
    // Both amounts start at the connection's present value, so a press without movement represents
    // no change.
    startAmount = currentAmount = system->getConnectionAmount (isX ? xParamID : yParamID, source, 0);
}

std::vector<juce::String> XyPad::getSourcesModulatingX() const
{
    const auto ids = getModulatingSourceIds (getModulationSystem (sharedData), xParamID);
    return { ids.begin(), ids.end() };
}

std::vector<juce::String> XyPad::getSourcesModulatingY() const
{
    const auto ids = getModulatingSourceIds (getModulationSystem (sharedData), yParamID);
    return { ids.begin(), ids.end() };
}

// The union of both lists without duplicates: the X sources in their order, then those that act on
// Y only. With X = {A, B} and Y = {B, C} the result is {A, B, C}. The numbering of the clearing
// submenu depends on this order.
std::vector<juce::String> XyPad::getSourcesModulatingXY() const
{
    auto all = getSourcesModulatingX();
    for (const auto& id : getSourcesModulatingY())
        if (std::find (all.begin(), all.end(), id) == all.end())
            all.push_back (id);
    return all;
}

// Adds up the absolute amounts of the connections that end at this parameter for one voice.
// Opposite signs do not cancel: amounts of 0.3 and -0.2 give 0.5. The result is 0 when the voice
// has no context or matrix, or the parameter has no slot.
float XyPad::getTotalModulationDepth (const ModulationSystem& system, const juce::String& parameterID, int voiceIndex)
{
    auto* context = system.getVoiceContext (voiceIndex);
    auto* matrix = context != nullptr ? context->getMatrix() : nullptr;
    if (matrix == nullptr)
        return 0.0f;

    // Targets are looked up per voice under the parameter ID, an at sign and the voice number,
    // such as "cutoff@2" for voice 2. A negative index means there is no such slot.
    const auto target = matrix->getSlotIndex (parameterID + "@" + juce::String (voiceIndex));
    if (target < 0)
        return 0.0f;

    float depth = 0.0f;
    // The loop walks a snapshot of the connections and picks those whose target index matches the
    // slot found above.
    for (const auto& connection : matrix->getConnectionsSnapshot())
        if (connection.targetIndex == target)
            depth += std::abs (connection.amount);
    return depth;
}

// Removes one source from X as an undoable step. It does nothing without a modulation system or
// while the X axis has no parameter.
void XyPad::clearXModulationFrom (const juce::String& sourceId)
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || xParamID.isEmpty())
        return;
    clearConnectionWithUndo (system, xParamID, sourceId, getUndoManager (sharedData), "Clear Modulation: " + sourceId);
    refreshModulationState();
    repaint();
}

// The same for Y, with the same preconditions. The undo text names the source but not the axis.
void XyPad::clearYModulationFrom (const juce::String& sourceId)
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr || yParamID.isEmpty())
        return;
    clearConnectionWithUndo (system, yParamID, sourceId, getUndoManager (sharedData), "Clear Modulation: " + sourceId);
    refreshModulationState();
    repaint();
}

//==============================================================================
ControlMenu XyPad::buildPopupMenu()
{
    auto* manager = getUIManager (sharedData);
    auto* system = getModulationSystem (sharedData);

    // Kept as members, not locals, because handleMenuResult needs the same lists to turn a submenu
    // number back into a source and an axis.
    xMenuSources = getSourcesModulatingX();
    yMenuSources = getSourcesModulatingY();
    // Counts connections, not sources: one source that acts on both axes adds 2 here but appears
    // once in the merged list.
    const auto total = xMenuSources.size() + yMenuSources.size();
    const auto all = getSourcesModulatingXY();

    // Without a UI manager the raw source ID stands in for the display name.
    const auto nameOf = [&] (const juce::String& id)
    { return manager != nullptr ? getSourceDisplayName (manager->modulationSystem, id) : id; };
    const auto amountOf = [&] (const juce::String& target, const juce::String& id)
    { return system != nullptr ? system->getConnectionAmount (target, id, 0) : 0.0f; };
    const auto contains = [] (const std::vector<juce::String>& list, const juce::String& id)
    { return std::find (list.begin(), list.end(), id) != list.end(); };

    ControlMenu menu;

    // Adds the clearing items, or nothing, not even the separator, when no source modulates the
    // pad. It is a lambda because its place in the menu depends on whether a source is selected.
    const auto addClearing = [&]
    {
        if (all.empty())
            return;
        menu.addSeparator();
        menu.addItem (3, "Clear All Modulations (" + juce::String ((int) total) + " total)");
        // The items for a single axis appear only if both axes are modulated; otherwise they would
        // do the same as the item for all.
        if (! xMenuSources.empty() && ! yMenuSources.empty())
        {
            menu.addItem (4, "Clear All For X (" + juce::String ((int) xMenuSources.size()) + ")");
            menu.addItem (5, "Clear All For Y (" + juce::String ((int) yMenuSources.size()) + ")");
        }
        // A single connection needs no submenu. One source on both axes does: the merged list has
        // size 1 but the total is 2.
        if (all.size() > 1 || total > 1)
        {
            ControlMenu sub;
            int k = 0;
            for (const auto& id : all)
            {
                // Numbers run on from 100 over the entries really added, X before Y for each
                // source. With A on both axes and B on Y, A to X is 100, A to Y is 101 and B to Y
                // is 102. handleMenuResult must count in exactly this order.
                if (contains (xMenuSources, id))
                    sub.addItem (100 + k++, nameOf (id) + " -> X (" + formatModulationAmount (amountOf (xParamID, id)) + ")");
                if (contains (yMenuSources, id))
                    sub.addItem (100 + k++, nameOf (id) + " -> Y (" + formatModulationAmount (amountOf (yParamID, id)) + ")");
            }
            menu.addSubMenu ("Clear Modulation From...", std::move (sub));
        }
    };

    const auto addGeneral = [&]
    {
        const auto lx = xKnob.isLocked(), ly = yKnob.isLocked();
        // Randomize and Lock All stay available until both knobs are locked, Unlock All as soon as
        // one is. With only X locked, the three are enabled together.
        menu.addItem (1, "Randomize", ! (lx && ly));
        menu.addItem (2, "Lock All", ! (lx && ly));
        menu.addItem (9, "Unlock All", lx || ly);
        menu.addSeparator();
        menu.addItem (6, "Lock " + (xLabel.isNotEmpty() ? xLabel : juce::String ("X")), true, lx);
        menu.addItem (7, "Lock " + (yLabel.isNotEmpty() ? yLabel : juce::String ("Y")), true, ly);
        menu.addItem (8, "Knobs Panel");
    };

    const auto selected = getSelectedSourceId (sharedData);
    // With a selected source, its own clearing items lead the menu and the general ones come last.
    // Without one, the general items come first.
    if (manager != nullptr && selected.isNotEmpty())
    {
        const auto name = nameOf (selected);
        const auto ax = amountOf (xParamID, selected), ay = amountOf (yParamID, selected);
        menu.addItem (99, "Selected: " + name, false);
        menu.addSeparator();
        // The absolute value lets negative amounts count as connections, while amounts up to
        // kNoConnectionAmount count as none.
        if (std::abs (ax) > kNoConnectionAmount)
            menu.addItem (10, "Clear " + name + " -> X (" + formatModulationAmount (ax) + ")");
        if (std::abs (ay) > kNoConnectionAmount)
            menu.addItem (11, "Clear " + name + " -> Y (" + formatModulationAmount (ay) + ")");
        // A disabled line takes the place of the two clearing items when neither of them was
        // added.
        if (std::abs (ax) <= kNoConnectionAmount && std::abs (ay) <= kNoConnectionAmount)
            menu.addItem (12, "No Connection From This Source", false);
        addClearing();
        menu.addSeparator();
        addGeneral();
    }
    else
    {
        addGeneral();
        addClearing();
    }
    return menu;
}

// Clears both axes as one undo step. The connections are collected first, and if none exceeds the
// threshold no empty transaction is started.
void XyPad::clearAll()
{
    auto* system = getModulationSystem (sharedData);
    if (system == nullptr)
        return;

    std::vector<BulkClearEntry> entries;
    const auto xSources = getSourcesModulatingX(), ySources = getSourcesModulatingY();
    // Each entry carries the amount read at this moment, before anything has been set to zero.
    for (const auto& id : xSources)
        if (std::abs (system->getConnectionAmount (xParamID, id, 0)) > kNoConnectionAmount)
            entries.push_back ({ xParamID, id, system->getConnectionAmount (xParamID, id, 0) });
    for (const auto& id : ySources)
        if (std::abs (system->getConnectionAmount (yParamID, id, 0)) > kNoConnectionAmount)
            entries.push_back ({ yParamID, id, system->getConnectionAmount (yParamID, id, 0) });
    if (entries.empty())
        return;

    if (auto* undo = getUndoManager (sharedData))
    {
        // A new transaction keeps this clearing apart from earlier edits, so one undo does not
        // take those back too. The undo manager takes ownership of the action.
        undo->beginNewTransaction ("Clear All XY Modulations");
        undo->perform (new ModulationBulkClearAction (system, "XY_PAD", std::move (entries)));
    }
    else
    {
        // Without an undo manager the amounts are set to zero directly. This walks the full source
        // lists, so it also reaches connections that were below the threshold.
        for (const auto& id : xSources)
            system->setConnectionAmount (xParamID, id, 0.0f);
        for (const auto& id : ySources)
            system->setConnectionAmount (yParamID, id, 0.0f);
    }
    refreshModulationState();
    repaint();
}

// Carries out the chosen menu item. The fixed numbers 1 to 11 and the range from 100 up must match
// those given in buildPopupMenu.
void XyPad::handleMenuResult (int result)
{
    // The icons are set from what the knobs report afterwards, not from the requested flag, so
    // they show the state the knobs really have.
    const auto setBothLocked = [this] (bool locked)
    {
        xKnob.setLocked (locked);
        yKnob.setLocked (locked);
        xLockIcon.setLocked (xKnob.isLocked());
        yLockIcon.setLocked (yKnob.isLocked());
    };

    auto* system = getModulationSystem (sharedData);
    switch (result)
    {
        case 1: xKnob.randomize(); yKnob.randomize(); break;
        case 2: setBothLocked (true); break;
        case 9: setBothLocked (false); break;
        case 6: xKnob.setLocked (! xKnob.isLocked()); xLockIcon.setLocked (xKnob.isLocked()); break;
        case 7: yKnob.setLocked (! yKnob.isLocked()); yLockIcon.setLocked (yKnob.isLocked()); break;
        case 3: clearAll(); break;
        case 4:
        case 5:
        {
            // Items 4 and 5 differ only in the axis, so target and sources are chosen together and
            // the rest is shared.
            const auto& target = result == 4 ? xParamID : yParamID;
            const auto sources = result == 4 ? getSourcesModulatingX() : getSourcesModulatingY();
            if (system != nullptr && target.isNotEmpty() && ! sources.empty())
            {
                juce::StringArray ids;
                for (const auto& id : sources)
                    ids.add (id);
                clearTargetModulations (system, target, ids, getUndoManager (sharedData));
                refreshModulationState();
                repaint();
            }
            break;
        }
        case 10:
        case 11:
        {
            // The selection is read again at this point, and nothing is cleared if no source is
            // selected any more.
            const auto selected = getSelectedSourceId (sharedData);
            if (selected.isNotEmpty())
            {
                if (result == 10)
                    clearXModulationFrom (selected);
                else
                    clearYModulationFrom (selected);
            }
            break;
        }
        case 8: showKnobsCallOut(); break;
        default:
            if (result >= 100)
            {
                // Replays the numbering of the submenu: k advances once for each source and axis
                // pair that had an item. For result 101 with A on both axes, A to X is passed at k
                // = 0 and A to Y matches at k = 1.
                int k = 0;
                bool done = false;
                for (const auto& id : getSourcesModulatingXY())
                {
                    for (const auto isX : { true, false })
                    {
                        const auto& list = isX ? xMenuSources : yMenuSources;
                        // An axis this source did not modulate when the menu was built got no
                        // item, so it is passed over without advancing k.
                        if (std::find (list.begin(), list.end(), id) == list.end())
                            continue;
                        if (result == 100 + k)
                        {
                            if (isX)
                                clearXModulationFrom (id);
                            else
                                clearYModulationFrom (id);
                            done = true;
                            break;
                        }
                        ++k;
                    }
                    // The inner break leaves only the axis loop, so this flag is needed to end the
                    // source loop as well.
                    if (done)
                        break;
                }
            }
            break;
    }
    // Reached from each case, also for a number that matches none, so the open flag cannot stay
    // set once a result has been handled.
    menuOpen = false;
}

void XyPad::showPopupMenuCustom()
{
    menuOpen = true;
    // The result arrives through a callback, by which time the pad may have been deleted. The
    // SafePointer is then null and the result is dropped.
    showControlMenu (buildPopupMenu(), &getLookAndFeel(), getMenuPosition(),
                     [safe = juce::Component::SafePointer<XyPad> (this)] (int result)
                     {
                         if (safe != nullptr)
                             safe->handleMenuResult (result);
                     });
}

//==============================================================================
void XyPad::showKnobsCallOut()
{
    // One box at a time: the two knobs can have only one parent.
    if (callOut != nullptr)
        return;

    auto content = std::make_unique<XyPadCallOut> (*this);
    content->setSize ((int) (0.8f * padBounds.getWidth()), (int) (0.6f * padBounds.getHeight()));
    // The plain pointer has to be taken before the content is moved into the call-out box, which
    // owns it from then on.
    callOut = content.get();

    // Launched without a parent component, the box expects its target area in screen coordinates,
    // hence the offset by the pad's screen position.
    const auto screen = getScreenPosition();
    // The box points at a band along the top of the pad. For a body 200 high the band is 0.2 * 200
    // - 16 = 24 high, and the content is 120 high.
    const juce::Rectangle<int> target (screen.x + juce::roundToInt (padBounds.getX()), screen.y + juce::roundToInt (padBounds.getY()),
                                       juce::roundToInt (padBounds.getWidth()),
                                       (int) (0.2f * (float) juce::roundToInt (padBounds.getHeight()) - 16.0f));
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), target, nullptr);
    box.setLookAndFeel (&getLookAndFeel());
}

// Borrows the pad's two knobs: adding them as children here takes them away from their former
// parent, while the pad still owns them.
XyPad::XyPadCallOut::XyPadCallOut (XyPad& padToUse) : xKnob (&padToUse.xKnob), yKnob (&padToUse.yKnob), pad (&padToUse)
{
    setInterceptsMouseClicks (true, true);
    // Starting from the present lock states keeps the first tick from repainting the pad without a
    // change.
    lastXLocked = padToUse.xKnob.isLocked();
    lastYLocked = padToUse.yKnob.isLocked();
    addAndMakeVisible (padToUse.xKnob);
    addAndMakeVisible (padToUse.yKnob);
    startTimer (kTimerPeriodMs);
}

// Either knob may already be gone or belong to another parent by now, so only those still inside
// this box are detached.
XyPad::XyPadCallOut::~XyPadCallOut()
{
    stopTimer();
    // The knobs stay the pad's; they only leave this box.
    for (auto* knob : { xKnob.getComponent(), yKnob.getComponent() })
        if (knob != nullptr && knob->getParentComponent() == this)
            removeChildComponent (knob);
}

// Puts the knobs side by side with a margin of up to 7 above and below. A height of 100 leaves a
// row of 86; a height of 10 gives margins of 7 and 3 and a row of 0, never a negative one.
void XyPad::XyPadCallOut::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto m1 = juce::jmin (7, h);
    const auto m2 = juce::jmin (7, h - m1);
    const auto rowHeight = h - m1 - m2;
    // Rounded down, with the rest going to Y: a width of 161 gives 80 for X and 81 for Y, leaving
    // no gap.
    const auto half = juce::jmin (w, (int) (0.5 * w));

    if (xKnob != nullptr)
        xKnob->setExtendedBounds ({ 0, m2, half, rowHeight });
    if (yKnob != nullptr)
        yKnob->setExtendedBounds ({ half, m2, w - half, rowHeight });
}

// Polls the locks of the borrowed knobs and repaints the pad when one has changed, because the
// pad's paint is what passes the lock states on to its icons. A knob that no longer exists counts
// as unlocked.
void XyPad::XyPadCallOut::timerCallback()
{
    if (pad == nullptr)
        return;

    const auto xLocked = xKnob != nullptr && xKnob->isLocked();
    const auto yLocked = yKnob != nullptr && yKnob->isLocked();
    if (xLocked != lastXLocked || yLocked != lastYLocked)
    {
        lastXLocked = xLocked;
        lastYLocked = yLocked;
        pad->repaint();
    }
}
} // namespace zyo
