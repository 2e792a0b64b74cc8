/*
 * Checks the ZYOGUI oscillator panel: its geometry at 1040 by 422, its controls and texts, its
 * oscillator type menu and its reaction to a new look and feel. Every case uses ZyoRig, which
 * turns OpenGL off in the shared configuration before the panel exists. The rig is declared ahead
 * of the panel, so it also outlives it and the panel never holds on to state that is already gone.
 * Non-ASCII texts are written as UTF-8 bytes and go through juce::String::fromUTF8, since the
 * plain const char* constructor expects ASCII.
 */
#include <gtest/gtest.h>

#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/PanelTestRig.h"
#include "panels/ZYOGUI.h"
#include "services/ZYOSingleton.h"
#include "themes/lookandfeel/LookAndFeels.h"
#include "visuals/ChaosGraph.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
struct ZyoRig : PanelRig
{
    // The flag lives in the singleton and not in the rig, so it has to be set before a panel that
    // might read it is constructed.
    ZyoRig() { ZYOSingleton::getInstance()->config.openGLEnabled = false; }
};
} // namespace

TEST (ZYOGUI, WorkedExampleAtTheEditorSize)
{
    ZyoRig rig;
    ZYOGUI panel (rig.state(), rig.shared());
    panel.setSize (1040, 422);

    EXPECT_EQ (panel.getTitleEditor().getBounds(), juce::Rectangle<int> (9, 9, 32, 404));
    // ASSERT stops the case here, because the next line dereferences the pointer.
    ASSERT_NE (panel.getChaosGraph(), nullptr);
    EXPECT_EQ (panel.getChaosGraph()->getBounds(), juce::Rectangle<int> (662, 45, 360, 360));

    // Boxes, then the knobs' rectangles grown by their 6 px margins, then the pads.
    const struct { const char* id; juce::Rectangle<int> bounds; } cases[] {
        { "ZYOSC_RETRIG_MODE_", { 60, 65, 175, 30 } }, { "ZYOSC_BUCKET", { 60, 141, 175, 30 } },
        { "ZYOSC_CLIP_", { 275, 62, 108, 97 } },       { "ZYOSC_FREQ", { 381, 38, 162, 145 } },
        { "ZYOSC_DOWNSAMPLE_", { 541, 19, 110, 92 } }, { "ZYOSC_BITDEPTH_", { 541, 109, 110, 93 } },
    };
    // ZYOSC_FREQ, for example, is laid out at (387, 44, 150, 133); 6 px on every side make it
    // (381, 38, 162, 145).
    for (const auto& c : cases)
        EXPECT_EQ (componentOf (panel, c.id).getBounds(), c.bounds) << c.id;

    // The pads share the 585 px from 60 to 645 with two gaps of 10. That leaves 565, which three
    // does not divide evenly, so the widths are 188, 188 and 189 and the odd pixel lands in the
    // last pad.
    const juce::Rectangle<int> pads[] { { 60, 211, 188, 201 }, { 258, 211, 188, 201 }, { 456, 211, 189, 201 } };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.getPad (i).getBounds(), pads[i]) << i;

    // The captions are attached above their boxes.
    EXPECT_EQ (panel.getRetriggerCaption().getBottom(), 65);
    // 141 is the top of the ZYOSC_BUCKET box, so the caption ends exactly where its box begins.
    EXPECT_EQ (panel.getBucketCaption().getBottom(), 141);
    EXPECT_EQ (panel.getBucketCaption().getX(), 60);
}

TEST (ZYOGUI, ControlsTextsAndItems)
{
    ZyoRig rig;
    ZYOGUI panel (rig.state(), rig.shared());

    // The comparison includes the order of the ids, so adding a control or moving one within the
    // sequence has to be reflected here.
    EXPECT_EQ (controlIds (panel), juce::StringArray ({ "ZYOSC_RETRIG_MODE_", "ZYOSC_BUCKET", "ZYOSC_CLIP_", "ZYOSC_BITDEPTH_",
                                                        "ZYOSC_DOWNSAMPLE_", "ZYOSC_FREQ", "ZYOSC_IM_", "ZYOSC_IP_", "ZYOSC_JM_",
                                                        "ZYOSC_JP_", "ZYOSC_KM_", "ZYOSC_KP_" }));

    auto& bitDepth = dynamic_cast<MyRotarySlider&> (*panel.findControl ("ZYOSC_BITDEPTH_"));
    EXPECT_EQ (bitDepth.getSlider().getTickMarks().getTicks().size(), 5u);
    EXPECT_EQ (bitDepth.getCaption().getFont().getHeight(), 10.0f);
    auto& frequency = dynamic_cast<MyRotarySlider&> (*panel.findControl ("ZYOSC_FREQ"));
    EXPECT_TRUE (frequency.getSlider().getTextFromValue (440.0).endsWith ("Hz"));
    EXPECT_EQ (frequency.getCaption().getText(), juce::String::fromUTF8 ("\xe5\x91\xa8\xe6\xb3\xa2\xe6\x95\xb0"));

    for (const auto* id : { "ZYOSC_RETRIG_MODE_", "ZYOSC_BUCKET" })
    {
        auto& box = dynamic_cast<MyComboBox&> (*panel.findControl (id));
        EXPECT_EQ (box.getNumItems(), 3) << id;
        // contains() looks through the whole item, so the character is refused at any position and
        // not just at the start.
        for (int i = 0; i < box.getNumItems(); ++i)
            EXPECT_FALSE (box.getItemText (i).contains (juce::String::fromUTF8 ("\xf0\x9f\x98\xba"))) << id;
    }
    // A line break follows each character, the last one included, which stacks the title
    // vertically in an editor only 32 px wide.
    EXPECT_EQ (panel.getTitleEditor().getText(), juce::String::fromUTF8 ("\xe7\x99\xba\n\xe6\x8c\xaf\n\xe5\x99\xa8\n\xe3\x81\x95\n\xe3\x82\x93\n"));
}

TEST (ZYOGUI, MenuAndOscillatorTypeChoice)
{
    ZyoRig rig;
    ZYOGUI panel (rig.state(), rig.shared());
    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize Module", true }, { "Lock Module", true }, { "Unlock Module", false }, { "-", true },
        { juce::String::fromUTF8 ("Osc Type > \xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"), false },
        { "Osc Type > VPS Oscillator", true }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    // 10 stands for the panel's own type, whose row is flagged false, and the parameter reads 0
    // afterwards. 11 comes second because its 1 can be told apart from that 0.
    panel.handleMenuResult (10);
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 0.0f);
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 1.0f);
}

TEST (ZYOGUI, ThemeChangeRecoloursTheTitle)
{
    ZyoRig rig;
    ZYOGUI panel (rig.state(), rig.shared());
    ZYOscLookAndFeel other;
    other.setColour (juce::TextEditor::textColourId, juce::Colours::red);

    panel.setLookAndFeel (&other);
    // findColour prefers a colour set on the editor itself over the one in its look and feel, so a
    // colour left from the earlier theme would show up here instead of red.
    EXPECT_EQ (panel.getTitleEditor().findColour (juce::TextEditor::textColourId), juce::Colours::red);
    // other is declared after the panel and so destroyed before it. Detaching it first keeps the
    // panel from referring to a look and feel that no longer exists.
    panel.setLookAndFeel (nullptr);
}
