/*
 * Builds and lays out the dual-slope panel, draws the lines that join its parts, and forwards
 * module-wide actions to the controls inside it. Layout runs in one direction: resized() places
 * the two groups, buildEnvelopeFrame() reads their knob positions and fills the measures, and the
 * Quad switch, the diagram and paint() work from those measures. The drawerOpen flags record which
 * sync drawers the panel believes are open, and are brought up to date by forgetClosedDrawers()
 * before they are relied on. The panel's own control list, the groups and the drawers are
 * separate, so locking and randomizing have to visit each of them.
 */
#include "panels/DualSlopeGUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "common/ParameterIds.h"
#include "panels/DualSlopeDiagram.h"
#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelSetup.h"
#include "panels/SyncDrawerLocks.h"
#include "processor/SharedDataObject.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/SVGEngraver.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
// The frame code also has this distance worked into literals: T + 26.4 is the top edge T + 22 plus
// 4.4, and left - 7.6 is the edge left - 12 plus 4.4. Changing the constant alone would leave the
// corners lopsided.
constexpr float kCorner = 4.4f;  // control-point distance of the quarter circles of radius 8

struct KnobEdges
{
    float left, top, right, bottom;
};

// Reads the current positions of group and knob, so the group must already be laid out. The result
// is in panel coordinates.
KnobEdges edgesOf (EnvelopeGroup& group, MyRotarySlider& knob)
{
    // The group's position plus its inset, then the knob's square inside the knob.
    const auto square = knob.getSlider().getKnobSquare();
    const auto left = (float) (group.getX() + EnvelopeGroup::kInset + knob.getX()) + square.getX();
    const auto top = (float) (group.getY() + EnvelopeGroup::kInset + knob.getY()) + square.getY();
    return { left, top, left + square.getWidth(), top + square.getHeight() };
}

// Takes the inset off all four sides: a component 95 wide with an inset of 10 has content 75 wide.
juce::Rectangle<float> contentOf (const juce::Component& component, int inset)
{
    return component.getBounds().reduced (inset).toFloat();
}
} // namespace

DualSlopeGUI::DualSlopeGUI (juce::AudioProcessorValueTreeState& apvtsToUse, SharedDataObject* sharedDataToUse)
    : sharedData (sharedDataToUse), apvts (apvtsToUse)
{
    for (auto& button : syncButtons)
    {
        button.setName ("SYNC");
        button.setButtonText ("SYNC");
    }

    // Set before the children are styled, since styleSwitch() and getAnnotationColour() below both
    // ask for the current look-and-feel.
    auto* lf = getPanelLookAndFeel (LookAndFeelSlot::dualSlopeLookAndFeel);
    setLookAndFeel (lf);
    setUpTitle (texts::dualSlopeName);

    EnvelopeGroupConfig config1;
    config1.prefix = "DSLOPE1_ENV1_";
    config1.title = "Env1";
    config1.index = 0;
    // Copying the first config carries over the default suffixes, so the two groups differ only in
    // prefix, title and index.
    auto config2 = config1;
    config2.prefix = "DSLOPE1_ENV2_";
    config2.title = "Env2";
    config2.index = 1;

    group1 = std::make_unique<EnvelopeGroup> (config1, apvts, sharedData);
    group2 = std::make_unique<EnvelopeGroup> (config2, apvts, sharedData);
    addAndMakeVisible (*group1);
    addAndMakeVisible (*group2);

    styleSwitch (quadToggle, getLookAndFeel(), 1.0f, makeRoundedShape (50.0f, 50.0f, 13.0f));
    quadToggle.setMaxShapeSize (50.0f);
    bindSwitch (quadToggle, "Quad", quadAttachment, ids::DSLOPE1_QUADRATURE, apvts, nullptr);
    addAndMakeVisible (quadToggle);

    diagram = std::make_unique<SVGEngraver> (getDualSlopeDiagramSvg());
    const auto colour = getAnnotationColour();
    if (diagram->svg != nullptr)
        diagram->setAllColours (colour, 5.0f);  // rebuilds the drawable
    // Applied after the recolouring because that step rebuilds the drawable. Size and font match
    // the labels in the SVG text.
    diagram->setTextStyle (colour, 32.0f, "Arial");
    addAndMakeVisible (*diagram);

    for (int n = 0; n < 2; ++n)
    {
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        syncButtons[(size_t) n].onClick = [this, n] { toggleDrawer (n); };
        addAndMakeVisible (syncButtons[(size_t) n]);
    }

    createSyncDrawers (apvts, lf);

    // Only the Quad switch joins the panel's own list here. The groups keep lists of their own,
    // which is why the overrides below call the base version and then each group.
    addControl (&quadToggle);
}

DualSlopeGUI::~DualSlopeGUI()
{
    // JUCE asserts when a LookAndFeel is deleted while a component still refers to it, so the
    // reference is dropped here.
    setLookAndFeel (nullptr);
}

void DualSlopeGUI::createSyncDrawers (juce::AudioProcessorValueTreeState& state, juce::LookAndFeel* lf)
{
    // The shared data may be null, in which case the drawers are built without an undo manager.
    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    for (int n = 0; n < 2; ++n)
    {
        auto config = SyncDrawerConfig::forPrefix (n == 0 ? "DSLOPE1_ENV1_" : "DSLOPE1_ENV2_");
        config.divisionChoices = choices::beatDivisions;
        config.syncModeChoices = choices::syncModes;
        // These are positions in the division list, so reordering choices::beatDivisions would
        // change what each envelope starts with.
        config.defaultDivisionIndex = n == 0 ? 6 : 7;
        config.defaultSyncModeIndex = 0;

        auto& drawer = drawers[(size_t) n];
        drawer = std::make_unique<GenericSyncDrawer> (config, state, undoManager, lf);
        // Added without being made visible: a drawer appears only through showDrawerAt(), and
        // forgetClosedDrawers() takes an invisible drawer to be closed.
        addChildComponent (*drawer);
        drawer->onSyncStateChanged = [this, n] { updateSyncButton (n); };
    }

    // The callbacks were attached after the drawers were constructed, so the starting state is
    // read once here to bring the buttons into line.
    for (int n = 0; n < 2; ++n)
        updateSyncButton (n);
}

void DualSlopeGUI::updateSyncButton (int index)
{
    const auto& drawer = drawers[(size_t) index];
    const auto active = drawer != nullptr && drawer->isAnySyncActive();
    auto& button = syncButtons[(size_t) index];

    // The button is touched only when its state really differs, so repeated callbacks with the
    // same state cost nothing.
    if (active != button.isSyncActive())
        button.setSyncActive (active);
}

void DualSlopeGUI::forgetClosedDrawers()
{
    // A drawer also closes itself on a release elsewhere in the window.
    for (size_t n = 0; n < drawers.size(); ++n)
        if (drawers[n] == nullptr || ! drawers[n]->isVisible())
            drawerOpen[n] = false;
}

// Opens or closes one drawer from its button, leaving the other drawer's flag as it is unless that
// drawer has already gone invisible.
void DualSlopeGUI::toggleDrawer (int index)
{
    auto& drawer = drawers[(size_t) index];
    if (drawer == nullptr)
        return;

    // Without this, a drawer that had closed itself would still be flagged open, and the next
    // click would hide it again instead of showing it.
    forgetClosedDrawers();

    if (drawerOpen[(size_t) index])
    {
        drawerOpen[(size_t) index] = false;
        drawer->hideDrawer();
    }
    else
    {
        // The flag has to be set before resized() runs, because resized() positions only the
        // drawers flagged as open.
        drawerOpen[(size_t) index] = true;
        drawer->showDrawerAt (&syncButtons[(size_t) index]);
        resized();
    }
}

juce::Colour DualSlopeGUI::getAnnotationColour() const
{
    // Checked first because JUCE's findColour() asserts on a colour that was never registered;
    // black is the fallback.
    auto& laf = getLookAndFeel();
    return laf.isColourSpecified (CustomLookAndFeel::panelAnnotationColour)
               ? laf.findColour (CustomLookAndFeel::panelAnnotationColour)
               : juce::Colours::black;
}

//==============================================================================
void DualSlopeGUI::randomizeModule()
{
    // The base call covers the panel's own list and skips locked controls. The groups do the same
    // for theirs.
    IGUIModule::randomizeModule();
    group1->randomizeModule();
    group2->randomizeModule();
    for (auto& drawer : drawers)
        if (drawer != nullptr)
            drawer->randomizeControls();
}

void DualSlopeGUI::setModuleLocked (bool locked)
{
    IGUIModule::setModuleLocked (locked);
    group1->setModuleLocked (locked);
    group2->setModuleLocked (locked);
    for (auto& drawer : drawers)
        if (drawer != nullptr)
            drawer->setControlsLocked (locked);
}

// True only when the panel's list, both groups and both drawers all report fully locked; the first
// one that does not ends the check.
bool DualSlopeGUI::isModuleFullyLocked() const
{
    return IGUIModule::isModuleFullyLocked() && group1->isModuleFullyLocked() && group2->isModuleFullyLocked()
           && isDrawerFullyLocked (drawers[0].get()) && isDrawerFullyLocked (drawers[1].get());
}

bool DualSlopeGUI::isAnyControlLocked() const
{
    return IGUIModule::isAnyControlLocked() || group1->isAnyControlLocked() || group2->isAnyControlLocked()
           || isAnyDrawerControlLocked (drawers[0].get()) || isAnyDrawerControlLocked (drawers[1].get());
}

// Searches the panel's own list, then the first group, then the second, and returns the first
// match or null. The sync drawers are not searched.
IParameterControl* DualSlopeGUI::findControl (const juce::String& parameterID) const
{
    if (auto* own = IGUIModule::findControl (parameterID))
        return own;
    if (auto* inFirst = group1->findControl (parameterID))
        return inFirst;
    return group2->findControl (parameterID);
}

std::vector<juce::Rectangle<float>> DualSlopeGUI::getAvoidanceAreas() const
{
    auto areas = IGUIModule::getAvoidanceAreas();
    for (auto& button : syncButtons)
        areas.push_back (button.getBounds().toFloat());

    // Each group reports areas in its own coordinates, so they are converted to the panel's before
    // being added.
    for (auto* group : { group1.get(), group2.get() })
        for (const auto& area : group->getAvoidanceAreas())
            areas.push_back (getLocalArea (group, area));
    return areas;
}

//==============================================================================
void DualSlopeGUI::mouseDown (const juce::MouseEvent& event)
{
    // A press on the title that opens the menu ends here and leaves open drawers alone.
    if (openMenuOnTitlePress (event))
        return;

    forgetClosedDrawers();
    // The event may have been delivered for another component, so the position is converted before
    // it is compared with areas in this panel.
    const auto position = event.getEventRelativeTo (this).position;

    for (size_t n = 0; n < drawers.size(); ++n)
    {
        auto& drawer = drawers[n];
        if (! drawerOpen[n] || drawer == nullptr)
            continue;

        // The open drawer lives in the overlay's host, so compare in this panel's coordinates.
        const auto drawerArea = getLocalArea (drawer.get(), drawer->getLocalBounds().reduced (drawer->extensionX,
                                                                                              drawer->extensionY));
        // A press on the drawer's own button is left to toggleDrawer(). Closing the drawer here
        // would clear its flag, and the click that follows would open it again.
        if (! drawerArea.toFloat().contains (position) && ! syncButtons[n].getBounds().toFloat().contains (position))
        {
            drawerOpen[n] = false;
            drawer->hideDrawer();
        }
    }
}

void DualSlopeGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);

    g.setColour (getAnnotationColour());
    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (const auto& frame : framePaths)
        if (! frame.isEmpty())
            g.strokePath (frame, stroke);

    // The measures start at zero and are filled by resized(), so before a usable layout only the
    // background and any existing frames are drawn.
    if (measures[0].innerEdge <= 0.0f || measures[1].innerEdge <= 0.0f)
        return;

    // The middle of the free space between the lower parts of the two frames, which is also where
    // resized() centres the Quad switch.
    const auto mid = (measures[1].lowerLeftX + measures[0].lowerRightX) / 2.0f;
    const auto quad = contentOf (quadToggle, kQuadInset);
    const auto cx = quad.getX() + quad.getWidth() / 2.0f;
    const auto qy = quad.getY();
    const auto s = measures[0].stepY;
    // Each connector drops from the frame's step line, turns halfway down to the switch and meets
    // the other at its top centre. With s = 150, qy = 250, mid = 200 and an inner edge of 140, h
    // is 170 and t is 200, so the line runs (170, 150), (170, 200), (cx, 200), (cx, 250).
    const auto t = (s + qy) / 2.0f;

    for (const auto& m : measures)
    {
        const auto h = (mid + m.innerEdge) / 2.0f;
        juce::Path connector;
        connector.startNewSubPath (h, s);
        connector.lineTo (h, t);
        connector.lineTo (cx, t);
        connector.lineTo (cx, qy);
        g.strokePath (connector, stroke);
    }

    juce::Path head;
    // The head starts where the connectors end and points 6 pixels into the switch's content area.
    head.addTriangle (cx, qy + 6.0f, cx - 3.0f, qy, cx + 3.0f, qy);
    g.fillPath (head);

    juce::Path down;
    // Starts 13 pixels below the switch's content and stops 13 above the diagram. The head fills
    // the next 6, leaving a gap of 7.
    down.startNewSubPath (cx, qy + quad.getHeight() + 13.0f);
    down.lineTo (cx, diagramTop - 13.0f);
    g.strokePath (down, stroke);

    juce::Path diagramHead;
    diagramHead.addTriangle (cx, diagramTop - 7.0f, cx - 3.0f, diagramTop - 13.0f, cx + 3.0f, diagramTop - 13.0f);
    g.fillPath (diagramHead);
}

void DualSlopeGUI::resized()
{
    const auto band = layOutTitle();

    const auto w = band.innerWidth;
    const auto titleBottom = band.titleBottom;
    const auto rest = band.content.getHeight();

    // Splits the width into two halves with a 5 pixel gap, then takes 12 off each. For w = 605,
    // half is 300 and both groups become 288 wide; an odd pixel goes to the right one. The clamps
    // keep sizes from going negative in a tiny panel.
    const auto half = juce::jmin (w, (w - 5) / 2);
    const auto gap = juce::jmin (5, w - half);
    const auto rightW = juce::jmax (0, w - half - gap - 12);
    const auto y0 = titleBottom + 6;
    const auto gh = juce::jmax (0, rest - 52);

    group1->setExtendedBounds ({ 16, y0, juce::jmax (0, half - 12), gh });
    group2->setExtendedBounds ({ 16 + half + gap, y0, rightW, gh });

    // Must follow the placing of both groups, since the frames are traced from their knobs. It
    // also fills the measures that the Quad switch and the diagram need below.
    framePaths[0] = buildEnvelopeFrame (*group1, true, measures[0]);
    framePaths[1] = buildEnvelopeFrame (*group2, false, measures[1]);

    // Subtracting half of 75 centres the switch between the frames, and the maximum keeps it from
    // rising above the title's bottom.
    const juce::Rectangle<int> quadContent ((int) ((measures[1].lowerLeftX + measures[0].lowerRightX) / 2.0f - 37.5f),
                                            juce::jmax (titleBottom, y0 + gh - 147), 75, 75);
    quadToggle.setExtendedBounds (quadContent);

    if (diagram != nullptr)
    {
        // The diagram gets the space between the lower frames less 5 pixels on each side, and its
        // height follows from the aspect ratio. With 184 available, an aspect of 2 and a panel 500
        // high, dh is 92 and dy is 500 - 92 - 11 = 397.
        const auto available = measures[1].lowerLeftX - measures[0].lowerRightX - 10.0f;
        const auto aspect = diagram->svgHeight != 0.0f ? diagram->svgWidth / diagram->svgHeight : 1.0f;
        const auto dh = (int) (available / aspect);
        const auto dy = (int) ((float) getHeight() - (float) dh - 11.0f);
        diagram->setBounds ((int) (measures[0].lowerRightX + 5.0f), dy, (int) available, dh);
        diagramTop = (float) dy;
    }

    const auto buttonY = titleBottom + rest - 33;
    // Centres the buttons in the left and right thirds, shifted by 10. For w = 600 they land at x
    // = 80 and x = 480.
    const auto third = juce::jmin (w, w / 3);
    const auto remaining = w - third;
    const auto half2 = juce::jmin (remaining, remaining / 2);
    syncButtons[0].setBounds ((third - 60) / 2 + 10, buttonY, 60, 30);
    syncButtons[1].setBounds (third + half2 + (remaining - half2 - 60) / 2 + 10, buttonY, 60, 30);

    // Open drawers are shown again so that they follow their moved buttons. Clearing stale flags
    // first keeps a drawer that closed itself from reappearing on a resize.
    forgetClosedDrawers();
    for (size_t n = 0; n < drawers.size(); ++n)
        if (drawerOpen[n] && drawers[n] != nullptr)
            drawers[n]->showDrawerAt (&syncButtons[n]);
}

// Traces a stepped outline: a wide upper part around the attack and release knobs, and a narrower
// lower part around level and curve. Here mirrored is true for the first group, whereas
// EnvelopeGroup::resized() uses that word for the second.
juce::Path DualSlopeGUI::buildEnvelopeFrame (EnvelopeGroup& group, bool mirrored, FrameMeasures& m) const
{
    const auto attack = edgesOf (group, group.getAttackKnob());
    const auto release = edgesOf (group, group.getReleaseKnob());
    const auto level = edgesOf (group, group.getLevelKnob());
    const auto curve = edgesOf (group, group.getCurveKnob());

    const auto T = (float) getTitleLabel().getBottom();
    const auto H = (float) getHeight();
    const auto b = release.bottom;
    // The step line, 10 below the release knob, where the wide part ends. With b = 100 it lies at
    // 110, and the corner literals b + 5.6 and b + 14.4 give 105.6 and 114.4, which is 4.4 to
    // either side.
    const auto c = b + 10.0f;
    const auto k = kCorner;

    juce::Path p;

    if (mirrored)
    {
        p.startNewSubPath (attack.left - 4.0f, T + 22.0f);
        p.lineTo (release.right - 8.0f, T + 22.0f);
        p.cubicTo (release.right - k, T + 22.0f, release.right, T + 26.4f, release.right, T + 30.0f);
        p.lineTo (release.right, b + 2.0f);
        p.cubicTo (release.right, b + 5.6f, release.right - k, c, release.right - 8.0f, c);
        p.lineTo (curve.right + 8.0f, c);
        p.cubicTo (curve.right + k, c, curve.right, b + 14.4f, curve.right, b + 18.0f);
        p.lineTo (curve.right, H - 13.0f);
        p.cubicTo (curve.right, H - 9.4f, curve.right - k, H - 5.0f, curve.right - 8.0f, H - 5.0f);
        p.lineTo (level.left - 4.0f, H - 5.0f);
        p.cubicTo (level.left - 7.6f, H - 5.0f, level.left - 12.0f, H - 9.4f, level.left - 12.0f, H - 13.0f);
        p.lineTo (level.left - 12.0f, c);
        p.lineTo (attack.left - 12.0f, c);
        p.lineTo (attack.left - 12.0f, T + 30.0f);
        p.cubicTo (attack.left - 12.0f, T + 26.4f, attack.left - 7.6f, T + 22.0f, attack.left - 4.0f, T + 22.0f);
        p.closeSubPath();

        // Order is lower left, lower right, inner edge, step height. The inner edge is the side
        // facing the panel's middle, so it is the right side here and the left side in the other
        // branch.
        m = { level.left - 12.0f, curve.right, curve.right, c };
    }
    else
    {
        p.startNewSubPath (release.right - 8.0f, T + 22.0f);
        p.lineTo (attack.left - 4.0f, T + 22.0f);
        p.cubicTo (attack.left - 7.6f, T + 22.0f, attack.left - 12.0f, T + 26.4f, attack.left - 12.0f, T + 30.0f);
        p.lineTo (attack.left - 12.0f, b + 2.0f);
        p.cubicTo (attack.left - 12.0f, b + 5.6f, attack.left - 7.6f, c, attack.left - 4.0f, c);
        p.lineTo (curve.left - 20.0f, c);
        p.cubicTo (curve.left - 16.4f, c, curve.left - 12.0f, b + 14.4f, curve.left - 12.0f, b + 18.0f);
        p.lineTo (curve.left - 12.0f, H - 13.0f);
        p.cubicTo (curve.left - 12.0f, H - 9.4f, curve.left - 7.6f, H - 5.0f, curve.left - 4.0f, H - 5.0f);
        p.lineTo (level.right - 8.0f, H - 5.0f);
        p.cubicTo (level.right - k, H - 5.0f, level.right, H - 9.4f, level.right, H - 13.0f);
        p.lineTo (level.right, c);
        p.lineTo (release.right, c);
        p.lineTo (release.right, T + 30.0f);
        p.cubicTo (release.right, T + 26.4f, release.right - k, T + 22.0f, release.right - 8.0f, T + 22.0f);
        p.closeSubPath();

        m = { curve.left - 12.0f, level.right, curve.left - 12.0f, c };
    }

    p.setUsingNonZeroWinding (true);
    return p;
}

//==============================================================================
ControlMenu DualSlopeGUI::buildPopupMenu() const
{
    auto menu = buildModuleMenu (*this);
    menu.addSeparator();
    menu.addItem (retrigSlope1Id, "Retrig Slope 1");
    menu.addItem (retrigSlope2Id, "Retrig Slope 2");
    menu.addItem (retrigAllId, "Retrig All");
    return menu;
}

void DualSlopeGUI::handleMenuResult (int result)
{
    // The common module entries get the first chance at the result, so the IDs 4 to 6 used here
    // must stay distinct from theirs.
    if (handleModuleMenuResult (*this, result))
        return;

    switch (result)
    {
        case retrigSlope1Id: retrigger.press (apvts.getParameter (ids::DSLOPE1_ENV1_RETRIG_TRIGGER)); break;
        case retrigSlope2Id: retrigger.press (apvts.getParameter (ids::DSLOPE1_ENV2_RETRIG_TRIGGER)); break;
        case retrigAllId: retrigger.press (apvts.getParameter (ids::DSLOPE1_RETRIG_ALL_TRIGGER)); break;
        default: break;
    }
}

} // namespace zyo
