/*
 * Tests a filter panel whose nine controls sit in a grid of three by three below the title. The
 * layout test works with exact pixel bounds, including a panel too small to hold anything. The
 * others cover when the title menu opens, which rows it offers, how a chosen row reaches the
 * filter type parameter, and the settings of single knobs.
 */
#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "panels/LadderGUI.h"
#include "panels/PanelTestRig.h"

using namespace zyo;
using namespace zyo::test;

TEST (LadderGUI, GridCellsPushedBelowTheTitleAndGrownByTheExtensions)
{
    PanelRig rig;
    LadderGUI panel (rig.state(), rig.shared());
    panel.setSize (320, 299); // inner 300 x 279: gap 8, title 16, grid (10, 34, 300, 255) of 100 x 85 cells

    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 18, 300, 16));

    // Bounds include the growth of 10 for the switch and 6 for the knobs on each side. Drive: cell
    // x 110 plus a margin of 13, less 6, is 117; its top is 34, moved to 44 to stay 10 below the
    // title, less 6 is 38. The second row starts at 34 + 85 = 119 and needs no push, giving 113.
    // LADDER_FREQ has no side margins, hence its width of 100 + 12 = 112.
    const struct { const char* id; juce::Rectangle<int> bounds; } cases[] {
        { "LADDER_ENABLED", { 13, 34, 94, 105 } },       { "LADDER_DRIVE", { 117, 38, 86, 97 } },
        { "LADDER_KEYTRACK", { 217, 38, 86, 97 } },      { "CONTOUR_AMOUNT", { 17, 113, 86, 97 } },
        { "LADDER_FREQ", { 104, 113, 112, 97 } },        { "LADDER_RES", { 217, 113, 86, 97 } },
        { "CONTOUR_ADSR_ATTACK", { 17, 198, 86, 97 } },  { "CONTOUR_ADSR_DECAY", { 117, 198, 86, 97 } },
        { "CONTOUR_ADSR_SUSTAIN", { 217, 198, 86, 97 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (componentOf (panel, c.id).getBounds(), c.bounds) << c.id;

    // No height left: every control starts 10 below the title bottom (y = 20) before growing.
    panel.setSize (20, 20);
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 10, 0, 0));
    for (const auto& c : cases)
    {
        const auto& component = componentOf (panel, c.id);
        // The same growth as above: the switch ends up at y = 10, the knobs at y = 14.
        const int extension = juce::String (c.id) == "LADDER_ENABLED" ? 10 : 6;
        EXPECT_EQ (component.getY(), 20 - extension) << c.id;
        // The side margins exceed the width of an empty cell, and the result must not turn
        // negative.
        EXPECT_GE (component.getWidth(), 0) << c.id;
    }
}

TEST (LadderGUI, MenuOpensOnlyForARightPressOnTheTitle)
{
    PanelRig rig;
    // A popup menu needs a screen to open on.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    ScopedPointerLock pointerLock;

    LadderGUI panel (rig.state(), rig.shared());
    panel.setSize (300, 422);
    auto& title = panel.getTitleLabel();

    // Both conditions are tested one at a time: the right place with the wrong button, and the
    // right button in the wrong place.
    const struct { juce::Component* pressed; bool right; bool opens; } cases[] {
        { &title, true, true }, { &title, false, false }, { &panel, true, false }
    };
    for (const auto& c : cases)
    {
        panel.mouseDown (pressOn (*c.pressed, { 3.0f, 3.0f }, c.right ? rightButton() : leftButton()));
        // The menu is looked for only after messages have been handled, as it need not be up when
        // mouseDown returns.
        pumpMessages (20);
        EXPECT_EQ (findOpenPopupMenu() != nullptr, c.opens);
        // A menu left open would be found again in the next case.
        closePopupMenus();
    }
}

TEST (LadderGUI, MenuRowsAndFilterTypeChoice)
{
    PanelRig rig;
    LadderGUI panel (rig.state(), rig.shared());

    // Text and enabled flag of each row. Unlock is off because nothing is locked, and Ladder is
    // off because it is the current type.
    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize Module", true }, { "Lock Module", true }, { "Unlock Module", false }, { "-", true },
        { "Filter Type > Ladder", false }, { "Filter Type > Xpander", true }, { "Filter Type > West Coast", true }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    // Results 10 and 11 set the filter type to 0 and 1, the result less 10.
    panel.handleMenuResult (10);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 0.0f);
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 1.0f);

    panel.handleMenuResult (2);
    EXPECT_TRUE (panel.isModuleFullyLocked());
    EXPECT_EQ (rowTexts (panel.buildPopupMenu())[0], std::make_pair (juce::String ("Randomize Module"), false));
}

TEST (LadderGUI, KnobSettings)
{
    PanelRig rig;
    LadderGUI panel (rig.state(), rig.shared());

    // Casting to a reference throws if the control has another type, so a wrong control fails the
    // test here.
    auto& cutoff = dynamic_cast<MyRotarySlider&> (*panel.findControl ("LADDER_FREQ"));
    EXPECT_TRUE (cutoff.getSlider().getTextFromValue (1000.0).endsWith ("Hz"));
    EXPECT_EQ (cutoff.getMaxDiameter(), 95.0f);
    EXPECT_EQ (cutoff.getCaption().getFont().getHeight(), 16.0f);

    EXPECT_EQ (dynamic_cast<LockableToggleButton&> (*panel.findControl ("LADDER_ENABLED")).getCaption().getText(), "Active");

    auto& contour = dynamic_cast<MyRotarySlider&> (*panel.findControl ("CONTOUR_AMOUNT"));
    EXPECT_EQ (contour.getCaption().getText(), "Amount of\nContour");
    EXPECT_EQ (contour.getMaxDiameter(), 65.0f);
    EXPECT_EQ (contour.getSlider().getTickMarks().getTicks().size(), 1u);
    EXPECT_EQ (dynamic_cast<MyRotarySlider&> (*panel.findControl ("LADDER_KEYTRACK")).getSlider().getTickMarks().getTicks().size(), 2u);
    // The unit belongs to the cutoff; resonance is a plain number.
    EXPECT_FALSE (dynamic_cast<MyRotarySlider&> (*panel.findControl ("LADDER_RES")).getSlider().getTextFromValue (0.5).endsWith ("Hz"));
}
