/*
 * Builds the settings panel and lays it out. The constructor sets the look-and-feel, has the setup
 * methods create the controls, lets readSettings() fill them from the config record, then applies
 * the visibility rules and the layout; the later steps use what the earlier ones made. Combo boxes
 * carry their meaning in item ids counted from 1, so item order in the setup methods and the
 * mappings in readSettings() must change together. resized() depends on whether the manual group
 * and the slide note are visible, so changing either calls for a new layout.
 */
#include "editor/SettingsMenu.h"

#include "services/ConfigFile.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"
#include "themes/ThemeManager.h"
#include "themes/ThemedBackground.h"

#include <cmath>

namespace zyo
{
const juce::Colour SettingsMenu::statusColour { juce::Colours::orange };
const juce::Colour SettingsMenu::errorColour { juce::Colours::red };

namespace
{
constexpr int kHeaderHeight = 40;
// The groups start this far below the header, as far as they stand apart from each other.
constexpr int kGroupsTop = 15;
constexpr int kMinimumLabelWidth = 120;
const juce::String plusMinus = juce::String::fromUTF8 ("\xc2\xb1");

juce::StringArray withPlusMinus (std::initializer_list<const char*> texts)
{
    juce::StringArray items;
    for (auto* text : texts)
        items.add (plusMinus + text);
    return items;
}

// Gives the items the ids 1, 2, 3 and so on, since a ComboBox keeps 0 for "nothing selected". The
// fifth quality entry thus has id 5, and "Manual", the sixth, has kManualQualityId.
void addItems (juce::ComboBox& box, const juce::StringArray& items)
{
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
}
} // namespace

SettingsMenu::SettingsMenu (ConfigFile& configToUse) : config (configToUse)
{
    // Set before the setup methods run: they copy colours from getLookAndFeel() into the controls,
    // and these copies do not follow a later change of look-and-feel.
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lf = singleton->getLookAndFeel (LookAndFeelSlot::settingsLookAndFeel))
            setLookAndFeel (lf);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);

    setupUIQualityControls();
    setupPerformanceControls();
    setupUserControls();
    setupAppearanceControls();
    setupMIDIControls();
    setupSaveControls();

    readSettings();

    // readSettings() notifies asynchronously, so the combo handlers have not run yet. The rules
    // are applied directly here, as addGroup() left the manual group visible and the first layout
    // depends on it.
    onQualityChanged();
    themeLabel->setVisible (true);
    themeCombo->setVisible (true);
    slideNoteLabel->setVisible (slideModeCombo->getSelectedId() != 1);
    resized();
    setVisible (false);
}

SettingsMenu::~SettingsMenu()
{
    // The look-and-feel came from the singleton and is only borrowed, so the panel lets go of it
    // before it is torn down.
    setLookAndFeel (nullptr);
}

// Puts a titled frame into the scrolling content and returns it as the parent for its controls,
// whose bounds are therefore relative to the group. The pointer passed in owns the group; a second
// call with the same pointer would destroy the first one.
juce::GroupComponent& SettingsMenu::addGroup (std::unique_ptr<juce::GroupComponent>& group, const juce::String& title)
{
    group = std::make_unique<juce::GroupComponent> (juce::String(), title);
    group->setColour (juce::GroupComponent::outlineColourId,
                      getLookAndFeel().findColour (CustomLookAndFeel::panelAnnotationColour));
    group->setColour (juce::GroupComponent::textColourId, getLookAndFeel().findColour (juce::Label::textColourId));
    content.addAndMakeVisible (*group);
    return *group;
}

juce::Label& SettingsMenu::addLabel (juce::Component& parent, std::unique_ptr<juce::Label>& label, const juce::String& text)
{
    label = std::make_unique<juce::Label> (juce::String(), text);
    parent.addAndMakeVisible (*label);
    return *label;
}

juce::ToggleButton& SettingsMenu::addToggle (juce::Component& parent, std::unique_ptr<juce::ToggleButton>& toggle,
                                             const juce::String& text, const juce::String& tooltip)
{
    toggle = std::make_unique<juce::ToggleButton> (text);
    toggle->setTooltip (tooltip);
    parent.addAndMakeVisible (*toggle);
    return *toggle;
}

void SettingsMenu::setupUIQualityControls()
{
    auto& group = addGroup (qualityGroup, "UI Quality Settings");
    addLabel (group, qualityLabel, "Chaos Graph Quality:");
    qualityCombo = std::make_unique<juce::ComboBox>();
    addItems (*qualityCombo, { "Quality 0 (Lowest)", "Quality 1 (Low)", "Quality 2 (Balanced)", "Quality 3 (High)",
                               "Quality 4 (Highest)", "Manual" });
    qualityCombo->onChange = [this]
    {
        onQualityChanged();
        resized();
    };
    group.addAndMakeVisible (*qualityCombo);
    addToggle (group, sparksToggle, "Sparks and Glitter", "Enable/disable visual effects for better performance");
    addToggle (group, openGLToggle, "OpenGL Rendering",
               "Enable/disable OpenGL for enhanced visual effects (disable for DAW compatibility)");

    auto& manual = addGroup (manualGroup, "Manual Quality Settings");
    const char* captions[] = { "Array Size:", "Refresh Rate:", "Alpha:", "Pseudo Osc Points:" };
    // Each row is minimum, maximum and step, in the order of the captions. readSettings() and
    // onQualityChanged() address the sliders by these indices, so a new row must not shift them.
    // The 5000 of the last row holds until onQualityChanged() puts the array size in its place.
    const double ranges[4][3] = { { 250, 15000, 50 }, { 5, 240, 1 }, { 0.01, 1, 0.01 }, { 100, 5000, 50 } };
    for (size_t i = 0; i < 4; ++i)
    {
        addLabel (manual, manualLabels[i], captions[i]);
        auto slider = std::make_unique<juce::Slider>();
        slider->setRange (ranges[i][0], ranges[i][1], ranges[i][2]);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 80, 20);
        manual.addAndMakeVisible (*slider);
        manualSliders[i] = std::move (slider);
    }
}

void SettingsMenu::setupPerformanceControls()
{
    auto& group = addGroup (performanceGroup, "Performance");
    addToggle (group, bypassToggle, "Aggressive Oscillator Bypass",
               "When enabled, bypassed voices will stop oscillation completely");
    addLabel (group, modulationRateLabel, "Modulation Sample Rate:");
    modulationRateCombo = std::make_unique<juce::ComboBox>();
    addItems (*modulationRateCombo, { "256 Hz", "512 Hz", "1024 Hz", "2048 Hz" });
    group.addAndMakeVisible (*modulationRateCombo);
    addLabel (group, oversamplingLabel, "General Oversampling:");
    oversamplingCombo = std::make_unique<juce::ComboBox>();
    // The entries are powers of two in order, so id minus 1 is the exponent: a stored factor of 3
    // selects id 4, 8x.
    addItems (*oversamplingCombo, { "No Oversampling", "2x Oversampling", "4x Oversampling", "8x Oversampling",
                                    "16x Oversampling" });
    group.addAndMakeVisible (*oversamplingCombo);
}

void SettingsMenu::setupUserControls()
{
    auto& group = addGroup (userGroup, "User Settings");
    addLabel (group, usernameLabel, "Username:");
    usernameEditor = std::make_unique<juce::TextEditor>();
    usernameEditor->setTooltip ("Used for preset authoring");
    usernameEditor->setTextToShowWhenEmpty ("Enter username...",
                                            getLookAndFeel().findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0x99));
    group.addAndMakeVisible (*usernameEditor);
    // Kept for the setting it carries; never shown.
    godModeToggle = std::make_unique<juce::ToggleButton> ("God Mode");
    godModeToggle->setTooltip ("Enable advanced features");
    group.addChildComponent (*godModeToggle);
    godModeToggle->setVisible (false);
    addToggle (group, demoBanksToggle, "Show Demo Banks", "Show demo and tutorial preset banks in the browser");
}

void SettingsMenu::setupAppearanceControls()
{
    auto& group = addGroup (appearanceGroup, "Appearance");
    addLabel (group, themeLabel, "Theme:");
    themeCombo = std::make_unique<juce::ComboBox>();
    group.addAndMakeVisible (*themeCombo);
    themeCombo->clear (juce::dontSendNotification);
    // Ids count only the themes on show: if the second of three is hidden, the third gets id 2.
    // They do not give a theme's place in the map, so readSettings() finds the current theme by
    // its text.
    int id = 1;
    for (const auto& [name, theme] : ThemeManager::getInstance().themes)
        if (! theme.hidden)
            themeCombo->addItem (theme.name, id++);

    addLabel (group, scaleLabel, "Screen Scale:");
    scaleCombo = std::make_unique<juce::ComboBox>();
    addItems (*scaleCombo, { "50% Scale", "75% Scale", "100% Scale (Default)", "125% Scale", "150% Scale" });
    group.addAndMakeVisible (*scaleCombo);
}

void SettingsMenu::setupMIDIControls()
{
    auto& group = addGroup (midiGroup, "MIDI Settings");
    addLabel (group, classicBendLabel, "Classic MIDI Pitchbend:");
    classicBendCombo = std::make_unique<MyComboBox>();
    addItems (*classicBendCombo, withPlusMinus ({ "1 semitone", "2 semitones (Default)", "7 semitones",
                                                  "12 semitones (1 octave)", "24 semitones (2 octaves)" }));
    group.addAndMakeVisible (*classicBendCombo);

    addLabel (group, mpeBendLabel, "MPE Pitchbend Range:");
    mpeBendCombo = std::make_unique<MyComboBox>();
    addItems (*mpeBendCombo, withPlusMinus ({ "12 semitones (1 octave)", "24 semitones (2 octaves)", "48 semitones (4 octaves)" }));
    group.addAndMakeVisible (*mpeBendCombo);

    addLabel (group, slideModeLabel, "MPE Slide Mode:");
    slideModeCombo = std::make_unique<MyComboBox>();
    addItems (*slideModeCombo, { "Absolute", "Relative Bipolar", "Relative Unipolar" });
    slideModeCombo->setTooltip ("Absolute: Direct position 0-1 | Relative Bipolar: Center to " + plusMinus
                                + "1 | Relative Unipolar: Distance from center 0-1");
    slideModeCombo->onChange = [this]
    {
        applySlideNoteRule();
        resized();
    };
    group.addAndMakeVisible (*slideModeCombo);

    addToggle (group, dynamicRangeToggle, "Dynamic Full Range",
               "Scale strike point to full " + plusMinus + "1 range in available space (relative modes only)");

    auto& note = addLabel (group, slideNoteLabel, "Note: Set your controller (Seaboard/MPE) to Absolute slide mode");
    note.setFont (FontResolver::makeFont ("default", 11.0f, juce::Font::italic));
    note.setColour (juce::Label::textColourId, statusColour);
    note.setJustificationType (juce::Justification::centredLeft);
}

void SettingsMenu::setupSaveControls()
{
    content.addAndMakeVisible (saveButton);
    saveButton.onClick = [this] { saveSettings(); };
    content.addAndMakeVisible (cancelButton);
    // Cancel leaves the record alone. The panel is hidden first, so onClose finds it already
    // closed.
    cancelButton.onClick = [this]
    {
        setVisible (false);
        if (onClose)
            onClose();
    };

    content.addAndMakeVisible (statusLabel);
    statusLabel.setFont (FontResolver::makeFont ("default", 12.0f, juce::Font::italic));
    statusLabel.setColour (juce::Label::textColourId, statusColour);
    statusLabel.setJustificationType (juce::Justification::centred);

    const auto footerColour = getLookAndFeel().findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xb2);
    for (auto* footer : { &footerLabel1, &footerLabel2 })
    {
        content.addAndMakeVisible (*footer);
        footer->setFont (FontResolver::makeFont ("default", 11.0f));
        footer->setJustificationType (juce::Justification::centred);
        footer->setColour (juce::Label::textColourId, footerColour);
    }
    footerLabel1.setText ("Modulation sample rate and oversampling changes take effect after a restart.",
                          juce::dontSendNotification);
    footerLabel2.setText ("ZYO " + juce::String (ConfigFile::kVersion), juce::dontSendNotification);
}

// Each control takes its new value at once, but the sendNotificationAsync calls deliver their
// change callbacks later, from the message loop. The toggles and the text editor are set without
// any notification.
void SettingsMenu::readSettings()
{
    // -1 stands for Manual and 0 to 4 map to ids 1 to 5, so 2 selects "Quality 2 (Balanced)". Any
    // other value selects nothing, which onQualityChanged() treats as not manual.
    const auto quality = config.chaosGraphPresetQuality;
    if (quality == -1)
        qualityCombo->setSelectedId (kManualQualityId, juce::sendNotificationAsync);
    else if (quality >= 0 && quality <= 4)
        qualityCombo->setSelectedId (quality + 1, juce::sendNotificationAsync);

    manualSliders[0]->setValue (config.chaosGraphArraySize, juce::sendNotificationAsync);
    manualSliders[1]->setValue (config.chaosGraphRefreshRate, juce::sendNotificationAsync);
    manualSliders[2]->setValue (config.chaosGraphAlpha, juce::sendNotificationAsync);
    manualSliders[3]->setValue (config.chaosGraphPseudoOscilloscopePoints, juce::sendNotificationAsync);

    capturedOversamplingFactor = config.generalOversamplingFactor;
    oversamplingCombo->setSelectedId (capturedOversamplingFactor + 1, juce::sendNotificationAsync);

    bypassToggle->setToggleState (config.aggressiveOscillatorsBypass.load(), juce::dontSendNotification);
    sparksToggle->setToggleState (config.sparksAndGlitter, juce::dontSendNotification);
    openGLToggle->setToggleState (config.openGLEnabled, juce::dontSendNotification);
    usernameEditor->setText (config.username, false);
    godModeToggle->setToggleState (config.godMode, juce::dontSendNotification);
    demoBanksToggle->setToggleState (config.showDemoBanks, juce::dontSendNotification);

    const auto currentTheme = ThemeManager::getInstance().currentTheme.name;
    // The first theme is the fallback when the current one is not in the list, as with a hidden
    // theme. An empty list gives 0, and the selection is skipped.
    int themeId = themeCombo->getNumItems() > 0 ? 1 : 0;
    for (int i = 0; i < themeCombo->getNumItems(); ++i)
        if (themeCombo->getItemText (i) == currentTheme)
        {
            themeId = themeCombo->getItemId (i);
            break;
        }
    if (themeId != 0)
        themeCombo->setSelectedId (themeId, juce::sendNotificationAsync);

    // A scale between two entries goes to the larger: 0.6 shows as 75 % and 1.1 as 125 %; above
    // 1.25 it is 150 %. The limits are exact as floats, so a listed scale selects its own entry.
    const auto scale = config.screenScale;
    scaleCombo->setSelectedId (scale <= 0.5f ? 1 : scale <= 0.75f ? 2 : scale <= 1.0f ? 3 : scale <= 1.25f ? 4 : 5,
                               juce::sendNotificationAsync);

    capturedModulationSampleRate = config.modulationSampleRate;
    const auto rate = capturedModulationSampleRate;
    modulationRateCombo->setSelectedId (rate <= 256 ? 1 : rate <= 512 ? 2 : rate <= 1024 ? 3 : 4, juce::sendNotificationAsync);

    // Loaded once into a local, so that all the comparisons see the same value. A range between
    // two entries goes up to the next: 5 shows as 7 semitones and 13 as 24, as does anything
    // larger.
    const auto classic = config.classicMidiPitchBendRange.load();
    classicBendCombo->setSelectedId (classic <= 1 ? 1 : classic == 2 ? 2 : classic <= 7 ? 3 : classic <= 12 ? 4 : 5,
                                     juce::sendNotificationAsync);
    const auto mpe = config.mpePitchBendRange.load();
    mpeBendCombo->setSelectedId (mpe <= 12 ? 1 : mpe <= 24 ? 2 : 3, juce::sendNotificationAsync);
    // Mode 0 becomes id 1, Absolute, the id the slide note rule tests for.
    slideModeCombo->setSelectedId (config.slideMode.load() + 1, juce::sendNotificationAsync);
    dynamicRangeToggle->setToggleState (config.slideDynamicFullRange.load(), juce::dontSendNotification);
}

void SettingsMenu::onQualityChanged()
{
    const auto manual = qualityCombo->getSelectedId() == kManualQualityId;
    manualGroup->setVisible (manual);
    if (! manual)
        return;

    const auto arraySize = manualSliders[0]->getValue();
    auto& points = *manualSliders[3];
    // An array size of 1000 gives the points slider 100 to 1000 in steps of 50. The array slider
    // starts at 250, so the upper end stays above 100.
    points.setRange (100.0, arraySize, 50.0);
    if (points.getValue() > arraySize)
        points.setValue (arraySize, juce::sendNotificationAsync);
}

// The note shows for every selection but Absolute, id 1. This sets visibility only; the MIDI group
// gets its matching height from the resized() that follows.
void SettingsMenu::applySlideNoteRule()
{
    slideNoteLabel->setVisible (slideModeCombo->getSelectedId() != 1);
}

void SettingsMenu::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
    auto& lf = getLookAndFeel();
    // Same height as in resized(), so the header ends where the viewport starts; a panel lower
    // than 40 is all header.
    const auto T = juce::jmin (getHeight(), kHeaderHeight);
    g.setColour (lf.findColour (CustomLookAndFeel::headerBackground));
    g.fillRect (0, 0, getWidth(), T);
    g.setColour (lf.findColour (juce::Label::textColourId));
    g.setFont (FontResolver::makeFont ("default", 18.0f, juce::Font::bold));
    g.drawText ("Settings", 20, 0, juce::jmax (getWidth() - 40, 0), juce::jmax (T, 0), juce::Justification::centredLeft, true);
}

int SettingsMenu::labelColumnWidth() const
{
    // Wide enough for the longest caption in its font, and never narrower than the usual column.
    auto widest = kMinimumLabelWidth;
    // The manual captions are absent because resized() gives them a column of their own. Rounding
    // up keeps the last fraction of the text: 131.2 with borders of 5 on either side needs 142.
    for (const auto* label : { qualityLabel.get(), modulationRateLabel.get(), oversamplingLabel.get(), usernameLabel.get(),
                               themeLabel.get(), scaleLabel.get(), classicBendLabel.get(), mpeBendLabel.get(),
                               slideModeLabel.get() })
    {
        const auto border = label->getBorderSize();
        const auto textWidth = (int) std::ceil (label->getFont().getStringWidthFloat (label->getText()));
        widest = juce::jmax (widest, textWidth + border.getLeftAndRight());
    }
    return widest;
}

// Needs the controls to exist, so it must not run before the setup methods are done. isVisible()
// reads a component's own flag, not whether it is on screen, so the layout is the same while the
// panel is hidden.
void SettingsMenu::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto T = juce::jmin (H, kHeaderHeight);
    viewport.setBounds (0, T, W, H - T);
    const auto B = viewport.getWidth();

    // L: the caption column; controls start 15 to the right of the group's edge past it.
    const auto L = labelColumnWidth();
    const auto X = L + 15;
    // For B = 1000 and L = 120: C = 462 is the width of each paired group, D = 940 that of a
    // full-width one, E = 460 the manual caption column, V = 330 a MIDI combo, and K = 342 the
    // offset that centres the two buttons in the content.
    const auto C = (B - 75) / 2, D = B - 60, E = (B - 80) / 2, V = (B - 100 - 2 * L) / 2, K = (B - 315) / 2;
    const auto top = kGroupsTop;
    // R is the top of the second row of groups: 15 + 165 = 180, or 370 with the manual group in
    // between. U is the height of the MIDI group, 30 more with the note. A carries both on to
    // everything below: 300 at the least, 520 at the most.
    const auto R = top + (manualGroup->isVisible() ? 355 : 165);
    const auto U = slideNoteLabel->isVisible() ? 150 : 120;
    const auto A = R + U;

    qualityGroup->setBounds (20, top, C, 150);
    qualityLabel->setBounds (10, 25, L, 25);
    qualityCombo->setBounds (X, 25, C - X - 10, 25);
    sparksToggle->setBounds (10, 58, C - 20, 25);
    openGLToggle->setBounds (10, 91, C - 20, 25);

    performanceGroup->setBounds (C + 35, top, C, 150);
    bypassToggle->setBounds (10, 25, C - 20, 25);
    modulationRateLabel->setBounds (10, 58, L, 25);
    modulationRateCombo->setBounds (X, 58, C - X - 10, 25);
    oversamplingLabel->setBounds (10, 91, L, 25);
    oversamplingCombo->setBounds (X, 91, C - X - 10, 25);

    if (manualGroup->isVisible())
    {
        manualGroup->setBounds (20, top + 165, D, 180);
        for (size_t i = 0; i < 4; ++i)
        {
            const auto y = 25 + 35 * (int) i;
            manualLabels[i]->setBounds (10, y, E, 20);
            manualSliders[i]->setBounds (E + 15, y, E - 5, 20);
        }
    }

    userGroup->setBounds (20, R, C, 150);
    usernameLabel->setBounds (10, 25, L, 25);
    usernameEditor->setBounds (X, 25, C - X - 10, 25);
    godModeToggle->setBounds (10, 58, C - 20, 25);
    demoBanksToggle->setBounds (10, 91, C - 20, 25);

    appearanceGroup->setBounds (C + 35, R, C, 150);
    themeLabel->setBounds (10, 25, L, 25);
    themeCombo->setBounds (X, 25, C - X - 10, 25);
    scaleLabel->setBounds (10, 58, L, 25);
    scaleCombo->setBounds (X, 58, C - X - 10, 25);

    midiGroup->setBounds (20, R + 165, D, U);
    classicBendLabel->setBounds (10, 25, L, 25);
    classicBendCombo->setBounds (X, 25, V, 25);
    mpeBendLabel->setBounds (X + V + 10, 25, L, 25);
    // The second pair ends 10 short of the group's right edge: with B = 1000 and L = 120, 600 +
    // 330 = 930 of 940. The toggle below ends there too, at 475 + 455.
    mpeBendCombo->setBounds (X + V + L + 15, 25, V, 25);
    slideModeLabel->setBounds (10, 58, L, 25);
    slideModeCombo->setBounds (X, 58, V, 25);
    dynamicRangeToggle->setBounds (X + V + 10, 58, V + L + 5, 25);
    slideNoteLabel->setBounds (10, 91, B - 80, 20);

    saveButton.setBounds (K + 20, A + 210, 120, 30);
    cancelButton.setBounds (K + 155, A + 210, 120, 30);
    statusLabel.setBounds (20, A + 250, D, 25);
    footerLabel1.setBounds (20, A + 290, D, 20);
    footerLabel2.setBounds (20, A + 315, D, 20);
    // Gives the viewport its scroll range: A = 300 makes the content 645 high, 10 past the last
    // footer. At 20 less than the viewport's width, it leaves a margin of 20 on both sides of the
    // full-width groups.
    content.setSize (B - 20, A + 345);
}
} // namespace zyo
