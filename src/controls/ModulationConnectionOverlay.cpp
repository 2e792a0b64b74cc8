/*
 * Turns modulation connections into lines and paints them. A change in the modulation system, its
 * manager, the size or the display mode only raises needsRebuild; the next paint runs
 * computeRoutes, which builds the routes, picks their anchors and hands the whole set to the
 * router. Pointer events change only the emphasis and repaint, leaving the routes as they are. The
 * constructor subscribes to the two broadcasters, while buttons and controls are subscribed by
 * registerHighlightListeners, which must run again when they are replaced.
 */
#include "controls/ModulationConnectionOverlay.h"

#include "controls/IModulationVisualizable.h"
#include "controls/ModulationSelectorRow.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "processor/SharedDataObject.h"

#include <cmath>

namespace zyo
{
namespace
{
using PanelList = ConnectionOverlayHost::PanelList;

// Amounts this small count as no connection anywhere in the editor.
constexpr float connectionThreshold = 1.0e-4f;

// Visits the root first, then its children depth first. The child list is walked in place, so the
// visitor must not add or remove components.
void forEachDescendant (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    visit (root);
    for (auto* child : root.getChildren())
        if (child != nullptr)
            forEachDescendant (*child, visit);
}

ModulationSystem* systemOf (SharedDataObject* shared)
{
    return shared != nullptr ? shared->modulationSystem : nullptr;
}

ModulationUIManager* managerOf (SharedDataObject* shared)
{
    return shared != nullptr ? shared->modulationUIManager.get() : nullptr;
}
} // namespace

ModulationConnectionOverlay::ModulationConnectionOverlay (SharedDataObject* shared, ModulationSelectorRow* row,
                                                          ConnectionOverlayHost* host)
    : sharedData (shared), selectorRow (row), editorContent (host)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    // Each broadcaster is remembered as subscribed, so the destructor leaves the same object even
    // if the shared data points to another one by then.
    if (auto* system = systemOf (sharedData))
    {
        system->addChangeListener (this);
        listenedSystem = system;
    }
    if (auto* manager = managerOf (sharedData))
    {
        manager->addChangeListener (this);
        listenedManager = manager;
    }

    overlayEnabled = false;
    displayMode = showAll;
    setVisible (false);
    needsRebuild = true;
}

// The overlay owns none of the objects it listens to and calls each of them here, so those still
// subscribed must be alive at this point.
ModulationConnectionOverlay::~ModulationConnectionOverlay()
{
    unsubscribeAll();
    if (listenedSystem != nullptr)
        listenedSystem->removeChangeListener (this);
    if (listenedManager != nullptr)
        listenedManager->removeChangeListener (this);
}

//==============================================================================
void ModulationConnectionOverlay::setOverlayEnabled (bool enabled)
{
    if (enabled == overlayEnabled)
        return;

    overlayEnabled = enabled;
    setVisible (enabled);
    // Changes are ignored while the overlay is off, so the routes may be out of date when it is
    // turned on.
    if (enabled)
        needsRebuild = true;
    repaint();
}

void ModulationConnectionOverlay::setDisplayMode (int mode)
{
    if (mode == displayMode)
        return;
    // While the overlay is off the mode is only stored, and enabling brings the rebuild. A mode
    // other than the two constants yields no lines.
    displayMode = mode;
    requestRebuild();
}

void ModulationConnectionOverlay::requestRebuild()
{
    if (! overlayEnabled)
        return;
    // Only a flag, so several requests before the next paint cost one rebuild.
    needsRebuild = true;
    repaint();
}

// Calls every remembered button and control, so it has to run before any of them is deleted. Both
// lists are empty afterwards, which makes a second call do nothing.
void ModulationConnectionOverlay::unsubscribeAll()
{
    for (auto* button : subscribedButtons)
        button->removeHoverListener (this);
    subscribedButtons.clear();

    for (auto* control : subscribedControls)
        control->removeHighlightListener (this);
    subscribedControls.clear();
}

void ModulationConnectionOverlay::registerHighlightListeners()
{
    // Starting from empty lists keeps repeated calls from recording the same object again. Without
    // a host nothing is subscribed, not even the selector buttons.
    unsubscribeAll();
    if (editorContent == nullptr)
        return;

    if (selectorRow != nullptr)
        forEachDescendant (*selectorRow, [this] (juce::Component& c)
        {
            if (auto* button = dynamic_cast<ModulationSelectorButton*> (&c))
            {
                button->addHoverListener (this);
                subscribedButtons.push_back (button);
            }
        });

    // Module row controls come from the host's own lists, whereas those of the source row are
    // found by walking its component tree.
    for (int i = 0; i < editorContent->getNumPanels (PanelList::moduleRow); ++i)
        for (auto* control : editorContent->getPanelControls (PanelList::moduleRow, i))
            if (control != nullptr)
            {
                control->addHighlightListener (this);
                subscribedControls.push_back (control);
            }

    if (auto* sourceRow = editorContent->getSourceRowComponent())
        forEachDescendant (*sourceRow, [this] (juce::Component& c)
        {
            if (auto* control = dynamic_cast<IParameterControl*> (&c))
            {
                control->addHighlightListener (this);
                subscribedControls.push_back (control);
            }
        });
}

//==============================================================================
void ModulationConnectionOverlay::resized()
{
    requestRebuild();
}

// Serves both broadcasters without asking which one sent the change: either way the whole set is
// rebuilt.
void ModulationConnectionOverlay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    requestRebuild();
}

void ModulationConnectionOverlay::highlightStarted (IParameterControl* control)
{
    if (control == nullptr || control == highlightedControl)
        return;
    // A highlighted control and a hovered source exclude each other; the latest pointer event wins
    // and clears the other.
    highlightedControl = control;
    hoveredSourceId.clear();
    if (overlayEnabled)
        repaint();
}

void ModulationConnectionOverlay::highlightEnded (IParameterControl* control)
{
    // An end that arrives late is ignored: if control B was entered before the end for A comes in,
    // B stays highlighted.
    if (control == nullptr || control != highlightedControl)
        return;
    hoveredSourceId.clear();
    highlightedControl = nullptr;
    if (overlayEnabled)
        repaint();
}

void ModulationConnectionOverlay::hoverStarted (ModulationSelectorButton* button)
{
    // Sources are compared by id, not by button, so another button with the same id changes
    // nothing.
    if (button == nullptr || button->getSourceId() == hoveredSourceId)
        return;
    hoveredSourceId = button->getSourceId();
    highlightedControl = nullptr;
    if (overlayEnabled)
        repaint();
}

void ModulationConnectionOverlay::hoverEnded (ModulationSelectorButton* button)
{
    // Only the source still hovered can end the hover, so a late end from the previous button
    // leaves the new one emphasised.
    if (button == nullptr || button->getSourceId() != hoveredSourceId)
        return;
    const auto wasSet = hoveredSourceId.isNotEmpty() || highlightedControl != nullptr;
    hoveredSourceId.clear();
    highlightedControl = nullptr;
    if (wasSet && overlayEnabled)
        repaint();
}

//==============================================================================
void ModulationConnectionOverlay::paint (juce::Graphics& g)
{
    if (! overlayEnabled)
        return;

    // Rebuilding here, not when the change arrives, means that component positions are read as
    // they stand at paint time.
    if (needsRebuild)
    {
        computeRoutes();
        needsRebuild = false;
    }

    const auto matches = [this] (const ConnectionRoute& route)
    {
        return (hoveredSourceId.isNotEmpty() && hoveredSourceId == route.sourceId)
            || (highlightedControl != nullptr && route.control == highlightedControl);
    };

    // Lines are dimmed only if at least one matches. Hovering a source without lines therefore
    // leaves all of them at the normal alpha of 0.7.
    auto emphasis = false;
    if (hoveredSourceId.isNotEmpty() || highlightedControl != nullptr)
        emphasis = std::any_of (routes.begin(), routes.end(), matches);

    for (const auto& route : routes)
        drawConnection (g, route, emphasis ? backgroundAlpha : normalAlpha);

    // Matching lines are drawn a second time at full alpha after all the dimmed ones, so no other
    // line crosses over them.
    if (emphasis)
        for (const auto& route : routes)
            if (matches (route))
                drawConnection (g, route, emphasisAlpha);
}

juce::Colour ModulationConnectionOverlay::lineColour (const ConnectionRoute& route, float alpha)
{
    juce::uint8 alphaByte = 0;
    if (alpha >= 1.0f)
        alphaByte = 255;
    else if (alpha > 0.0f)
        alphaByte = (juce::uint8) juce::roundToInt (alpha * 255.0f);

    // Muted lines are the same grey whatever their source colour or amount; only the alpha still
    // varies.
    if (route.muted)
        return juce::Colour ((juce::uint8) 0x80, (juce::uint8) 0x80, (juce::uint8) 0x80, alphaByte);

    // A stronger connection is drawn lighter.
    const auto divisor = 1.0f + 0.4f * std::abs (route.amount);
    // Shrinks the channel's distance to 255 by the divisor. With amount 1 the divisor is 1.4, so
    // 100 becomes 255 - 155 / 1.4, cut to 144; with amount 0 it stays 100. The sign of the amount
    // has no effect.
    const auto lighten = [divisor] (juce::uint8 c)
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) std::trunc (255.0f - (255.0f - (float) c) / divisor));
    };
    return juce::Colour (lighten (route.colour.getRed()), lighten (route.colour.getGreen()),
                         lighten (route.colour.getBlue()), alphaByte);
}

// Grows with the size of the amount in either direction: 0 gives 2, 0.5 gives 4 and -1 gives 6.
float ModulationConnectionOverlay::lineWidth (const ConnectionRoute& route)
{
    return 2.0f + 4.0f * std::abs (route.amount);
}

void ModulationConnectionOverlay::drawConnection (juce::Graphics& g, const ConnectionRoute& route, float alpha) const
{
    g.setColour (lineColour (route, alpha));
    const juce::PathStrokeType stroke (lineWidth (route), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // A path without width or height, such as an empty one or a single horizontal run, is replaced
    // by a straight segment from start to end.
    const auto box = route.path.getBounds();
    if (box.getWidth() > 0.0f && box.getHeight() > 0.0f)
    {
        g.strokePath (route.path, stroke);
        return;
    }

    juce::Path segment;
    segment.startNewSubPath (route.start);
    segment.lineTo (route.end);
    g.strokePath (segment, stroke);
}

//==============================================================================
void ModulationConnectionOverlay::computeRoutes()
{
    // The finished paths must be stored before the routes are cleared, since the router gets them
    // together with the new set. The use counts start afresh, so anchor choices do not carry over
    // from the last rebuild.
    previousPaths.storeFrom (routes);
    routes.clear();
    anchorUseCounts.clear();

    if (editorContent == nullptr)
    {
        previousPaths.clear();
        return;
    }

    if (displayMode == showAll)
    {
        if (auto* system = systemOf (sharedData))
        {
            // Iterates over a copy of the registry. Its order is also the paint order, so lines of
            // later sources lie on top.
            const auto registry = system->registry;
            for (const auto& [id, record] : registry)
                if (record.enabled)
                {
                    auto built = buildSourceConnections (id);
                    std::move (built.begin(), built.end(), std::back_inserter (routes));
                }
        }
    }
    else if (displayMode == showSelected)
    {
        // Only the selected source is built here, without the enabled test of the other mode; an
        // empty selection gives no lines.
        auto* manager = managerOf (sharedData);
        if (manager != nullptr && manager->selectedSourceId.isNotEmpty())
            routes = buildSourceConnections (manager->selectedSourceId);
    }

    // With nothing to route, the stored paths are dropped too, so the next rebuild starts without
    // them.
    if (routes.empty())
    {
        previousPaths.clear();
        return;
    }

    // The areas are passed as a function, so the component tree is searched for them only when the
    // router asks.
    router.routeRebuiltSet (previousPaths, routes, getWidth(), getHeight(),
                            [this] { return RoutingAreas { collectAvoidanceAreas(), collectNoGoAreas() }; });
}

// True as soon as one module row panel holds a control for the parameter; chooseAnchors passes the
// answer on when it picks the start point.
bool ModulationConnectionOverlay::isModuleRowTarget (const juce::String& parameterId) const
{
    if (editorContent == nullptr)
        return false;
    for (int i = 0; i < editorContent->getNumPanels (PanelList::moduleRow); ++i)
        if (editorContent->findControl (PanelList::moduleRow, i, parameterId) != nullptr)
            return true;
    return false;
}

// Builds the unrouted lines of one source: ends, sides, lead points and style are set, while the
// path is left for the router. Returns an empty list when the source has no button in the selector
// row, as there is nowhere to start from.
std::vector<ConnectionRoute> ModulationConnectionOverlay::buildSourceConnections (const juce::String& sourceId)
{
    std::vector<ConnectionRoute> built;
    auto* system = systemOf (sharedData);
    if (system == nullptr || editorContent == nullptr || selectorRow == nullptr)
        return built;

    ModulationSelectorButton* button = nullptr;
    for (const auto& candidate : selectorRow->getButtons())
        if (candidate != nullptr && candidate->getSourceId() == sourceId)
        {
            button = candidate.get();
            break;
        }
    if (button == nullptr)
        return built;

    // Grey stands in for a source that the registry does not know.
    auto colour = juce::Colour (0xff808080);
    if (auto* manager = managerOf (sharedData); manager != nullptr && manager->modulationSystem != nullptr)
    {
        const auto& registry = manager->modulationSystem->registry;
        if (auto found = registry.find (sourceId); found != registry.end())
            colour = found->second.colour;
    }

    // A source without an entry counts as not muted.
    auto muted = false;
    if (auto found = system->mutedSourceKeys.find (sourceId); found != system->mutedSourceKeys.end())
        muted = found->second;

    const auto expanded = editorContent->areModulationControlsExpanded();
    // The first panel that has the parameter wins; null means that no panel of that row has it.
    const auto findIn = [this] (PanelList list, const juce::String& id) -> IParameterControl*
    {
        for (int i = 0; i < editorContent->getNumPanels (list); ++i)
            if (auto* control = editorContent->findControl (list, i, id))
                return control;
        return nullptr;
    };

    for (const auto& connection : system->getSourceConnections (sourceId))
    {
        // The absolute value keeps negative amounts: -0.5 gets a line, 0.00005 does not.
        if (std::abs (connection.amount) <= connectionThreshold)
            continue;

        // A target in the source row is skipped while the modulation controls are collapsed. This
        // test comes before the module row is searched, so it applies even if a control there has
        // the same parameter.
        auto* inSourcePanel = findIn (PanelList::sourceRow, connection.parameterID);
        if (inSourcePanel != nullptr && ! expanded)
            continue;

        // The module row takes precedence; the source row's control is used only when no module
        // has the parameter.
        auto* control = findIn (PanelList::moduleRow, connection.parameterID);
        if (control == nullptr)
            control = inSourcePanel;
        if (control == nullptr)
            continue;

        auto* visualizable = dynamic_cast<IModulationVisualizable*> (control);
        if (visualizable == nullptr)
            continue;
        // Hidden targets are dropped before anchors are chosen, so they take no part in the use
        // counts.
        auto* component = visualizable->getComponent();
        if (component == nullptr || ! component->isShowing())
            continue;

        const auto anchors = chooseAnchors (*button, *control);

        ConnectionRoute route;
        route.cacheKey = { sourceId, connection.parameterID };
        route.sourceId = sourceId;
        route.targetId = connection.parameterID;
        route.control = control;
        route.start = anchors.start;
        route.end = anchors.end;
        route.startSide = anchors.startSide;
        route.endSide = anchors.endSide;
        route.colour = colour;
        route.amount = connection.amount;
        route.muted = muted;
        // The lead points are derived from the ends and their sides, so those must be set first.
        route.leadOut = leadOutPoint (route.start, route.startSide);
        route.leadIn = leadInPoint (route.end, route.endSide);
        route.path.setUsingNonZeroWinding (true);
        built.push_back (std::move (route));
    }
    return built;
}

// Picks both ends of a line in overlay coordinates. The same use counts go to both choosers and
// are reset only by computeRoutes, so they span all the lines of one rebuild.
AnchorChoice ModulationConnectionOverlay::chooseAnchors (ModulationSelectorButton& button, IParameterControl& control)
{
    auto* visualizable = dynamic_cast<IModulationVisualizable*> (&control);
    if (visualizable == nullptr)
        return {};

    const auto points = visualizable->getAnchorPoints();
    const auto candidate = chooseStartCandidate (anchorUseCounts, button.getWidth(), button.getHeight(),
                                                 isModuleRowTarget (control.getParameterID()));
    // The candidate is in the button's own coordinates and has to be converted before it can be
    // compared with the target's anchors.
    const auto startInOverlay = getLocalPoint (&button, candidate.point);

    auto* component = visualizable->getComponent();
    if (component == nullptr)
    {
        AnchorChoice choice;
        choice.startSide = candidate.side;
        return choice;
    }

    AnchorTarget target;
    target.bounds = getLocalArea (component, component->getLocalBounds().toFloat());
    // The order top, right, bottom, left fixes the index of each side in the target's anchor
    // lists, so it must match what chooseEndAnchors expects.
    const std::vector<juce::Point<float>>* sides[] = { &points.top, &points.right, &points.bottom, &points.left };
    for (size_t side = 0; side < 4; ++side)
        for (auto p : *sides[side])
            target.anchors[side].push_back (getLocalPoint (component, p));

    const auto buttonBounds = getLocalArea (&button, button.getLocalBounds().toFloat());
    return chooseEndAnchors (anchorUseCounts, candidate, startInOverlay, buttonBounds, &target);
}

// The conversion goes through the component hierarchy, so the owner need not be a child of the
// overlay.
juce::Rectangle<float> ModulationConnectionOverlay::areaInOverlay (juce::Component& owner, juce::Rectangle<float> area) const
{
    return getLocalArea (&owner, area);
}

// Gathers the avoidance areas from the module panels, the source row and the selector row, all in
// overlay coordinates. Whatever is not showing adds nothing.
std::vector<juce::Rectangle<float>> ModulationConnectionOverlay::collectAvoidanceAreas() const
{
    std::vector<juce::Rectangle<float>> areas;
    if (editorContent == nullptr)
        return areas;

    for (int i = 0; i < editorContent->getNumPanels (PanelList::moduleRow); ++i)
        if (auto* panel = editorContent->getPanelComponent (PanelList::moduleRow, i); panel != nullptr && panel->isShowing())
            for (auto area : editorContent->getPanelAvoidanceAreas (PanelList::moduleRow, i))
                areas.push_back (areaInOverlay (*panel, area));

    // Visibility is tested once for the whole row. Areas are converted in two steps, from panel to
    // row and from row to overlay.
    if (auto* sourceRow = editorContent->getSourceRowComponent(); sourceRow != nullptr && sourceRow->isShowing())
        for (int i = 0; i < editorContent->getNumPanels (PanelList::sourceRow); ++i)
            if (auto* panel = editorContent->getPanelComponent (PanelList::sourceRow, i))
                for (auto area : editorContent->getPanelAvoidanceAreas (PanelList::sourceRow, i))
                    areas.push_back (areaInOverlay (*sourceRow, sourceRow->getLocalArea (panel, area)));

    // The selector row counts as one area with its full bounds.
    if (selectorRow != nullptr && selectorRow->isShowing())
        areas.push_back (areaInOverlay (*selectorRow, selectorRow->getLocalBounds().toFloat()));
    return areas;
}

// Works like collectAvoidanceAreas but asks the panels for their no-go areas; the two lists reach
// the router separately.
std::vector<juce::Rectangle<float>> ModulationConnectionOverlay::collectNoGoAreas() const
{
    std::vector<juce::Rectangle<float>> areas;
    if (editorContent == nullptr)
        return areas;

    for (int i = 0; i < editorContent->getNumPanels (PanelList::moduleRow); ++i)
        if (auto* panel = editorContent->getPanelComponent (PanelList::moduleRow, i); panel != nullptr && panel->isShowing())
            for (auto area : editorContent->getPanelNoGoAreas (PanelList::moduleRow, i))
                areas.push_back (areaInOverlay (*panel, area));

    if (auto* sourceRow = editorContent->getSourceRowComponent(); sourceRow != nullptr && sourceRow->isVisible())
        for (int i = 0; i < editorContent->getNumPanels (PanelList::sourceRow); ++i)
            if (auto* panel = editorContent->getPanelComponent (PanelList::sourceRow, i))
                for (auto area : editorContent->getPanelNoGoAreas (PanelList::sourceRow, i))
                    areas.push_back (areaInOverlay (*sourceRow, sourceRow->getLocalArea (panel, area)));

    // The graph's whole rectangle is added when its parent is showing and it has a size; an empty
    // rectangle would block nothing.
    if (auto* graph = editorContent->getChaosGraphView())
        if (auto* parent = graph->getParentComponent();
            parent != nullptr && parent->isShowing() && graph->getWidth() > 0 && graph->getHeight() > 0)
            areas.push_back (areaInOverlay (*graph, graph->getLocalBounds().toFloat()));
    return areas;
}
} // namespace zyo
