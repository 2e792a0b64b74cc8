/*
 * Drives an XyPad through its modulation features: amount drags on the edge strips, the popup
 * menu, and the undo steps they leave. The tests send mouse events or pass an item id to
 * handleMenuResult(), then read the connection amounts back from the rig rather than from the pad.
 * Strip drags need a selected source, while several menu tests set amounts directly on the
 * modulation system. The last test paints two pads and compares pixels.
 */
#include <gtest/gtest.h>

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "controls/ProcessorRig.h"
#include "controls/Snapshot.h"
#include "controls/XyPad.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;
using namespace zyo::test;
using zyo::XyPad;

namespace
{
// A pad on the main oscillator's I- (X) and I+ (Y) rates, 0..1 each.
struct ModulatedPad
{
    explicit ModulatedPad (int mode = zyo::xy_mapping::squareArea)
    {
        pad.attachParameters ("ZYOSC_IM_", "ZYOSC_IP_", rig.state(), &rig.undo());
        pad.setAreaMode (mode, juce::Justification::centredBottom);
        pad.setSharedData (rig.shared());
        pad.setSize (200, 150);
    }

    // Refreshing after the rig's selection has changed makes the pad work with the new source
    // rather than the old one.
    void selectSource (const juce::String& id)
    {
        rig.select (id);
        pad.refreshModulationState();
    }

    // dy counts upwards, so a positive value raises the amount: without modifiers 200 px make one
    // unit, and 100 gives +0.5 from zero.
    void stripDrag (juce::Point<float> press, float dy, juce::ModifierKeys mods = leftButton())
    {
        pad.mouseDown (mouseAt (pad, press, mods));
        pad.mouseDrag (mouseAt (pad, press.translated (0.0f, -dy), mods));
        pad.mouseUp (mouseAt (pad, press.translated (0.0f, -dy), mods));
    }

    // Body (25, 0, 150, 150): the bottom-right corner is (175, 150).
    juce::Point<float> onX() const { return { 170.0f, 148.0f }; }
    // The nearer edge decides the axis. onX() is 2 px from the bottom and 5 px from the right, so
    // it belongs to the X strip; here the distances are swapped and the press belongs to Y.
    juce::Point<float> onY() const { return { 173.0f, 145.0f }; }

    // Turns the top level of a menu into one list, so that order and grouping are compared
    // together: -1 is a separator, -2 a submenu, whose children are left out.
    std::vector<int> ids (const zyo::ControlMenu& menu)
    {
        std::vector<int> result;
        for (const auto& item : menu.getItems())
            result.push_back (item.kind == zyo::ControlMenu::Item::Kind::separator ? -1
                              : item.kind == zyo::ControlMenu::Item::Kind::subMenu ? -2 : item.id);
        return result;
    }

    // Declared before the pad, which is attached to the rig's state and undo manager, so that the
    // rig is destroyed after it.
    ProcessorRig rig;
    XyPad pad;
};
} // namespace

TEST (XyPadModulation, StripPressesPickTheAxisByTheCornerDiagonal)
{
    ModulatedPad p;
    p.selectSource (lfo1);
    ASSERT_TRUE (p.pad.isSourceSelectedForStrips());

    // Spelt out instead of using stripDrag(), because isModulationDragging() has to be read while
    // the button is down.
    p.pad.mouseDown (mouseAt (p.pad, p.onX()));
    EXPECT_TRUE (p.pad.isModulationDragging());
    p.pad.mouseDrag (mouseAt (p.pad, p.onX().translated (0.0f, -100.0f)));
    p.pad.mouseUp (mouseAt (p.pad, p.onX().translated (0.0f, -100.0f)));
    EXPECT_NEAR (p.rig.amount ("ZYOSC_IM_", lfo1), 0.5f, 1e-5f);
    EXPECT_EQ (p.rig.amount ("ZYOSC_IP_", lfo1), 0.0f);

    p.stripDrag (p.onY(), 20.0f);
    EXPECT_NEAR (p.rig.amount ("ZYOSC_IP_", lfo1), 0.1f, 1e-5f);

    // Without a selected source the strip moves the dot.
    p.selectSource ({});
    p.pad.mouseDown (mouseAt (p.pad, p.onX()));
    EXPECT_FALSE (p.pad.isModulationDragging());
    p.pad.mouseUp (mouseAt (p.pad, p.onX()));
}

TEST (XyPadModulation, DragAmountsAndLimits)
{
    // A plain drag gives pixels / 200, and ctrl makes it ten times finer. 500 px would be 2.5, so
    // the amount is held at 1, and at -1 in the other direction.
    const std::vector<std::tuple<int, float, float>> cases { { 0, 100.0f, 0.5f },
                                                             { juce::ModifierKeys::ctrlModifier, 100.0f, 0.05f },
                                                             { 0, 500.0f, 1.0f },
                                                             { 0, -500.0f, -1.0f } };
    for (const auto& [mods, pixels, expected] : cases)
    {
        ModulatedPad p;
        p.selectSource (lfo2);
        p.stripDrag (p.onX(), pixels, leftButton (mods));
        EXPECT_NEAR (p.rig.amount ("ZYOSC_IM_", lfo2), expected, 1e-5f) << pixels;
    }
}

TEST (XyPadModulation, UndoRecordsOnlyRealChanges)
{
    ModulatedPad p;
    p.selectSource (lfo1);
    p.stripDrag (p.onX(), 0.0f);
    EXPECT_FALSE (p.rig.undo().canUndo());

    // 0.4 / 200 = 0.002 is tiny but still a change, so it leaves a step, unlike the press without
    // movement above.
    p.stripDrag (p.onX(), 0.4f);   // +0.002
    EXPECT_EQ (p.rig.undo().getUndoDescription(), "Modulation: ZYOSC_IM_");
    p.rig.undo().undo();
    EXPECT_EQ (p.rig.amount ("ZYOSC_IM_", lfo1), 0.0f);
}

TEST (XyPadModulation, MenuForOneSourceOnBothAxes)
{
    ModulatedPad p;
    p.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo1, 0.5f);
    p.rig.system().setConnectionAmount ("ZYOSC_IP_", lfo1, -0.25f);
    const auto name = zyo::getSourceDisplayName (&p.rig.system(), lfo1);

    const auto menu = p.pad.buildPopupMenu();
    // No source is selected, so the menu begins with the lock items. The clear items follow
    // because connections exist: 3 for both axes, 4 for X, 5 for Y, then the submenu with one
    // entry per connection.
    EXPECT_EQ (p.ids (menu), (std::vector<int> { 1, 2, 9, -1, 6, 7, 8, -1, 3, 4, 5, -2 }));
    EXPECT_EQ (menu.findItem (3)->text, "Clear All Modulations (2 total)");
    EXPECT_EQ (menu.findItem (4)->text, "Clear All For X (1)");
    EXPECT_EQ (menu.findItem (5)->text, "Clear All For Y (1)");

    const auto* sub = menu.findSubMenu ("Clear Modulation From...");
    ASSERT_NE (sub, nullptr);
    ASSERT_EQ (sub->children.size(), 2u);
    // Submenu ids count up from 100 with X before Y, so 101 is the Y connection cleared below.
    EXPECT_EQ (sub->children[0].id, 100);
    EXPECT_EQ (sub->children[0].text, name + " -> X (+0.500)");
    EXPECT_EQ (sub->children[1].id, 101);
    EXPECT_EQ (sub->children[1].text, name + " -> Y (-0.250)");

    p.pad.handleMenuResult (101);
    EXPECT_FLOAT_EQ (p.rig.amount ("ZYOSC_IM_", lfo1), 0.5f);
    EXPECT_EQ (p.rig.amount ("ZYOSC_IP_", lfo1), 0.0f);
    EXPECT_EQ (p.rig.undo().getUndoDescription(), "Clear Modulation: " + lfo1);
}

TEST (XyPadModulation, MenuForOneSourceOnXOnly)
{
    ModulatedPad p;
    p.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo1, 0.5f);
    const auto menu = p.pad.buildPopupMenu();
    // With a single connection item 3 already covers everything, and the per-axis items and the
    // submenu are absent.
    EXPECT_EQ (menu.findItem (3)->text, "Clear All Modulations (1 total)");
    EXPECT_EQ (menu.findItem (4), nullptr);
    EXPECT_EQ (menu.findItem (5), nullptr);
    EXPECT_EQ (menu.findSubMenu ("Clear Modulation From..."), nullptr);
}

TEST (XyPadModulation, MenuForASelectedSourceWithoutConnections)
{
    ModulatedPad p;
    p.pad.setAxisLabels ("Rate", "Depth");
    p.selectSource (dualSlope);
    const auto menu = p.pad.buildPopupMenu();
    // A selected source puts its header (99) and its own section in front. Item 12 is the disabled
    // entry shown while that source has no connection, and without connections the clear items are
    // missing too.
    EXPECT_EQ (p.ids (menu), (std::vector<int> { 99, -1, 12, -1, 1, 2, 9, -1, 6, 7, 8 }));
    EXPECT_EQ (menu.findItem (99)->text, "Selected: " + zyo::getSourceDisplayName (&p.rig.system(), dualSlope));
    EXPECT_FALSE (menu.findItem (99)->enabled);
    EXPECT_FALSE (menu.findItem (12)->enabled);
    EXPECT_EQ (menu.findItem (6)->text, "Lock Rate");
    EXPECT_EQ (menu.findItem (7)->text, "Lock Depth");

    // Once Y is connected, item 11 offers to clear it, while 10 stays absent because X has no
    // connection. The text says Y even though the axis is labelled Depth.
    p.rig.system().setConnectionAmount ("ZYOSC_IP_", dualSlope, -0.25f);
    const auto connected = p.pad.buildPopupMenu();
    EXPECT_EQ (connected.findItem (11)->text,
               "Clear " + zyo::getSourceDisplayName (&p.rig.system(), dualSlope) + " -> Y (-0.250)");
    EXPECT_EQ (connected.findItem (10), nullptr);
    p.pad.handleMenuResult (11);
    EXPECT_EQ (p.rig.amount ("ZYOSC_IP_", dualSlope), 0.0f);
}

TEST (XyPadModulation, LockItemsFollowTheLocks)
{
    ModulatedPad p;
    auto menu = p.pad.buildPopupMenu();
    EXPECT_TRUE (menu.findItem (1)->enabled);
    EXPECT_TRUE (menu.findItem (2)->enabled);
    EXPECT_FALSE (menu.findItem (9)->enabled);

    p.pad.handleMenuResult (2);
    EXPECT_TRUE (p.pad.xKnob.isLocked() && p.pad.yKnob.isLocked());
    EXPECT_TRUE (p.pad.getXLockIcon().isLocked());
    menu = p.pad.buildPopupMenu();
    EXPECT_FALSE (menu.findItem (1)->enabled);
    EXPECT_FALSE (menu.findItem (2)->enabled);
    EXPECT_TRUE (menu.findItem (9)->enabled);
    EXPECT_TRUE (menu.findItem (6)->ticked);

    // Item 7 toggles: Y is locked by now, so this unlocks it and leaves X for item 9 to release.
    p.pad.handleMenuResult (7);
    EXPECT_FALSE (p.pad.yKnob.isLocked());
    EXPECT_FALSE (p.pad.getYLockIcon().isLocked());
    p.pad.handleMenuResult (9);
    EXPECT_FALSE (p.pad.xKnob.isLocked());
}

TEST (XyPadModulation, ClearAllIsOneStepThatUndoRestores)
{
    ModulatedPad p;
    // Two sources and both axes are involved, so a clear that stopped at one source or one axis
    // would be noticed.
    p.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo1, 0.5f);
    p.rig.system().setConnectionAmount ("ZYOSC_IP_", lfo2, 0.75f);
    p.rig.system().setConnectionAmount ("ZYOSC_IP_", lfo1, -0.125f);

    p.pad.handleMenuResult (3);
    EXPECT_TRUE (p.pad.getSourcesModulatingXY().empty());
    EXPECT_EQ (p.rig.undo().getUndoDescription(), "Clear All XY Modulations");

    // A single undo() has to bring back the three amounts with their signs, so the clear must be
    // one transaction.
    p.rig.undo().undo();
    EXPECT_FLOAT_EQ (p.rig.amount ("ZYOSC_IM_", lfo1), 0.5f);
    EXPECT_FLOAT_EQ (p.rig.amount ("ZYOSC_IP_", lfo2), 0.75f);
    EXPECT_FLOAT_EQ (p.rig.amount ("ZYOSC_IP_", lfo1), -0.125f);

    p.pad.handleMenuResult (5);
    EXPECT_EQ (p.rig.undo().getUndoDescription(), "Clear All Modulation: ZYOSC_IP_");
    EXPECT_FLOAT_EQ (p.rig.amount ("ZYOSC_IM_", lfo1), 0.5f);
    EXPECT_EQ (p.rig.amount ("ZYOSC_IP_", lfo2), 0.0f);
}

TEST (XyPadModulation, DepthSumsTheDisplayedVoicesConnections)
{
    ModulatedPad p;
    p.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo1, 0.5f);
    p.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo2, -0.25f);
    // Depths add up as magnitudes: 0.5 + |-0.25| = 0.75. A signed sum would give 0.25 and let
    // opposite connections cancel.
    EXPECT_FLOAT_EQ (XyPad::getTotalModulationDepth (p.rig.system(), "ZYOSC_IM_", 3), 0.75f);
    EXPECT_EQ (XyPad::getTotalModulationDepth (p.rig.system(), "ZYOSC_IM_", 8), 0.0f);
    EXPECT_EQ (XyPad::getTotalModulationDepth (p.rig.system(), "NOT_A_TARGET", 0), 0.0f);
}

TEST (XyPadModulation, CircleRangeAreaAndStripsScreenshot)
{
    zyo::ThemeManager::getInstance().loadThemes();
    // Declared before the pads, which refer to it without owning it, so that it outlives them.
    zyo::ZYOscLookAndFeel lookAndFeel;
    ModulatedPad circle (zyo::xy_mapping::circleArea);
    circle.pad.setLookAndFeel (&lookAndFeel);
    circle.pad.setAxisLabels ("x1", "y1");
    circle.pad.setTitle ("I");
    circle.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo1, 0.25f);
    circle.rig.system().setConnectionAmount ("ZYOSC_IP_", lfo1, 0.25f);
    circle.pad.xKnob.setValue (0.5, juce::sendNotificationSync);
    circle.pad.yKnob.setValue (0.5, juce::sendNotificationSync);
    circle.pad.refreshModulationState();
    ASSERT_TRUE (circle.pad.isShowingModulation());

    const auto image = paintToImage (circle.pad);
    // Depth 0.25 on both axes around the centre: a circle of half the body's radius (70 / 2).
    const auto centre = circle.pad.getValueArea().getCentre();
    // Both samples lie inside the circle of radius 70: this one about 26 px from the centre,
    // within the 35 px range, the other about 51 px away and beyond it.
    const auto range = image.getPixelAt ((int) centre.x + 25, (int) centre.y + 8);
    const auto outside = image.getPixelAt ((int) centre.x + 50, (int) centre.y + 8);
    EXPECT_GT (colourDistance (range, outside), 20);

    ModulatedPad square;
    square.pad.setLookAndFeel (&lookAndFeel);
    square.pad.setAxisLabels ("x1", "y1");
    square.selectSource (lfo2);
    square.rig.system().setConnectionAmount ("ZYOSC_IM_", lfo2, 0.3f);
    square.pad.xKnob.setValue (0.3, juce::sendNotificationSync);
    const auto strips = paintToImage (square.pad);
    const auto sourceColour = square.rig.system().registry.at (lfo2).colour;
    // x is 20 px into the body, and y = 146 is just below the value area, which ends at 145, so
    // the sample falls on the X strip.
    EXPECT_LT (colourDistance (strips.getPixelAt (25 + 20, 146), sourceColour), 60);

    saveScreenshot (besideEachOther ({ image, strips }), "xy-pads");
    circle.pad.setLookAndFeel (nullptr);
    square.pad.setLookAndFeel (nullptr);
}
