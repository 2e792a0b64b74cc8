/*
 * Checks the settings panel in three respects: what it shows when built from the settings record,
 * how it lays itself out, and what saving or cancelling does to the record, the file on disk and
 * the current theme. A test usually fills the record through the rig, then builds the panel,
 * because the panel takes its first values from the record at construction. It then drives the
 * panel's combo boxes directly and compares the record, the file read back and the status text.
 * The theme manager is shared by the whole process, so the test that changes it puts it back. The
 * last test leaves the panel out and checks how an unusable screen scale is handled.
 */
#include <gtest/gtest.h>

#include "editor/EditorTestRig.h"
#include "services/ConfigFile.h"
#include "support/TextFit.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
using Bounds = juce::Rectangle<int>;

// Declare the rig before the panel in a test: locals are destroyed in reverse order, and the panel
// writes to the rig's record when it saves.
struct SettingsRig : EditorRig
{
    // A panel built from the record as it is now, sized like the editor and shown.
    std::unique_ptr<SettingsMenu> make()
    {
        auto panel = std::make_unique<SettingsMenu> (config());
        // The layout test relies on this size: 1670 is its B, and 537 less the 40 pixel header
        // gives the viewport height of 497.
        panel->setBounds (0, 0, 1670, 537);
        pumpMessages (30);   // the construction's asynchronous selections
        return panel;
    }
    // Parses the file anew on each call, so it shows what was really written and not what the
    // record holds in memory. Takes the entry's "value" attribute, or its trimmed text if it has
    // none. An unreadable file and an absent key both give an empty string.
    juce::String readBack (const juce::String& key)
    {
        auto xml = juce::parseXML (config().getConfigFilePath());
        auto* entry = xml != nullptr ? xml->getChildByName (key) : nullptr;
        return entry != nullptr ? entry->getStringAttribute ("value", entry->getAllSubText().trim()) : juce::String();
    }
};

// The texts in list order, so an index into the result counts from 0, while the panel's item ids
// start at 1.
juce::StringArray itemTexts (juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}
} // namespace

TEST (SettingsMenu, SixGroupsWithTheirControlsAndFirstValues)
{
    SettingsRig rig;
    auto& config = rig.config();
    // Quality, oversampling and slide mode are stored from 0 and shown under the id one higher,
    // since a ComboBox uses id 0 for "nothing selected": quality 2 is id 3, oversampling 3 is id
    // 4, slide mode 0 is id 1. The sample rate and bend ranges are stored as real values and
    // looked up instead.
    config.chaosGraphPresetQuality = 2;
    config.generalOversamplingFactor = 3;
    config.modulationSampleRate = 1024;
    config.classicMidiPitchBendRange = 2;
    config.mpePitchBendRange = 48;
    config.slideMode = 0;
    // A name outside ASCII, to show that it reaches the text field unchanged. It needs fromUTF8,
    // as a juce::String built from a plain char pointer expects ASCII.
    config.username = juce::String::fromUTF8 ("\xe3\x83\x9f\xe3\x82\xaf");
    auto panel = rig.make();

    std::vector<juce::String> titles;
    for (auto* group : { panel->qualityGroup.get(), panel->manualGroup.get(), panel->performanceGroup.get(),
                         panel->userGroup.get(), panel->appearanceGroup.get(), panel->midiGroup.get() })
        titles.push_back (group->getText());
    EXPECT_EQ (titles, (std::vector<juce::String> { "UI Quality Settings", "Manual Quality Settings", "Performance",
                                                    "User Settings", "Appearance", "MIDI Settings" }));

    const auto pm = juce::String::fromUTF8 ("\xc2\xb1");
    EXPECT_EQ (itemTexts (*panel->classicBendCombo),
               juce::StringArray (pm + "1 semitone", pm + "2 semitones (Default)", pm + "7 semitones",
                                  pm + "12 semitones (1 octave)", pm + "24 semitones (2 octaves)"));
    EXPECT_EQ (itemTexts (*panel->qualityCombo)[5], "Manual");
    EXPECT_EQ (itemTexts (*panel->oversamplingCombo)[4], "16x Oversampling");
    EXPECT_EQ (panel->sparksToggle->getTooltip(), "Enable/disable visual effects for better performance");

    EXPECT_EQ (panel->qualityCombo->getSelectedId(), 3);
    EXPECT_EQ (panel->oversamplingCombo->getSelectedId(), 4);
    EXPECT_EQ (panel->modulationRateCombo->getSelectedId(), 3);
    EXPECT_EQ (panel->classicBendCombo->getSelectedId(), 2);
    EXPECT_EQ (panel->mpeBendCombo->getSelectedId(), 3);
    EXPECT_EQ (panel->slideModeCombo->getSelectedId(), 1);
    EXPECT_EQ (panel->usernameEditor->getText(), juce::String::fromUTF8 ("\xe3\x83\x9f\xe3\x82\xaf"));
    EXPECT_EQ (panel->themeCombo->getText(), ThemeManager::getInstance().currentTheme.name);
    // isVisible() reads the component's own flag and ignores its parents, so these checks mean
    // something although the panel itself is still hidden.
    EXPECT_FALSE (panel->manualGroup->isVisible());
    EXPECT_FALSE (panel->slideNoteLabel->isVisible());
    EXPECT_FALSE (panel->godModeToggle->isVisible());
    EXPECT_FALSE (panel->isVisible());   // built hidden
}

// A stored value that is not in a list selects the next higher item, and one above the last
// selects the last. Scale 1.1 gives id 4, which saves as 1.25, although 1.0 is closer; a classic
// range of 13 gives id 5, 24 semitones, and so does 48.
TEST (SettingsMenu, ThresholdsChooseTheNearestItem)
{
    SettingsRig rig;
    auto& config = rig.config();
    // The four stored values come first, then the ids expected for them in the same order.
    struct Case { float scale; int rate, classic, mpe, scaleId, rateId, classicId, mpeId; };
    for (auto c : { Case { 0.3f, 100, 0, 12, 1, 1, 1, 1 }, Case { 0.6f, 300, 5, 20, 2, 2, 3, 2 },
                    Case { 1.0f, 512, 12, 36, 3, 2, 4, 3 }, Case { 1.1f, 2000, 48, 96, 4, 4, 5, 3 },
                    Case { 2.0f, 4096, 13, 24, 5, 4, 5, 2 } })
    {
        config.screenScale = c.scale;
        config.modulationSampleRate = c.rate;
        config.classicMidiPitchBendRange = c.classic;
        config.mpePitchBendRange = c.mpe;
        auto panel = rig.make();
        EXPECT_EQ (panel->scaleCombo->getSelectedId(), c.scaleId) << c.scale;
        EXPECT_EQ (panel->modulationRateCombo->getSelectedId(), c.rateId) << c.rate;
        EXPECT_EQ (panel->classicBendCombo->getSelectedId(), c.classicId) << c.classic;
        EXPECT_EQ (panel->mpeBendCombo->getSelectedId(), c.mpeId) << c.mpe;
    }
}

TEST (SettingsMenu, ManualQualityAndSlideNoteMoveTheGroups)
{
    SettingsRig rig;
    auto& config = rig.config();
    // -1 stands for "Manual" and brings up the manual group.
    config.chaosGraphPresetQuality = -1;
    config.chaosGraphArraySize = 800;
    config.chaosGraphPseudoOscilloscopePoints = 1000;
    config.slideMode = 0;
    auto panel = rig.make();

    EXPECT_TRUE (panel->manualGroup->isVisible());
    // The record asks for 1000 points but an array size of 800, and the slider's range and value
    // both end at 800.
    EXPECT_EQ (panel->manualSliders[3]->getMaximum(), 800.0);
    EXPECT_EQ (panel->manualSliders[3]->getValue(), 800.0);
    EXPECT_EQ (panel->viewport.getBounds(), Bounds (0, 40, 1670, 497));
    // The groups start 15 below the header (no empty band), each 15 below the one above it.
    const auto B = 1670, C = (B - 75) / 2, D = B - 60;
    // With integer division C is 1595 / 2 = 797 and D is 1610. The second column starts at C + 35
    // = 832, which is the left margin of 20, the first column and a gap of 15.
    EXPECT_EQ (panel->qualityGroup->getBounds(), Bounds (20, 15, C, 150));
    EXPECT_EQ (panel->performanceGroup->getBounds(), Bounds (C + 35, 15, C, 150));
    EXPECT_EQ (panel->manualGroup->getBounds(), Bounds (20, 180, D, 180));
    // The manual group pushes everything below it down by 190, its height of 180 and 10 more. Once
    // it is hidden the user group returns from 370 to 180 and the MIDI group from 535 to 345, as
    // checked at the end.
    EXPECT_EQ (panel->userGroup->getY(), 370);
    EXPECT_EQ (panel->appearanceGroup->getY(), 370);
    EXPECT_EQ (panel->midiGroup->getBounds(), Bounds (20, 535, D, 120));
    EXPECT_EQ (panel->manualSliders[1]->getBounds(), Bounds ((B - 80) / 2 + 15, 60, (B - 80) / 2 - 5, 20));
    EXPECT_EQ (panel->saveButton.getBounds(), Bounds ((B - 315) / 2 + 20, 490 + 210, 120, 30));
    EXPECT_EQ (panel->content.getHeight(), 490 + 345);

    // Synchronous notification makes the panel react before the next line. The default is
    // asynchronous, and the checks would then see the old layout.
    panel->slideModeCombo->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_TRUE (panel->slideNoteLabel->isVisible());
    EXPECT_EQ (panel->midiGroup->getHeight(), 150);

    panel->qualityCombo->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_FALSE (panel->manualGroup->isVisible());
    EXPECT_EQ (panel->userGroup->getY(), 180);
    EXPECT_EQ (panel->midiGroup->getY(), 345);
}

// With every group shown (manual quality, the slide note), each caption, combo text and note
// shows whole at every screen scale.
TEST (SettingsMenu, EveryLabelFitsItsBounds)
{
    SettingsRig rig;
    rig.config().chaosGraphPresetQuality = -1;
    rig.config().slideMode = 1;
    auto panel = rig.make();
    panel->setVisible (true);
    // Stop here if either is hidden, as the loop below could otherwise pass without having
    // measured their texts.
    ASSERT_TRUE (panel->manualGroup->isVisible());
    ASSERT_TRUE (panel->slideNoteLabel->isVisible());

    // ADD_FAILURE does not end the test, so one run reports each misfit at each scale.
    for (const auto scale : screenScales())
        for (const auto& misfit : labelsThatDoNotFit (*panel, scale))
            ADD_FAILURE() << "at scale " << scale << ": " << misfit;
}

TEST (SettingsMenu, SavingWritesTheChosenValuesAndLeavesMpeModeAlone)
{
    SettingsRig rig;
    auto& config = rig.config();
    config.mpeMode = true;
    config.godMode = true;
    config.chaosGraphPresetQuality = 4;
    config.chaosGraphArraySize = 1000;
    config.modulationSampleRate = 512;   // values the panel shows as they are: no restart note
    config.generalOversamplingFactor = 2;
    auto panel = rig.make();
    int saved = 0;
    panel->onSettingsSaved = [&saved] { ++saved; };
    config.mpeMode = false;   // changed elsewhere after the panel was built: the panel must not touch it

    // These selections notify asynchronously and no messages are pumped before the save, so
    // saveSettings() has to read the combo boxes themselves and cannot depend on their change
    // callbacks.
    panel->scaleCombo->setSelectedId (4);
    panel->classicBendCombo->setSelectedId (3);
    panel->mpeBendCombo->setSelectedId (3);
    panel->slideModeCombo->setSelectedId (3);
    panel->qualityCombo->setSelectedId (3);
    panel->saveSettings();

    EXPECT_EQ (saved, 1);
    // The ids chosen above turn back into stored values: scale id 4 is 1.25, classic id 3 is 7
    // semitones, MPE id 3 is 48, and slide mode and quality id 3 are both 2.
    EXPECT_FLOAT_EQ (config.screenScale, 1.25f);
    EXPECT_EQ (config.classicMidiPitchBendRange, 7);
    EXPECT_EQ (config.mpePitchBendRange, 48);
    EXPECT_EQ (config.slideMode.load(), 2);
    EXPECT_EQ (config.chaosGraphPresetQuality, 2);
    EXPECT_EQ (config.chaosGraphArraySize, 1000);   // manual values untouched without "Manual"
    EXPECT_TRUE (config.godMode);
    EXPECT_FALSE (config.mpeMode.load());
    // Compared as a number, so the check does not depend on how the file spells the float.
    EXPECT_EQ (rig.readBack ("Screen_Scale").getFloatValue(), 1.25f);
    EXPECT_EQ (rig.readBack ("Classic_MIDI_PitchBend_Range"), "7");
    EXPECT_EQ (rig.readBack ("MPE_PitchBend_Range"), "48");
    EXPECT_EQ (rig.readBack ("Slide_Mode"), "2");
    // The file gets the record's current MPE mode, not the true that was there when the panel was
    // built.
    EXPECT_EQ (rig.readBack ("MPE_Mode"), "0");
    EXPECT_EQ (panel->statusLabel.getText(), "Settings saved!");
}

// Changes are measured against the values the panel was built with, not against the last save. One
// panel therefore serves all the steps, and their order matters.
TEST (SettingsMenu, StatusTellsWhichChangesNeedARestart)
{
    SettingsRig rig;
    rig.config().modulationSampleRate = 512;
    rig.config().generalOversamplingFactor = 1;
    auto panel = rig.make();

    struct Step { int rateId, oversamplingId; const char* text; };
    // The panel starts at rate id 2 (512) and oversampling id 2 (factor 1). The second step saves
    // the same choice again and must still ask for a restart; the third goes back to the starting
    // values, so the note disappears.
    for (auto s : { Step { 3, 2, "Settings saved! Modulation sample rate change requires restart." },
                    Step { 3, 2, "Settings saved! Modulation sample rate change requires restart." },
                    Step { 2, 2, "Settings saved!" },
                    Step { 2, 5, "Settings saved! Oversampling change requires restart." },
                    Step { 4, 1, "Settings saved! Modulation sample rate and oversampling changes require restart." } })
    {
        panel->modulationRateCombo->setSelectedId (s.rateId);
        panel->oversamplingCombo->setSelectedId (s.oversamplingId);
        panel->saveSettings();
        EXPECT_EQ (panel->statusLabel.getText(), s.text);
    }
}

TEST (SettingsMenu, FailedWriteShowsRedAndSwitchesNoThemeUntilAWriteSucceeds)
{
    SettingsRig rig;
    auto& config = rig.config();
    auto& themes = ThemeManager::getInstance();
    // Kept for the end of the test, which puts the theme and these settings back.
    const auto storedTheme = config.themeName;
    const auto startTheme = themes.currentTheme.name;
    const auto storedRate = config.modulationSampleRate;
    const auto storedOversampling = config.generalOversamplingFactor;
    config.modulationSampleRate = 512;   // values the panel's lists hold: saving keeps them
    config.generalOversamplingFactor = 1;

    // A second loaded theme to choose (entered directly: no file, so no reload can interfere).
    ThemeData chosen;
    chosen.name = "Chosen";
    // Has to be in the map before the panel is built, so that the panel can list it.
    themes.themes[chosen.name] = chosen;

    auto panel = rig.make();
    int saved = 0, themeMessages = 0;
    panel->onSettingsSaved = [&saved] { ++saved; };
    // Counts theme change messages. A ChangeBroadcaster's sendChangeMessage() delivers through the
    // message loop, so messages are pumped before the count is read; without that, a count of 0
    // after the failed save would prove nothing.
    struct Counter : juce::ChangeListener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter (themeMessages);
    themes.addChangeListener (&counter);

    // Searched by text, as the position depends on which themes are loaded. Without a
    // notification, only saving can switch the theme.
    for (int i = 0; i < panel->themeCombo->getNumItems(); ++i)
        if (panel->themeCombo->getItemText (i) == "Chosen")
            panel->themeCombo->setSelectedItemIndex (i, juce::dontSendNotification);
    ASSERT_EQ (panel->themeCombo->getText(), "Chosen");
    // Id 0 clears the selection. Saving must then leave the stored quality as it is and not derive
    // a value from the empty choice, which is checked after the second save.
    panel->qualityCombo->setSelectedId (0, juce::dontSendNotification);   // nothing chosen
    const auto quality = config.chaosGraphPresetQuality;

    const auto goodFolder = config.configFolder;
    // Points the record at a folder that does not exist, which makes the write fail.
    config.configFolder = goodFolder.getChildFile ("missing").getChildFile ("deeper");
    panel->saveSettings();
    pumpMessages (50);
    EXPECT_EQ (panel->statusLabel.getText(), "Error: Failed to save settings to file.");
    EXPECT_EQ (panel->statusLabel.findColour (juce::Label::textColourId), SettingsMenu::errorColour);
    EXPECT_EQ (saved, 0);
    EXPECT_EQ (themeMessages, 0);
    EXPECT_EQ (themes.currentTheme.name, startTheme);

    // The disk is back; nothing else is touched between the two saves.
    config.configFolder = goodFolder;
    // The failed save must not have used up the theme change: had it already counted "Chosen" as
    // the current theme, this save would find nothing to switch.
    panel->saveSettings();
    pumpMessages (50);
    EXPECT_EQ (panel->statusLabel.getText(), "Settings saved!");
    EXPECT_EQ (panel->statusLabel.findColour (juce::Label::textColourId), SettingsMenu::statusColour);
    EXPECT_EQ (config.chaosGraphPresetQuality, quality);
    EXPECT_EQ (config.themeName, themes.currentTheme.name);
    EXPECT_EQ (themes.currentTheme.name, "Chosen");
    EXPECT_EQ (themeMessages, 1);
    EXPECT_EQ (saved, 1);
    // The listener lives on this test's stack while the theme manager lives on, so it must be
    // removed before the test returns. Removing it here also keeps it out of the switch back to
    // the first theme.
    themes.removeChangeListener (&counter);

    // The panel goes first, so it is no longer there when its chosen theme is erased and the old
    // one restored.
    panel.reset();
    themes.themes.erase ("Chosen");
    themes.setTheme (startTheme);
    config.themeName = storedTheme;
    config.modulationSampleRate = storedRate;
    config.generalOversamplingFactor = storedOversampling;
    // Delivers change messages still waiting from the switch back, so they do not run into the
    // next test.
    pumpMessages (50);
}

TEST (SettingsMenu, CancelHidesAndKeepsTheUnsavedChoices)
{
    SettingsRig rig;
    rig.config().screenScale = 1.0f;
    auto panel = rig.make();
    panel->setVisible (true);
    int closed = 0;
    panel->onClose = [&closed] { ++closed; };
    panel->scaleCombo->setSelectedId (1);
    // triggerClick() only posts the click; it takes effect while the messages are pumped.
    panel->cancelButton.triggerClick();
    pumpMessages (50);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (closed, 1);
    // The combo box keeps the unsaved choice, id 1, while the record stays at 1.0: cancelling
    // neither saves nor resets the controls.
    EXPECT_EQ (panel->scaleCombo->getSelectedId(), 1);
    EXPECT_FLOAT_EQ (rig.config().screenScale, 1.0f);
}

TEST (SettingsMenu, ScreenScaleFromAHandEditedFileIsSanitised)
{
    // Zero, negative and non-finite scales give no value at all, while a positive finite one is
    // limited to 0.5 to 1.5, so 0.1 becomes 0.5 and 9.0 becomes 1.5. NaN needs its own check,
    // because every ordering comparison with it is false and a plain clamp could let it through.
    EXPECT_FALSE (sanitiseScreenScale (0.0f).has_value());
    EXPECT_FALSE (sanitiseScreenScale (-1.0f).has_value());
    EXPECT_FALSE (sanitiseScreenScale (std::numeric_limits<float>::quiet_NaN()).has_value());
    EXPECT_FALSE (sanitiseScreenScale (std::numeric_limits<float>::infinity()).has_value());
    EXPECT_EQ (sanitiseScreenScale (0.1f), 0.5f);
    EXPECT_EQ (sanitiseScreenScale (1.25f), 1.25f);
    EXPECT_EQ (sanitiseScreenScale (9.0f), 1.5f);

    EditorRig rig;
    rig.config().screenScale = -3.0f;
    // Sets a known scale first, so that the 1.0 expected below shows that building the content
    // with -3.0 in the record left the desktop scale alone.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    PluginEditorContent content (rig.processor, nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
}
