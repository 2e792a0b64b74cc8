/*
 * Checks the noise oscillator panel's layout, its menu and the reach of its randomise action. Menu
 * choices are made by passing result IDs to handleMenuResult, so no menu has to open, and their
 * effect is read back from the rig's parameters.
 */
#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "panels/NoiseOscUI.h"
#include "panels/PanelTestRig.h"

using namespace zyo;
using namespace zyo::test;

TEST (NoiseOscUI, TitleAndLevelKnobBounds)
{
    PanelRig rig;
    NoiseOscUI panel (rig.state(), rig.shared());
    auto& level = dynamic_cast<MyRotarySlider&> (*panel.findControl ("NOISE_LEVEL_"));

    // At 900 x 290 the title keeps 10 free on each side, 900 - 20 = 880. The knob's area keeps 15
    // and its bounds reach 6 beyond that, so x is 9 and the width 900 - 30 + 12 = 882. In the two
    // tiny panels the areas shrink to 0 and the knob keeps 0 + 12 = 12.
    const struct { int w, h; juce::Rectangle<int> title, knob; } cases[] {
        { 900, 290, { 10, 18, 880, 16 }, { 9, 33, 882, 248 } },
        { 20, 20, { 10, 10, 0, 0 }, { 9, 9, 12, 12 } },
        { 10, 5, { 10, 10, 0, 0 }, { 9, 9, 12, 12 } },
    };
    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getTitleLabel().getBounds(), c.title) << c.w;
        EXPECT_EQ (level.getBounds(), c.knob) << c.w;
    }

    EXPECT_EQ (level.getMaxDiameter(), 120.0f);
    EXPECT_EQ (level.getCaption().getText(), "Level");
    EXPECT_EQ (panel.getTitleLabel().getText(), "Noise Oscillator");
    EXPECT_EQ (controlIds (panel), juce::StringArray ("NOISE_LEVEL_"));
}

TEST (NoiseOscUI, MenuOffersBothOtherOscillatorsAndRandomisesOnlyTheLevel)
{
    PanelRig rig;
    NoiseOscUI panel (rig.state(), rig.shared());

    // Submenu rows appear as "parent > child". The separator counts as enabled here, unlike in the
    // MenuRow form.
    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize Module", true }, { "Lock Module", true }, { "Unlock Module", false }, { "-", true },
        { juce::String::fromUTF8 ("Osc Type > \xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93"), true },
        { "Osc Type > VPS Oscillator", true }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    // Starts from 1 so that the later step to 0 is a visible change.
    rig.set ("OSC_TYPE_", 1.0f);
    panel.handleMenuResult (12); // its own type: nothing
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 1.0f);
    panel.handleMenuResult (10);
    EXPECT_EQ (rig.value ("OSC_TYPE_"), 0.0f);

    // Randomising touches the level alone, and not while it is locked.
    auto& state = rig.state();
    // Taken after the type changes above, so that they do not count as effects of randomising.
    std::map<juce::String, float> before;
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            before[ranged->getParameterID()] = ranged->getValue();

    bool levelMoved = false;
    // A random draw may repeat the old value, so up to six are allowed.
    for (int i = 0; i < 6 && ! levelMoved; ++i)
    {
        panel.handleMenuResult (1);
        pumpMessages (10);
        levelMoved = state.getParameter ("NOISE_LEVEL_")->getValue() != before["NOISE_LEVEL_"];
    }
    EXPECT_TRUE (levelMoved);
    for (auto& [id, value] : before)
        if (id != "NOISE_LEVEL_")
        {
            EXPECT_EQ (state.getParameter (id)->getValue(), value) << id;
        }

    panel.handleMenuResult (2);
    const auto locked = state.getParameter ("NOISE_LEVEL_")->getValue();
    panel.handleMenuResult (1);
    pumpMessages (10);
    EXPECT_EQ (state.getParameter ("NOISE_LEVEL_")->getValue(), locked);
    EXPECT_EQ (rowTexts (panel.buildPopupMenu())[2], std::make_pair (juce::String ("Unlock Module"), true));
}
