/*
 * Exercises a panel made of two envelope groups, a quadrature switch between them, two sync
 * drawers and a diagram. The first tests cover control lookup, locking, randomizing and the
 * retrigger pulses, going through parameter values held by the rig. The later ones size the panel
 * and compare frames, diagram and avoidance areas with the positions of its child components.
 * Where a click or a timer is involved, the message loop has to be pumped before the result can be
 * read.
 */
#include <gtest/gtest.h>

#include "panels/DualSlopeGUI.h"
#include "panels/ModulePanelTestSupport.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/SVGEngraver.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
struct DualSlopeFixture : ::testing::Test
{
    // The rig comes first because the panel is built from its state and shared data; members are
    // destroyed in reverse, so the panel also goes before them.
    PanelRig rig;
    DualSlopeGUI panel { rig.state(), rig.shared() };

    void lockEverything()
    {
        panel.setModuleLocked (true);
    }
};
} // namespace

TEST_F (DualSlopeFixture, findsItsOwnAndItsGroupsControlsButNotTheDrawers)
{
    EXPECT_EQ (panel.findControl ("DSLOPE1_QUADRATURE"), &panel.getQuadToggle());
    EXPECT_EQ (panel.findControl ("DSLOPE1_ENV2_CURVE"), &panel.getGroup (1).getCurveKnob());
    EXPECT_EQ (panel.findControl ("DSLOPE1_ENV1_MODE"), &panel.getGroup (0).getHoldToggle());
    // Tempo sync sits in a drawer, and the panel's lookup does not reach into drawers, although
    // locking and randomizing do.
    EXPECT_EQ (panel.findControl ("DSLOPE1_ENV1_TEMPO_SYNC"), nullptr);
    EXPECT_EQ (panel.getTitleLabel().getText(), "Dual Slope");
    EXPECT_EQ (panel.getQuadToggle().getCaption().getText(), "Quad");
}

TEST_F (DualSlopeFixture, lockStateCoversGroupsAndDrawers)
{
    lockEverything();
    EXPECT_TRUE (panel.isModuleFullyLocked());
    // The false is the row's enabled flag: with everything locked there is nothing left to
    // randomize.
    EXPECT_EQ (rowsOf (panel.buildPopupMenu())[0], MenuRow (1, "Randomize Module", false));

    for (const auto* id : { "DSLOPE1_ENV2_RELEASE", "DSLOPE1_ENV1_LOOP", "DSLOPE1_ENV2_SYNC_MODE", "DSLOPE1_QUADRATURE" })
    {
        // One open control at a time, from a group, a drawer or the panel itself, must be enough
        // to break the full lock. It is locked again below so that the next round starts from a
        // fully locked module.
        lockParameter (rig, id, false);
        EXPECT_FALSE (panel.isModuleFullyLocked()) << id;
        lockParameter (rig, id);
    }

    panel.setModuleLocked (false);
    EXPECT_FALSE (panel.isAnyControlLocked());
    // A beat division lives in a drawer, so this shows that one locked drawer control counts for
    // the whole module.
    lockParameter (rig, "DSLOPE1_ENV1_BEAT_DIVISION");
    EXPECT_TRUE (panel.isAnyControlLocked());
}

TEST_F (DualSlopeFixture, randomizeReachesGroupsAndDrawersButNotLockedOnes)
{
    // Lock first, then read the value to compare with, so that the comparison covers the
    // randomizing alone.
    lockParameter (rig, "DSLOPE1_ENV2_LEVEL");
    const auto level = rig.value ("DSLOPE1_ENV2_LEVEL");
    const auto attack = rig.value ("DSLOPE1_ENV1_ATTACK");

    panel.randomizeModule();
    // Lets pending parameter changes arrive before the values are read back.
    flushParameterState();

    EXPECT_EQ (rig.value ("DSLOPE1_ENV2_LEVEL"), level);
    EXPECT_NE (rig.value ("DSLOPE1_ENV1_ATTACK"), attack);
}

TEST_F (DualSlopeFixture, retriggerItemsPulseTheirTriggers)
{
    struct Case { int id; const char* trigger; };
    for (auto c : { Case { 4, "DSLOPE1_ENV1_RETRIG_TRIGGER" }, Case { 5, "DSLOPE1_ENV2_RETRIG_TRIGGER" },
                    Case { 6, "DSLOPE1_RETRIG_ALL_TRIGGER" } })
    {
        rig.set (c.trigger, 1.0f);  // whatever its previous value
        panel.handleMenuResult (c.id);
        EXPECT_EQ (rig.value (c.trigger), 1.0f);
        // The trigger goes up at once and falls back on a timer, which fires only while messages
        // are being handled.
        pumpMessages (30);
        EXPECT_EQ (rig.value (c.trigger), 0.0f) << c.trigger;
    }
}

TEST_F (DualSlopeFixture, aPendingReleaseIsDoneWhenThePanelGoes)
{
    {
        DualSlopeGUI shortLived (rig.state(), rig.shared());
        shortLived.handleMenuResult (5);
        EXPECT_EQ (rig.value ("DSLOPE1_ENV2_RETRIG_TRIGGER"), 1.0f);
    }
    EXPECT_EQ (rig.value ("DSLOPE1_ENV2_RETRIG_TRIGGER"), 0.0f);
    pumpMessages (30);  // the timer of the gone panel finds nothing to do
    EXPECT_EQ (rig.value ("DSLOPE1_ENV2_RETRIG_TRIGGER"), 0.0f);
}

TEST_F (DualSlopeFixture, beforeTheFirstLayoutThereAreNoConnectors)
{
    // No size has been set yet, so there are no knob positions to derive a frame from: measures
    // stay 0 and the path stays empty.
    EXPECT_EQ (panel.getFrameMeasures (0).innerEdge, 0.0f);
    EXPECT_TRUE (panel.getFramePath (0).isEmpty());

    panel.setSize (500, 420);
    EXPECT_GT (panel.getFrameMeasures (0).innerEdge, 0.0f);
    EXPECT_GT (panel.getFrameMeasures (1).innerEdge, 0.0f);
    EXPECT_FALSE (panel.getFramePath (1).isEmpty());
}

TEST_F (DualSlopeFixture, framesFollowTheKnobsAndStayAboveTheBottom)
{
    panel.setSize (560, 420);

    for (int g = 0; g < 2; ++g)
    {
        const auto frame = panel.getFramePath (g).getBounds();
        EXPECT_NEAR (frame.getBottom(), 420.0f - 5.0f, 0.01f);
        EXPECT_NEAR (frame.getY(), (float) panel.getTitleLabel().getBottom() + 22.0f, 0.01f);

        auto& release = panel.getGroup (g).getReleaseKnob();
        // Brings the lower edge of the release knob's square into panel coordinates: group top,
        // plus 6, plus the knob's top within the group, plus the edge within the slider. The
        // frame's step lies 10 pixels below that, so it moves with the knob.
        const auto releaseBottom = (float) (panel.getGroup (g).getY() + 6 + release.getY())
                                   + release.getSlider().getKnobSquare().getBottom();
        EXPECT_FLOAT_EQ (panel.getFrameMeasures (g).stepY, releaseBottom + 10.0f);
    }

    // The first frame's lower part ends where the second one's begins, with the switch between.
    EXPECT_LT (panel.getFrameMeasures (0).lowerRightX, panel.getFrameMeasures (1).lowerLeftX);
    // The switch's bounds are larger than what counts as its area; taking kQuadInset off each side
    // leaves 75 pixels of width.
    const auto quad = panel.getQuadToggle().getBounds().reduced (DualSlopeGUI::kQuadInset);
    EXPECT_EQ (quad.getWidth(), 75);
    EXPECT_GT ((float) quad.getCentreX(), panel.getFrameMeasures (0).lowerRightX);
    EXPECT_LT ((float) quad.getCentreX(), panel.getFrameMeasures (1).lowerLeftX);
}

TEST_F (DualSlopeFixture, diagramKeepsItsAspectAndSits11PixelsAboveTheBottom)
{
    for (auto width : { 500, 560, 700 })
    {
        panel.setSize (width, 420);
        auto* diagram = panel.getDiagram();
        ASSERT_NE (diagram, nullptr);
        EXPECT_EQ (diagram->getBottom(), 420 - 11);
        // At a width of 246 the height would be 134. One pixel of tolerance allows for rounding to
        // whole pixels.
        EXPECT_NEAR ((double) diagram->getHeight(), diagram->getWidth() * 268.0 / 492.0, 1.0);
        EXPECT_EQ ((float) diagram->getY(), panel.getDiagramTop());
    }
}

TEST_F (DualSlopeFixture, diagramIsDrawnInTheAnnotationColour)
{
    auto* diagram = panel.getDiagram();
    ASSERT_NE (diagram->svg, nullptr);
    const auto expected = SVGEngraver::colourText (panel.getLookAndFeel().findColour (CustomLookAndFeel::panelAnnotationColour));

    int shapes = 0;
    // A std::function rather than auto, because the lambda calls itself by name to walk down the
    // tree.
    std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
    {
        static const juce::StringArray tags { "polyline", "line", "path", "polygon" };
        if (tags.contains (e.getTagName()))
        {
            ++shapes;
            EXPECT_EQ (e.getStringAttribute ("stroke"), expected);
            EXPECT_EQ (e.getStringAttribute ("stroke-width"), "5");
        }
        // Polygons are checked twice, for stroke above and for fill here; text has only its fill
        // checked.
        if (e.getTagName() == "polygon" || e.getTagName() == "text")
        {
            EXPECT_EQ (e.getStringAttribute ("fill"), expected);
        }
        for (auto* child : e.getChildIterator())
            visit (*child);
    };
    visit (*diagram->svg);
    // Without this count a drawing with no matching elements would pass unchecked.
    EXPECT_GT (shapes, 0);
}

TEST_F (DualSlopeFixture, aPressElsewhereClosesAnOpenDrawer)
{
    OverlayHost host (panel, { 0, 0, 560, 420 });
    auto& sync1 = panel.getSyncButton (0);

    sync1.triggerClick();
    // triggerClick only posts the click, so the drawer opens when the message loop runs.
    pumpMessages (10);
    ASSERT_TRUE (panel.isDrawerOpen (0));
    ASSERT_TRUE (panel.getSyncDrawer (0)->isVisible());

    // A press on the SYNC button's area keeps it; one on the background closes it.
    panel.mouseDown (mouseAt (panel, sync1.getBounds().getCentre().toFloat()));
    EXPECT_TRUE (panel.isDrawerOpen (0));
    panel.mouseDown (mouseAt (panel, { 5.0f, 300.0f }));
    EXPECT_FALSE (panel.isDrawerOpen (0));
    EXPECT_FALSE (panel.getSyncDrawer (0)->isVisible());

    // Open again, then close with the same button.
    sync1.triggerClick();
    pumpMessages (10);
    EXPECT_TRUE (panel.getSyncDrawer (0)->isVisible());
    sync1.triggerClick();
    pumpMessages (10);
    EXPECT_FALSE (panel.getSyncDrawer (0)->isVisible());
}

TEST_F (DualSlopeFixture, avoidanceAreasHoldSyncButtonsAndGroupControlsInPanelCoordinates)
{
    panel.setSize (560, 420);
    const auto areas = panel.getAvoidanceAreas();
    // The list starts with the quad switch's own areas, whose number is not fixed here, so the
    // later indices are counted from it: the two sync buttons, then the first group's controls.
    const auto quadAreas = panel.getQuadToggle().getConnectionAreas().size();

    ASSERT_GT (areas.size(), quadAreas + 2);
    EXPECT_EQ (areas[quadAreas], panel.getSyncButton (0).getBounds().toFloat());
    EXPECT_EQ (areas[quadAreas + 1], panel.getSyncButton (1).getBounds().toFloat());

    auto& attack = panel.getGroup (0).getAttackKnob();
    // The knob reports its areas relative to itself. Adding its position in the group and the
    // group's position in the panel gives panel coordinates.
    const auto first = attack.getConnectionAreas().front() + attack.getPosition().toFloat()
                       + panel.getGroup (0).getPosition().toFloat();
    EXPECT_EQ (areas[quadAreas + 2], first);
}
