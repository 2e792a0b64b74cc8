/*
 * Checks what individual panels show and how they react to menu results: the Polyvoks filter, the
 * inputs panel and the amplifier. Each test builds a fresh PanelRig first and then one panel on
 * its state and shared data, so the panel is destroyed before the rig it refers to. The panels
 * never go on a desktop window here; menu results are passed straight to handleMenuResult, and the
 * outcome is read back from the parameters or from the child controls.
 */
#include <gtest/gtest.h>

#include "panels/PanelEntries.h"

using namespace zyo;
using namespace zyo::test;

TEST (PanelBindings, polyvoksFilterTypeSubmenuSwitchesInOneGesture)
{
    PanelRig rig;
    PolyvoksFilterGUI panel (rig.state(), rig.shared());
    panel.handleMenuResult (2);  // locked controls leave the type items enabled

    const auto menu = panel.buildPopupMenu();
    const auto* types = menu.findSubMenu ("Filter Type");
    ASSERT_NE (types, nullptr);
    EXPECT_EQ (rowsOf (types->children),
               (std::vector<MenuRow> { { 10, "Ladder", true }, { 11, "Xpander", true }, { 12, "West Coast", true } }));

    // Counts gesture starts and ends separately, so an unbalanced or doubled gesture shows up even
    // when the final value is right.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } gestures;
    parameterOf (rig, "FILTER_TYPE").addListener (&gestures);

    // The id is 10 plus the type index, so 11 has to store index 1.
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // None of these ids has a row in the submenu: 13 would be index 3, 14 lies above it and 9 lies
    // below the first id. The value and the gesture count must both stay as 11 left them.
    for (int ignored : { 13, 14, 9 })
        panel.handleMenuResult (ignored);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    // The counter is a local declared after the rig, so it dies first and must be unregistered
    // while the parameter still exists.
    parameterOf (rig, "FILTER_TYPE").removeListener (&gestures);
}

TEST (PanelBindings, polyvoksModeSelectorShowsTwoModesWithoutArrowOrCaption)
{
    PanelRig rig;
    PolyvoksFilterGUI panel (rig.state(), rig.shared());
    auto& box = panel.getModeSelector();

    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "LP");
    EXPECT_EQ (box.getItemText (1), "BP");
    EXPECT_EQ (box.getWidth(), 130);  // before any layout
    EXPECT_EQ (box.getHeight(), 25);
    EXPECT_TRUE ((bool) box.getProperties()["HIDE_ARROW"]);
    // Looks at direct children only, and passes too when the panel has no label at all.
    for (auto* child : panel.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_NE (label->getText(), "Mode");
        }

    EXPECT_EQ (panel.getCutoffKnob().getMaxDiameter(), 95.0f);
    EXPECT_EQ (panel.getCutoffKnob().getCaption().getFont().getHeight(), 16.0f);
    EXPECT_TRUE (panel.getCutoffKnob().getSlider().getTextFromValue (0.0).endsWith (" Hz"));
    EXPECT_EQ (panel.getKeyTrackKnob().getSlider().getTickMarks().getTicks().size(), 2u);
    EXPECT_FLOAT_EQ (panel.getKeyTrackKnob().getSlider().getTickMarks().getMainTickProportion(), 0.0f);
}

TEST (PanelBindings, inputsPanelUnitsVoiceStealingAndOctaveArc)
{
    PanelRig rig;
    MPEInputGUI panel (rig.state(), rig.shared());

    for (int knob = 0; knob < 7; ++knob)
        EXPECT_TRUE (panel.getKnob (knob).getSlider().getTextFromValue (0.0).endsWith (" s")) << knob;
    EXPECT_FALSE (panel.getKnob (7).getSlider().getTextFromValue (0.0).endsWith (" s"));
    EXPECT_EQ (panel.getKnob (7).getCaption().getText(), "Octave");

    auto& box = panel.getVoiceStealingBox();
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    EXPECT_EQ (items, (juce::StringArray { "Oldest", "Lowest", "Highest", "Oldest Not High/Low", "None" }));
    EXPECT_EQ (panel.getVoiceStealingCaption().getFont().getHeight(), 12.0f);

    // The octave arc starts mid-travel, and the knob's travel has no detent there.
    auto& octave = panel.getKnob (7).getSlider();
    EXPECT_FLOAT_EQ (octave.getTickMarks().getMainTickProportion(), 0.5f);
    // Both points fit an even travel from -2 to 2: (1 + 2) / 4 = 0.75, and -2 sits at the very
    // start.
    EXPECT_NEAR (octave.valueToProportionOfLength (1.0), 0.75, 1.0e-9);
    EXPECT_NEAR (octave.valueToProportionOfLength (-2.0), 0.0, 1.0e-9);
}

TEST (PanelBindings, amplifierHasNoHoldControl)
{
    PanelRig rig;
    VCAGUI panel (rig.state(), rig.shared());

    // findControl gives null for an ID that no control in the panel's list carries.
    EXPECT_EQ (panel.findControl ("ADSR_HOLD"), nullptr);
    EXPECT_EQ (panel.getTitleLabel().getText(), "Envelope");

    for (int knob = 0; knob < VCAGUI::kNumKnobs; ++knob)
        EXPECT_EQ (panel.getKnob (knob).getMaxDiameter(), 65.0f);
    for (int knob : { 2, 3 })
        EXPECT_FLOAT_EQ (panel.getKnob (knob).getSlider().getTickMarks().getMainTickProportion(), 0.5f);
}
