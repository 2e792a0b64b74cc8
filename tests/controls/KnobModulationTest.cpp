/*
 * Checks how a knob shows and edits modulation amounts by sending hand-made mouse events and menu
 * ids straight to its slider, without putting it in a window. Each test builds its own processor
 * and knob, so selection, connections and undo history start fresh. Amounts are set and read back
 * through the rig, which makes the stored connection the thing under test rather than what the
 * knob displays. Tests of the band and the colour call updateModulationDisplay after changing an
 * amount or the selection, while menus, source lists and value text are worked out from the
 * current amounts when asked for.
 */
#include <gtest/gtest.h>

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "controls/MyRotarySlider.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "controls/ProcessorRig.h"

using namespace zyo;
using namespace zyo::test;
using zyo::MyRotarySlider;

namespace
{
// A knob on LADDER_RES (0..1) of a real processor, laid out 100 x 120.
struct ModulatedKnob
{
    explicit ModulatedKnob (const juce::String& id = "LADDER_RES")
    {
        knob.attachToParameter (attachment, id, rig.state(), &rig.undo());
        knob.setSharedData (rig.shared());
        // body() and ring() are computed from the laid-out knob square, so the size has to be set
        // before either is used.
        knob.setSize (100, 120);
    }

    // The attachment goes first, while the knob and the processor state it was made with still
    // exist. The member order below gives the same sequence: rig is declared first and so is
    // destroyed last.
    ~ModulatedKnob() { attachment.reset(); }

    MyRotarySlider::CustomGlowSlider& slider() { return knob.getSlider(); }
    juce::Point<float> body() { return slider().getKnobSquare().getCentre(); }
    // On the ring: right of the body, inside the knob square.
    juce::Point<float> ring() { return body().translated (0.45f * slider().getKnobDiameter(), 0.0f); }

    // Positive dy drags upwards: screen y grows downwards, hence the minus sign. The whole
    // distance arrives in one drag event, and the modifiers are held from press to release.
    void ringDrag (float dy, juce::ModifierKeys mods = leftButton())
    {
        const auto start = ring();
        slider().mouseDown (mouseAt (slider(), start, mods));
        slider().mouseDrag (mouseAt (slider(), start.translated (0.0f, -dy), mods));
        slider().mouseUp (mouseAt (slider(), start.translated (0.0f, -dy), mods));
    }

    ProcessorRig rig;
    MyRotarySlider knob;
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
};

// One drag on a knob with no connection yet, so the expected figure is both the change and the
// final amount. The modifiers are added to the left button, and positive pixels mean up.
struct AmountCase
{
    int modifiers;
    float pixels;
    float expected;
};
} // namespace

class RingDragAmounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P (RingDragAmounts, TwoHundredFiftyPixelsSweepTheWholeAmountRange)
{
    ModulatedKnob k;
    k.rig.select (lfo1);
    // Kept to prove that a drag on the ring leaves the knob's own value exactly as it was.
    const auto value = k.slider().getValue();
    k.ringDrag (GetParam().pixels, leftButton (GetParam().modifiers));
    EXPECT_NEAR (k.rig.amount ("LADDER_RES", lfo1), GetParam().expected, 1e-5f);
    EXPECT_EQ (k.slider().getValue(), value);
}

// Amounts run from -1 to 1, so 250 pixels for a span of 2 gives 0.008 per pixel: 25 pixels make
// 0.2. Shift divides that by 100 and ctrl by 10. 500 pixels would make 4.0, which is clipped to
// 1.0, and likewise at the negative end.
INSTANTIATE_TEST_SUITE_P (Amounts, RingDragAmounts,
                          ::testing::Values (AmountCase { 0, 25.0f, 0.2f }, AmountCase { 0, -25.0f, -0.2f },
                                             AmountCase { juce::ModifierKeys::shiftModifier, 25.0f, 0.002f },
                                             AmountCase { juce::ModifierKeys::ctrlModifier, 25.0f, 0.02f },
                                             AmountCase { 0, 500.0f, 1.0f }, AmountCase { 0, -500.0f, -1.0f }),
                          [] (const ::testing::TestParamInfo<AmountCase>& param)
                          { return "Case" + std::to_string (param.index); });

TEST (KnobModulation, RingPressWithoutSelectedSourceChangesNothing)
{
    ModulatedKnob k;
    const auto before = k.slider().getValue();
    // 40 pixels would be an amount of 0.32 if a source were selected. The drag must not fall back
    // to editing the value either, and it must leave no empty undo step.
    k.ringDrag (40.0f);
    EXPECT_EQ (k.slider().getValue(), before);
    EXPECT_TRUE (k.knob.getModulatingSources().isEmpty());
    EXPECT_FALSE (k.rig.undo().canUndo());
}

TEST (KnobModulation, AmountDragIsOneNamedUndoStep)
{
    ModulatedKnob k;
    k.rig.select (lfo1);
    // Setting the amount directly records no undo step, so the drag below is the only thing there
    // is to undo.
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.3f);

    // 6.25 pixels at 0.008 each add 0.05 to the existing 0.3: a drag starts from the current
    // amount, not from zero.
    k.ringDrag (6.25f);   // +0.05
    EXPECT_NEAR (k.rig.amount ("LADDER_RES", lfo1), 0.35f, 1e-5f);
    EXPECT_EQ (k.rig.undo().getUndoDescription(), "Modulation: LADDER_RES");

    k.rig.undo().undo();
    // Undo returns to the amount held at the press, not to an unconnected state.
    EXPECT_NEAR (k.rig.amount ("LADDER_RES", lfo1), 0.3f, 1e-6f);
}

TEST (KnobModulation, TinyAmountChangeRecordsNothing)
{
    ModulatedKnob k;
    k.rig.select (lfo1);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.3f);

    // The amount does move in principle, but by too little to be worth a step, so a click with a
    // slight tremor does not fill the undo history.
    k.ringDrag (0.00625f);   // +0.00005
    EXPECT_FALSE (k.rig.undo().canUndo());
}

TEST (KnobModulation, DoubleClickOnTheRingClearsEveryConnectionAsOneStep)
{
    ModulatedKnob k;
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.4f);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo2, -0.3f);

    // The click count of 2 is passed in the event and the handler is called directly, so no single
    // press comes before it to start a drag.
    k.slider().mouseDoubleClick (mouseAt (k.slider(), k.ring(), leftButton(), 2));
    EXPECT_EQ (k.rig.amount ("LADDER_RES", lfo1), 0.0f);
    EXPECT_EQ (k.rig.amount ("LADDER_RES", lfo2), 0.0f);
    EXPECT_EQ (k.rig.undo().getUndoDescription(), "Clear All Modulation: LADDER_RES");

    // A single undo has to bring back both connections, each with its own sign.
    k.rig.undo().undo();
    EXPECT_FLOAT_EQ (k.rig.amount ("LADDER_RES", lfo1), 0.4f);
    EXPECT_FLOAT_EQ (k.rig.amount ("LADDER_RES", lfo2), -0.3f);
}

TEST (KnobModulation, ModulatingSourcesUseAStrictThreshold)
{
    ModulatedKnob k;
    // An amount of exactly 0.0001 does not count as modulating, while -0.0002 does, because the
    // size is compared without its sign.
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.0001f);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo2, -0.0002f);
    EXPECT_EQ (k.knob.getModulatingSources(), juce::StringArray { lfo2 });
    EXPECT_TRUE (k.knob.hasActiveModulation());
}

TEST (KnobModulation, BandSpansTheAmountOnEachSideOfTheValue)
{
    ModulatedKnob k;
    k.knob.setValue (0.5, juce::sendNotificationSync);
    k.rig.select (lfo1);

    // An amount this small gives no band: both ends collapse onto the value.
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.00005f);
    k.slider().updateModulationDisplay();
    EXPECT_EQ (k.slider().getShownModulationRange(), std::make_pair (0.5f, 0.5f));

    // The band reaches the same distance both ways whatever the sign: 0.5 - 0.25 = 0.25 and 0.5 +
    // 0.25 = 0.75.
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, -0.25f);
    k.slider().updateModulationDisplay();
    EXPECT_NEAR (k.slider().getShownModulationRange().first, 0.25f, 1e-6f);
    EXPECT_NEAR (k.slider().getShownModulationRange().second, 0.75f, 1e-6f);
    EXPECT_TRUE (k.slider().getTrackPainter().showBand);

    // The band follows the value and is clipped at the ends.
    k.knob.setValue (0.1, juce::sendNotificationSync);
    // 0.1 - 0.25 would be -0.15 and is clipped to 0, while the upper end is 0.1 + 0.25 = 0.35. No
    // display update is called here: setting the value must move the band by itself.
    EXPECT_NEAR (k.slider().getTrackPainter().bandStartValue, 0.0f, 1e-6f);
    EXPECT_NEAR (k.slider().getTrackPainter().bandEndValue, 0.35f, 1e-6f);
}

TEST (KnobModulation, SourceColourFollowsTheSelection)
{
    ModulatedKnob k;
    // Before any source has been selected the colour is fully transparent white.
    EXPECT_EQ (k.knob.getModulationColour(), juce::Colour (0x00ffffff));

    k.rig.select (lfo2);
    k.slider().updateModulationDisplay();
    EXPECT_EQ (k.knob.getModulationColour(), k.rig.system().registry.at (lfo2).colour);
    EXPECT_TRUE (k.slider().isShowingModulationRing());

    // Deselected: no band, the colour stays.
    k.rig.select ({});
    k.slider().updateModulationDisplay();
    EXPECT_FALSE (k.slider().isShowingModulationRing());
    EXPECT_FALSE (k.slider().getTrackPainter().showBand);
    EXPECT_EQ (k.knob.getModulationColour(), k.rig.system().registry.at (lfo2).colour);

    // An id that the registry does not hold gets an opaque grey instead of failing the lookup.
    k.rig.select ("NOT_A_SOURCE@0#0");
    k.slider().updateModulationDisplay();
    EXPECT_EQ (k.knob.getModulationColour(), juce::Colour (0xff808080));
}

TEST (KnobModulation, NonModulatableKnobNeverShowsABand)
{
    ModulatedKnob k;
    // The property is read from the inner slider, not from the knob around it, and it wins even
    // with a connected source selected.
    k.slider().getProperties().set ("isNonModulatable", true);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    k.rig.select (lfo1);
    k.slider().updateModulationDisplay();
    EXPECT_FALSE (k.slider().isShowingModulationRing());
    EXPECT_FALSE (k.slider().getTrackPainter().showBand);
}

TEST (KnobModulation, MenuWithOneConnectedSelectedSource)
{
    ModulatedKnob k;
    k.rig.select (lfo1);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.25f);
    const auto name = zyo::getSourceDisplayName (&k.rig.system(), lfo1);

    const auto menu = k.slider().buildPopupMenu();
    std::vector<int> ids;
    // Separators are written as -1, so one comparison checks both the rows and their grouping.
    for (const auto& item : menu.getItems())
        ids.push_back (item.kind == zyo::ControlMenu::Item::Kind::separator ? -1 : item.id);
    // 99 is the disabled heading, 10 clears the selected source's connection, 3 clears them all, 1
    // is the randomise row and 2 the lock.
    EXPECT_EQ (ids, (std::vector<int> { 99, -1, 10, -1, 3, -1, 1, 2 }));

    EXPECT_EQ (menu.findItem (99)->text, "Selected: " + name + " (+0.250)");
    EXPECT_FALSE (menu.findItem (99)->enabled);
    EXPECT_EQ (menu.findItem (10)->text, "Clear This Connection");
    EXPECT_TRUE (menu.findItem (10)->enabled);
    EXPECT_EQ (menu.findItem (3)->text, "Clear All Modulations (1)");
    // With a single connected source there is no per-source submenu.
    EXPECT_EQ (menu.findSubMenu ("Clear Modulation From..."), nullptr);
    EXPECT_TRUE (menu.findItem (1)->enabled);
    EXPECT_FALSE (menu.findItem (2)->ticked);
}

TEST (KnobModulation, MenuWithThreeSourcesListsEachInASubmenu)
{
    ModulatedKnob k;
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo2, -0.25f);
    k.rig.system().setConnectionAmount ("LADDER_RES", dualSlope, 0.125f);

    // No selection: the general rows first.
    const auto menu = k.slider().buildPopupMenu();
    // Without a selection the heading 99 and row 10 are left out, so the menu starts at 1.
    EXPECT_EQ (menu.getItems().front().id, 1);
    EXPECT_EQ (menu.findItem (3)->text, "Clear All Modulations (3)");

    const auto* sub = menu.findSubMenu ("Clear Modulation From...");
    ASSERT_NE (sub, nullptr);
    ASSERT_EQ (sub->children.size(), 3u);

    // Registry order: DSLOPE1, MLFO1, MLFO2.
    auto& system = k.rig.system();
    // Submenu ids are 100 plus the position in the list, which is how 101 below comes to mean the
    // second child, lfo1.
    EXPECT_EQ (sub->children[0].id, 100);
    EXPECT_EQ (sub->children[0].text, zyo::getSourceDisplayName (&system, dualSlope) + " (+0.125)");
    EXPECT_EQ (sub->children[1].text, zyo::getSourceDisplayName (&system, lfo1) + " (+0.500)");
    EXPECT_EQ (sub->children[2].id, 102);
    EXPECT_EQ (sub->children[2].text, zyo::getSourceDisplayName (&system, lfo2) + " (-0.250)");

    // Choosing the second clears that source alone, undoably under the source's name.
    k.slider().handleMenuResult (101);
    EXPECT_EQ (k.rig.amount ("LADDER_RES", lfo1), 0.0f);
    EXPECT_FLOAT_EQ (k.rig.amount ("LADDER_RES", lfo2), -0.25f);
    EXPECT_EQ (k.rig.undo().getUndoDescription(), "Clear Modulation: " + lfo1);
    EXPECT_FALSE (k.slider().isMenuOpen());
}

TEST (KnobModulation, MenuWithAnUnconnectedSelectedSource)
{
    ModulatedKnob k;
    k.rig.select (lfo2);
    const auto menu = k.slider().buildPopupMenu();
    EXPECT_EQ (menu.findItem (99)->text,
               "Selected: " + zyo::getSourceDisplayName (&k.rig.system(), lfo2) + " (not connected)");
    EXPECT_EQ (menu.findItem (10)->text, "No Connection From This Source");
    EXPECT_FALSE (menu.findItem (10)->enabled);
    // The clear-all row is missing, not disabled, when nothing is connected.
    EXPECT_EQ (menu.findItem (3), nullptr);
}

TEST (KnobModulation, LockedParameterDisablesRandomiseAndLockUnlocks)
{
    ModulatedKnob k;
    k.knob.setLocked (true);
    auto menu = k.slider().buildPopupMenu();
    EXPECT_FALSE (menu.findItem (1)->enabled);
    EXPECT_TRUE (menu.findItem (2)->ticked);

    // Row 2 toggles the lock, so choosing it on a locked knob unlocks it. The icon has to follow
    // the knob's state.
    k.slider().handleMenuResult (2);
    EXPECT_FALSE (k.knob.isLocked());
    EXPECT_FALSE (k.slider().getLockIcon().isLocked());
}

TEST (KnobModulation, ClearThisConnectionFromTheMenu)
{
    ModulatedKnob k;
    k.rig.select (lfo1);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.25f);
    k.slider().buildPopupMenu();
    k.slider().handleMenuResult (10);
    EXPECT_EQ (k.rig.amount ("LADDER_RES", lfo1), 0.0f);
    EXPECT_EQ (k.rig.undo().getUndoDescription(), "Clear Modulation: " + lfo1);
    k.rig.undo().undo();
    EXPECT_FLOAT_EQ (k.rig.amount ("LADDER_RES", lfo1), 0.25f);
}

TEST (KnobModulation, BubbleShowsTheAmountOverTheRingAndTheValueOverTheBody)
{
    ModulatedKnob k;
    k.knob.setValue (0.5, juce::sendNotificationSync);
    k.rig.select (lfo1);
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.25f);
    k.slider().updateModulationDisplay();
    const auto name = zyo::getSourceDisplayName (&k.rig.system(), lfo1);

    // A move with no button held is what tells the slider whether the pointer is over the ring or
    // the body, and that decides which text it gives.
    k.slider().mouseMove (mouseAt (k.slider(), k.ring(), {}));
    EXPECT_EQ (k.slider().getTextFromValue (0.0), name + " Mod: +0.250");

    k.slider().mouseMove (mouseAt (k.slider(), k.body(), {}));
    // The 0.0 passed in does not show up: the text reports the knob's current value, 0.5.
    EXPECT_EQ (k.slider().getTextFromValue (0.0), "0.500 (1 mod)");

    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.0f);
    k.slider().mouseMove (mouseAt (k.slider(), k.ring(), {}));
    // Zero is printed without a plus sign, and the text stays in its amount form even though the
    // connection is gone.
    EXPECT_EQ (k.slider().getTextFromValue (0.0), name + " Mod: 0.000");
}

TEST (KnobModulation, ValueTextCountsTheModulations)
{
    ModulatedKnob k;
    k.knob.setValue (0.5, juce::sendNotificationSync);
    k.slider().setTextValueSuffix ("x");
    k.rig.system().setConnectionAmount ("LADDER_RES", lfo1, 0.5f);
    // The suffix is set off by a space and comes before the count, which turns plural from two
    // upwards.
    EXPECT_EQ (k.slider().getTextFromValue (0.0), "0.500 x (1 mod)");

    k.rig.system().setConnectionAmount ("LADDER_RES", lfo2, 0.5f);
    k.rig.system().setConnectionAmount ("LADDER_RES", dualSlope, 0.5f);
    EXPECT_EQ (k.slider().getTextFromValue (0.0), "0.500 x (3 mods)");
}
