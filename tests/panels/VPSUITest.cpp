/*
 * Compares the VPS panel with fixed numbers and texts: pixel bounds at two widths, sub mode texts,
 * control order, menu rows, and what menu results and locks do to the parameters. Controls are
 * looked up by parameter ID, and each test builds its own rig, so a parameter set in one does not
 * carry over to the next.
 */
#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "panels/PanelTestRig.h"
#include "panels/VPSUI.h"

using namespace zyo;
using namespace zyo::test;

TEST (VPSUI, WorkedExampleAt600By290)
{
    PanelRig rig;
    VPSUI panel (rig.state(), rig.shared());
    panel.setSize (600, 290);

    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 18, 580, 16));
    EXPECT_EQ (panel.getVectorPad().getBounds(), juce::Rectangle<int> (10, 116, 185, 164));
    EXPECT_EQ (panel.getModulationPad().getBounds(), juce::Rectangle<int> (405, 116, 185, 164));

    // Knob columns are 95 px apart and 97 wide, so neighbours overlap by 2 px. Counted from the
    // right margin at 590, four columns take 380 of the 405 px beside the combo box, which ends at
    // 185.
    const struct { const char* id; juce::Rectangle<int> bounds; } cases[] {
        { "VPS_RETRIG_MODE_", { 10, 91, 175, 25 } }, { "VPS_SIZE_", { 494, 38, 97, 84 } },
        { "VPS_MIX_", { 399, 38, 97, 84 } },         { "VPS_SPREAD_", { 304, 38, 97, 84 } },
        { "VPS_SUB_MODE_", { 209, 38, 97, 84 } },    { "VPS_AA_ENABLED_", { 190, 221, 220, 64 } },
        { "VPS_FREQ", { 194, 115, 212, 112 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (componentOf (panel, c.id).getBounds(), c.bounds) << c.id;

    // A narrower row shrinks the knob columns from the left: Sub Mode first.
    panel.setSize (500, 290); // 305 px right of the combo column: 95, 95, 95, 20 from the right
    EXPECT_EQ (componentOf (panel, "VPS_SIZE_").getWidth(), 97);
    EXPECT_EQ (componentOf (panel, "VPS_SPREAD_").getWidth(), 97);
    // The remaining 20 px column becomes 22 wide with 1 px added on each side, and so starts at
    // 184 instead of 185.
    EXPECT_EQ (componentOf (panel, "VPS_SUB_MODE_").getBounds(), juce::Rectangle<int> (184, 38, 22, 84));
}

TEST (VPSUI, SubModeTexts)
{
    // Fractions are cut, not rounded: 2.9 reads as mode 2. Values outside 0 to 8, and NaN, give
    // the text of mode 0.
    const struct { double value; const char* text; } cases[] {
        { 2.9, "{ -1 ; 0 }" }, { 0.0, "{ 0 ; 0 }" }, { 9.0, "{ 0 ; 0 }" }, { -1.0, "{ 0 ; 0 }" }, { 1.0, "{ 0 ; -1 }" },
        { 3.0, "{ -1 ; -1 }" }, { 4.0, "{ 0 ; -2 }" }, { 5.0, "{ -1 ; -2 }" }, { 6.0, "{ -2 ; 0 }" }, { 7.0, "{ -2 ; -1 }" },
        { 8.0, "{ -2 ; -2 }" }, { std::nan (""), "{ 0 ; 0 }" }
    };
    for (const auto& c : cases)
        EXPECT_EQ (VPSUI::subModeText (c.value), c.text) << c.value;

    PanelRig rig;
    VPSUI panel (rig.state(), rig.shared());
    auto& subMode = dynamic_cast<MyRotarySlider&> (*panel.findControl ("VPS_SUB_MODE_")).getSlider();
    // The slider is read right after set() with no pumping, so the change has to reach it within
    // the call.
    rig.set ("VPS_SUB_MODE_", 2.0f);
    EXPECT_EQ (subMode.getTextFromValue (subMode.getValue()), "{ -1 ; 0 }");
    rig.set ("VPS_SUB_MODE_", 8.0f);
    EXPECT_EQ (subMode.getTextFromValue (subMode.getValue()), "{ -2 ; -2 }");
    EXPECT_TRUE (dynamic_cast<MyRotarySlider&> (*panel.findControl ("VPS_FREQ")).getSlider().getTextFromValue (440.0).endsWith ("Hz"));
}

TEST (VPSUI, ControlOrderAndMenu)
{
    PanelRig rig;
    VPSUI panel (rig.state(), rig.shared());
    // The comparison covers the order as well as the members of the list.
    EXPECT_EQ (controlIds (panel), juce::StringArray ({ "VPS_RETRIG_MODE_", "VPS_FREQ", "VPS_SPREAD_", "VPS_MIX_", "VPS_SIZE_",
                                                        "VPS_SUB_MODE_", "VPS_AA_ENABLED_", "VPS_D_VALUE_", "VPS_V_VALUE_",
                                                        "VPS_MOD_D_", "VPS_MOD_V_" }));

    // rowTexts() flattens the submenu to "parent > child" and writes a separator as "-". On a
    // fresh panel Unlock Module is disabled.
    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize Module", true }, { "Lock Module", true }, { "Unlock Module", false }, { "-", true },
        { juce::String::fromUTF8 ("Osc Type > \xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"), true },
        { "Osc Type > VPS Oscillator", false }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    rig.set ("OSC_TYPE_", 1.0f);
    // Result 11 stands for type 1 and result 10 for type 0. Starting from 1, the first call must
    // change nothing and the second must switch.
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 1.0f);
    panel.handleMenuResult (10);
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 0.0f);

    // Randomising leaves locked controls alone.
    panel.findControl ("VPS_MIX_")->setLocked (true);
    const auto mix = rig.value ("VPS_MIX_");
    // Several rounds make it unlikely that a randomised value would match the old one by chance.
    for (int i = 0; i < 4; ++i)
        panel.randomizeModule();
    pumpMessages (20);
    EXPECT_EQ (rig.value ("VPS_MIX_"), mix);
}
