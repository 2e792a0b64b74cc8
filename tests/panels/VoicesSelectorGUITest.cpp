/*
 * Checks the voices column: its layout, the clicks that switch voices and shuffle, the button
 * colours and the poll interval. Two sources meet in a button's colour: the voice's enabled
 * parameter and the voiceActive flag in the shared data, which the panel picks up by polling.
 * Clicks and the timer need the message loop, so those checks pump messages first, while a direct
 * call to pollVoiceActivity() takes effect at once.
 */
#include <gtest/gtest.h>

#include "panels/PanelTestRig.h"
#include "panels/VoicesSelectorGUI.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeIds.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
juce::Rectangle<int> visibleBounds (MyToggleButton& button)
{
    // The component is larger than its visible shape by the extension on each side, which is taken
    // off here.
    return button.getBounds().reduced (button.extensionX, button.extensionY);
}
} // namespace

TEST (VoicesSelectorGUI, ColumnLayoutAtTheEditorSize)
{
    PanelRig rig;
    VoicesSelectorGUI panel (rig.state(), rig.shared());
    panel.setSize (40, 422);

    // Rows are 26 px high with 10 px between them: voice 5 spans 200 to 226 and voice 6 starts at
    // 236.
    for (int k = 0; k < VoicesSelectorGUI::kNumVoices; ++k)
        EXPECT_EQ (visibleBounds (panel.getVoiceButton (k)), juce::Rectangle<int> (0, 20 + 36 * k, 40, 26)) << k;
    // Shuffle ends at 318 + 66 = 384, where the title starts; the title ends at 402 and leaves 20
    // px below, as much as above the first voice.
    EXPECT_EQ (visibleBounds (panel.getShuffleButton()), juce::Rectangle<int> (0, 318, 40, 66));
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 384, 40, 18));
    EXPECT_EQ (panel.getTitleLabel().getText(), "Voices");
    EXPECT_EQ (panel.getVoiceButton (5).getShapeButton().getName(), "VoiceButton_5");
    EXPECT_EQ (panel.getVoiceButton (0).getCaptionMode(), 0);

    panel.setSize (40, 10); // nothing left: no sizes below zero
    for (int k = 0; k < VoicesSelectorGUI::kNumVoices; ++k)
        EXPECT_GE (panel.getVoiceButton (k).getHeight(), 0);
    EXPECT_EQ (panel.getTitleLabel().getHeight(), 0);
}

TEST (VoicesSelectorGUI, ClickingAVoiceButtonSwitchesItsVoice)
{
    PanelRig rig;
    VoicesSelectorGUI panel (rig.state(), rig.shared());

    for (const int voice : { 0, 6 })
    {
        const auto id = "VOICES_ENABLED_NUM_" + juce::String (voice);
        const auto before = rig.value (id);
        // triggerClick() is asynchronous, so the parameter changes only once messages are pumped.
        // The second click must bring back the starting value, whichever that was.
        panel.getVoiceButton (voice).getShapeButton().triggerClick();
        pumpMessages (20);
        EXPECT_EQ (rig.value (id), 1.0f - before) << voice;
        panel.getVoiceButton (voice).getShapeButton().triggerClick();
        pumpMessages (20);
        EXPECT_EQ (rig.value (id), before) << voice;
    }

    const auto shuffle = rig.value ("VOICES_SHUFFLE");
    panel.getShuffleButton().getShapeButton().triggerClick();
    pumpMessages (20);
    EXPECT_EQ (rig.value ("VOICES_SHUFFLE"), 1.0f - shuffle);
}

TEST (VoicesSelectorGUI, ButtonsLightUpWhileTheirVoiceSounds)
{
    PanelRig rig;
    auto* shared = rig.shared();
    // Starts with no voice sounding, whatever the flags held before.
    for (auto& flag : shared->voiceActive)
        flag = false;
    rig.set ("VOICES_ENABLED_NUM_2", 1.0f);
    rig.set ("VOICES_ENABLED_NUM_3", 0.0f);

    VoicesSelectorGUI panel (rig.state(), shared);
    auto& laf = panel.getLookAndFeel();
    const auto track = laf.findColour (juce::Slider::trackColourId);
    const auto quiet = laf.findColour (ThemeColourIds::negativeSliderFillerTrackId);
    const auto off = quiet.darker (0.7f);
    // If the theme gave both states one colour, the checks below could not tell a sounding voice
    // from a quiet one.
    ASSERT_NE (track, quiet);

    // Asks the button for its fill colour, so nothing has to be painted.
    auto fill = [&panel] (int voice) { return panel.getVoiceButton (voice).getShapeButton().coloursFor (false, false).first; };
    EXPECT_EQ (fill (2), quiet);
    EXPECT_EQ (fill (3), off);

    shared->voiceActive[2] = true;
    shared->voiceActive[3] = true;
    // Polling by hand makes the result independent of the timer.
    panel.pollVoiceActivity();
    EXPECT_EQ (fill (2), track);
    EXPECT_EQ (fill (3), off); // a switched-off voice keeps the off colour

    shared->voiceActive[2] = false;
    panel.pollVoiceActivity();
    EXPECT_EQ (fill (2), quiet);

    // The timer does the same on its own.
    shared->voiceActive[2] = true;
    // Three intervals and 20 ms more give the timer time to fire even when it runs late.
    pumpMessages (panel.getPollInterval() * 3 + 20);
    EXPECT_EQ (fill (2), track);
}

TEST (VoicesSelectorGUI, PollFollowsTheRefreshRateSetting)
{
    PanelRig rig;
    auto& config = ZYOSingleton::getInstance()->config;
    // The intervals agree with 1000 / rate in whole milliseconds: 1000 / 240 = 4.17 becomes 4.
    const struct { int rate, interval; } cases[] { { 240, 4 }, { 5, 200 }, { 20, 50 } };
    for (const auto& c : cases)
    {
        // The rate is set before the panel is built, and each case builds a new panel to pick it
        // up.
        config.chaosGraphRefreshRate = c.rate;
        VoicesSelectorGUI panel (rig.state(), rig.shared());
        EXPECT_EQ (panel.getPollInterval(), c.interval) << c.rate;
    }
}
