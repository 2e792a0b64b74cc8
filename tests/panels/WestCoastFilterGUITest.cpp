/*
 * Pins down the West Coast filter panel through a PanelRig, which supplies the state and shared
 * objects the panel is built on and reads parameter values back. The first two cases give the
 * panel a size of 300 by 300, because the bounds and pixels they expect hold for that size; the
 * third works on texts, items and parameters and needs no size. Controls are found by parameter id
 * and cast by reference to their concrete type, so a control of another type throws std::bad_cast
 * and fails the case.
 */
#include <gtest/gtest.h>

#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "controls/Snapshot.h"
#include "panels/PanelTestRig.h"
#include "panels/WestCoastFilterGUI.h"
#include "themes/ThemeIds.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A juce::Path marks the beginning of each separate outline with a startNewSubPath element, so
// counting those elements tells how many outlines the path has gathered.
int countSubPaths (const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it (path); it.next();)
        count += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return count;
}
} // namespace

TEST (WestCoastFilterGUI, WorkedExampleAt300By300)
{
    PanelRig rig;
    WestCoastFilterGUI panel (rig.state(), rig.shared());
    panel.setSize (300, 300);

    // The inner area is 300 less 10 at each side, hence 280 wide. The title starts 8 below its
    // top, at 10 + 8 = 18.
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 18, 280, 16));

    // Knobs grow by 6 on every side; the boxes and the mirror (no extensions) stay as laid out.
    const struct { const char* id; juce::Rectangle<int> bounds; } cases[] {
        { "WESTCOAST_WAVEFOLDER_TONE", { 23, 98, 67, 25 } }, { "WESTCOAST_DRIVE", { 17, 118, 79, 68 } },
        { "WESTCOAST_SYMMETRY", { 17, 180, 79, 68 } },       { "WESTCOAST_MIRROR", { 23, 243, 67, 67 } },
        { "WESTCOAST_LPG_MODE", { 109, 146, 81, 25 } },      { "WESTCOAST_LPG_POLES", { 109, 175, 81, 25 } },
        { "WESTCOAST_KEYBOARD_STRIKE", { 109, 204, 81, 25 } },
    };
    // WESTCOAST_DRIVE is laid out at (23, 124, 67, 56) and grows to (17, 118, 79, 68). The three
    // middle boxes are 25 high with 4 between them, so their tops step by 29: 146, 175, 204.
    for (const auto& c : cases)
        EXPECT_EQ (componentOf (panel, c.id).getBounds(), c.bounds) << c.id;

    EXPECT_EQ (panel.getSectionFrame(), juce::Rectangle<float> (14.0f, 92.0f, 85.0f, 194.0f));

    // The right column: three knobs in the grid's right cells, below the header band.
    const auto& controlKnob = componentOf (panel, "WESTCOAST_CONTROL");
    // The right column starts two thirds across the 280 px grid, at 186.67. The 13 px inset and
    // the 6 px growth then give 203.67, and the tolerance of 1 accepts the whole pixel on either
    // side.
    EXPECT_NEAR (controlKnob.getX(), 10 + 186.67 + 13 - 6, 1.0);
    EXPECT_EQ (controlKnob.getY(), 85 - 6);
    EXPECT_LT (componentOf (panel, "WESTCOAST_VACTROL_PROFILE").getY(), componentOf (panel, "WESTCOAST_SPAN").getY());

    // The outline is rebuilt, not appended to.
    EXPECT_EQ (countSubPaths (panel.getFlowOutline()), 1);
    // Called directly because setSize with an unchanged size does not trigger resized(). A layout
    // pass that added to the old path would leave two sub-paths.
    panel.resized();
    EXPECT_EQ (countSubPaths (panel.getFlowOutline()), 1);
    const auto outline = panel.getFlowOutline().getBounds();
    EXPECT_NEAR (outline.getY(), 92.0f, 0.01f);          // the frame's top
    EXPECT_NEAR (outline.getBottom(), 286.0f, 0.01f);    // the frame's bottom
    EXPECT_NEAR (outline.getX(), 103.0f, 0.01f);         // 6 left of the boxes
}

TEST (WestCoastFilterGUI, CaptionsFramesAndArrowPaintInTheAnnotationColour)
{
    PanelRig rig;
    WestCoastFilterGUI panel (rig.state(), rig.shared());
    panel.setSize (300, 300);
    // With false the lookup does not climb through parent components; the colour comes from the
    // panel itself or its look and feel.
    const auto annotation = panel.findColour (ThemeColourIds::panelAnnotationColour, false);

    const auto image = paintToImage (panel);
    saveScreenshot (image, "panel-westcoast");
    const juce::Point<int> marks[] { { 150, 66 }, { 10, 66 }, { 14, 200 }, { 182, 65 } }; // arrow, caption box, frame, arrow head
    for (const auto& p : marks)
        EXPECT_LT (colourDistance (image.getPixelAt (p.x, p.y), annotation), 60) << p.toString();
    // Nine pixels under the arrow's mark at (150, 66) the colour has to be gone, which rules out a
    // panel simply filled with it.
    EXPECT_GT (colourDistance (image.getPixelAt (150, 75), annotation), 60); // below the arrow
}

TEST (WestCoastFilterGUI, ValueTextsBoxesAndMenu)
{
    PanelRig rig;
    WestCoastFilterGUI panel (rig.state(), rig.shared());

    // Values round to the nearest whole index, halves going away from zero: 2.4 gives 2, 3.5 gives
    // 4 and -0.5 gives -1, while -0.4 becomes 0 and so takes the first name. An index without a
    // name is shown as the number itself, as 4.5 is with "5".
    const struct { double value; const char* text; } vactrol[] {
        { 0.0, "NSL-32SR3 Plucky" }, { 1.0, "VTL5C3 Classic" }, { 2.4, "NSL-32SR2 Snappy" }, { 3.5, "VTL5C3/2 Deep" },
        { 4.0, "VTL5C3/2 Deep" }, { 4.5, "5" }, { -0.5, "-1" }, { -0.4, "NSL-32SR3 Plucky" }
    };
    for (const auto& v : vactrol)
        EXPECT_EQ (WestCoastFilterGUI::vactrolText (v.value), v.text) << v.value;

    auto& vactrolKnob = dynamic_cast<MyRotarySlider&> (*panel.findControl ("WESTCOAST_VACTROL_PROFILE"));
    // Lets the slider format its present value, so the result depends both on the parameter
    // reaching the slider and on the slider's own text conversion.
    auto shown = [] (MyRotarySlider& knob) { return knob.getSlider().getTextFromValue (knob.getSlider().getValue()); };
    rig.set ("WESTCOAST_VACTROL_PROFILE", 1.0f);
    EXPECT_EQ (shown (vactrolKnob), "VTL5C3 Classic");
    // A second value shows that the text follows the parameter instead of staying at the first one
    // set.
    rig.set ("WESTCOAST_VACTROL_PROFILE", 4.0f);
    EXPECT_EQ (shown (vactrolKnob), "VTL5C3/2 Deep");
    auto& span = dynamic_cast<MyRotarySlider&> (*panel.findControl ("WESTCOAST_SPAN"));
    EXPECT_EQ (span.getSlider().getTextValueSuffix(), " oct");
    EXPECT_TRUE (shown (span).endsWith (" oct"));
    for (const auto* id : { "WESTCOAST_DRIVE", "WESTCOAST_SYMMETRY", "WESTCOAST_CONTROL" })
        EXPECT_EQ (dynamic_cast<MyRotarySlider&> (*panel.findControl (id)).getSlider().getTextValueSuffix(), "") << id;

    const struct { const char* id; juce::StringArray items; } boxes[] {
        { "WESTCOAST_WAVEFOLDER_TONE", { "Classic", "Bright" } }, { "WESTCOAST_LPG_MODE", { "Gate", "Filter", "Combo" } },
        { "WESTCOAST_LPG_POLES", { "1P", "2P" } }, { "WESTCOAST_KEYBOARD_STRIKE", { "No Strike", "Strike", "Hold" } }
    };
    for (const auto& b : boxes)
    {
        auto& box = dynamic_cast<MyComboBox&> (*panel.findControl (b.id));
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i));
        EXPECT_EQ (items, b.items) << b.id;
        // A property that was never set reads as a void var, which converts to false, so a missing
        // HIDE_ARROW fails here.
        EXPECT_TRUE ((bool) box.getProperties()["HIDE_ARROW"]) << b.id;
    }

    auto& mirror = dynamic_cast<LockableToggleButton&> (*panel.findControl ("WESTCOAST_MIRROR"));
    EXPECT_EQ (mirror.getCaption().getText(), "Mirror");
    EXPECT_EQ (mirror.extensionX, 0);

    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize", true }, { "Lock All", true }, { "Unlock All", false }, { "-", true },
        { "Filter Type > Ladder", true }, { "Filter Type > Xpander", true }, { "Filter Type > West Coast", false }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);
    // Results from 10 up stand for the filter types in menu order. 12 is this panel's own type and
    // leaves FILTER_TYPE at 0 instead of writing 2. This has to be checked before 11, which
    // changes the value to 1.
    panel.handleMenuResult (12);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 0.0f);
    panel.handleMenuResult (10);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 0.0f);
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 1.0f);
}
