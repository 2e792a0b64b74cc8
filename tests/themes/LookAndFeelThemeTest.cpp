/*
 * Checks how theme XML ends up as the colours, float values, gradients, button fonts and log lines
 * of look-and-feel objects. A test holds a ThemeFolder, makes a theme current, usually through
 * useTheme, and only then constructs look-and-feels, because the constructor applies theme values
 * and writes the log lines. Theme sections are layered, so most expectations give each layer its
 * own value and check which one wins. Two tests go through the shared ZYOSingleton instead,
 * filling its slots with buildLookAndFeelSet and emptying them again before they end. The loading
 * log is shared too, so it is cleared at the points where its lines are about to be counted.
 */
#include <gtest/gtest.h>

#include "services/ZYOPaths.h"
#include "themes/LookAndFeelSet.h"
#include "themes/ThemeTestSupport.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;
using zyo::test::ThemeFolder;

namespace
{
// The path is asked for on each call, so nothing is cached between tests.
juce::File loadingLog() { return ZYOPaths::logsFolder().getChildFile ("LoadingLog.txt"); }

// Loads the themes with one test theme current (the singleton's logs exist from here on).
ThemeManager& useTheme (const juce::String& body, const juce::String& rootAttributes = {})
{
    // The file has to exist before the load below. The theme is then selected by its name
    // attribute, "Test", and not by the file name. Extra rootAttributes land beside that name on
    // the root element.
    ThemeFolder::write ("test.xml", ThemeFolder::theme ("name=\"Test\" " + rootAttributes, body));
    ThemeFolder::setConfiguredTheme ("Test");
    auto& registry = ThemeFolder::loaded();
    // Catches a theme that was not picked up, which would otherwise show only as puzzling value
    // mismatches later in the test.
    EXPECT_EQ (registry.currentTheme.name, "Test");
    // Drops what loading itself logged, so lines found later come from look-and-feels constructed
    // after this call.
    loadingLog().replaceWithText ({});
    return registry;
}

// Matches by substring, case-sensitively, and keeps the order of the log, so callers can compare
// sequence as well as content. Trailing whitespace is trimmed to allow exact comparison; the
// leading indent stays and is part of the expected text.
juce::StringArray logLinesContaining (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (loadingLog().loadFileAsString());
    juce::StringArray matching;
    for (const auto& line : lines)
        if (line.contains (text))
            matching.add (line.trimEnd());
    return matching;
}

// Takes the JUCE base class so that a plain LookAndFeel_V4 can be read the same way. The alpha
// byte is included: a theme colour written as #010101 is expected back as 0xff010101.
juce::uint32 argb (const juce::LookAndFeel& lf, int id) { return lf.findColour (id).getARGB(); }
} // namespace

TEST (LookAndFeelTheme, AThemeWithoutValuesLeavesTheConstructorValues)
{
    ThemeFolder folder;
    useTheme ({});
    LadderLookAndFeel lf;
    // Reference for colours that should still be JUCE's own, which avoids hard-coding the
    // library's palette here.
    const juce::LookAndFeel_V4 plain;

    EXPECT_EQ (argb (lf, CustomLookAndFeel::negativeSliderFillerTrackId), 0xffff0000u);
    EXPECT_EQ (argb (lf, CustomLookAndFeel::padXColour), 0xff0000ffu);
    EXPECT_EQ (argb (lf, CustomLookAndFeel::padYColour), 0xff008000u);
    EXPECT_EQ (argb (lf, CustomLookAndFeel::buttonInactive), 0xff2f4f4fu);
    EXPECT_EQ (argb (lf, CustomLookAndFeel::panelAnnotationColour), 0xffd3d3d3u);
    EXPECT_EQ (argb (lf, juce::Slider::trackColourId), argb (plain, juce::Slider::trackColourId));

    // Indexed by float value id, 0 to 6. The size is asserted first, so an added or removed value
    // stops the test before the table is compared.
    const float defaults[] = { 0.7f, 0.09f, 0.1f, 0.1f, 0.1f, 1.1f, 0.1f };
    ASSERT_EQ (lf.floatValues.size(), 7u);
    // A missing value becomes -1, which matches no entry of the table, so an empty optional fails
    // instead of being dereferenced.
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ (lf.getFloatValue (id).value_or (-1.0f), defaults[id]) << id;

    EXPECT_FALSE (lf.hasBackgroundGradient);
    EXPECT_EQ (lf.backgroundGradient, nullptr);
    EXPECT_EQ (lf.lockStyle, 1);
    EXPECT_EQ (lf.moduleName, "Ladder");

    // Non-modulatable knobs: fill and outline swapped.
    EXPECT_EQ (argb (lf, CustomLookAndFeel::nonModulatableRotarySliderFillColourId), argb (plain, juce::Slider::rotarySliderOutlineColourId));
    EXPECT_EQ (argb (lf, CustomLookAndFeel::nonModulatableRotarySliderOutlineColourId), argb (plain, juce::Slider::rotarySliderFillColourId));
    EXPECT_EQ (argb (lf, CustomLookAndFeel::nonModulatableThumbColourId), argb (plain, juce::Slider::rotarySliderFillColourId));
    // No theme colour replaced the swapped ones, so nothing is recorded as overridden. The next
    // test gets 4 here from a single themed colour, so the field is not a plain count.
    EXPECT_EQ (lf.nonModulatableOverrides, 0);
}

TEST (LookAndFeelTheme, SectionValuesOverrideThemeWideOnesAndAreLogged)
{
    ThemeFolder folder;
    // trackColourId and knobTickSizeId are set in both sections, the other values only theme-wide,
    // so one object shows both overriding and inheriting.
    useTheme (R"(<defaultModule><Colors><Slider_trackColourId value="#010101"/><TextButton_buttonOnColourId value="#0a0b0c"/>
                 <padXColour value="#010101"/><nonModulatableThumbColourId value="#abcdef"/></Colors>
                 <FloatValues><knobTickSizeId value="0.3"/><knobRelativeDiameterId value="0.5"/></FloatValues>
                 <Other><lockStyle value="2"/></Other></defaultModule>
                 <Ladder><Colors><Slider_trackColourId value="#020202"/></Colors><FloatValues><knobTickSizeId value="0.6"/></FloatValues></Ladder>)");

    LadderLookAndFeel ladder;
    EXPECT_EQ (argb (ladder, juce::Slider::trackColourId), 0xff020202u);
    EXPECT_EQ (argb (ladder, CustomLookAndFeel::padXColour), 0xff010101u);
    // 0.6 from the Ladder section beats the theme-wide 0.3, while the diameter below has no Ladder
    // entry and keeps the theme-wide 0.5.
    EXPECT_EQ (ladder.getFloatValue (CustomLookAndFeel::knobTickSizeId), 0.6f);
    EXPECT_EQ (ladder.getFloatValue (CustomLookAndFeel::knobRelativeDiameterId), 0.5f);
    // The theme-wide lockStyle of 2 does not reach this module, which keeps the constructor's 1. A
    // theme-wide 0 does reach SettingsLookAndFeel in the next test.
    EXPECT_EQ (ladder.lockStyle, 1);
    EXPECT_EQ (argb (ladder, CustomLookAndFeel::nonModulatableThumbColourId), 0xffabcdefu);
    EXPECT_EQ (ladder.nonModulatableOverrides, 4);

    // The whole array is compared, so this fixes the order too: the theme-wide value is applied
    // first and the section then replaces it, each step with its own line.
    EXPECT_EQ (logLinesContaining ("Slider::trackColourId"),
               juce::StringArray ("  -> Setting Slider::trackColourId to: ff010101",
                                  "  -> [Ladder] Overriding Slider::trackColourId to: ff020202"));
    // Set only theme-wide, so there is one line and no "[Ladder]" override after it.
    EXPECT_EQ (logLinesContaining ("TextButton::buttonOnColourId"),
               juce::StringArray ("  -> Setting TextButton::buttonOnColourId to: ff0a0b0c"));

    // A system look-and-feel writes no theme-wide lines.
    loadingLog().replaceWithText ({});
    SettingsLookAndFeel settings;
    EXPECT_TRUE (logLinesContaining ("->").isEmpty());
    // The theme-wide value still applies; only the logging is left out.
    EXPECT_EQ (argb (settings, juce::Slider::trackColourId), 0xff010101u);
}

TEST (LookAndFeelTheme, SystemLookAndFeelsTakeDefaultSystemGuiThenTheirOwnSection)
{
    ThemeFolder folder;
    // The last digit of each colour names its layer: 1 for defaultModule, 2 for defaultSystemGUI,
    // 3 for Settings. Label text is set in all three, padX in two and padY in one, so the three
    // Settings checks should read 3, 2 and 1.
    useTheme (R"(<defaultModule><Colors><Label_textColourId value="#000001"/><padXColour value="#000001"/><padYColour value="#000001"/></Colors>
                 <Other><lockStyle value="0"/></Other></defaultModule>
                 <defaultSystemGUI><Colors><Label_textColourId value="#000002"/><padXColour value="#000002"/></Colors></defaultSystemGUI>
                 <Settings><Colors><Label_textColourId value="#000003"/></Colors></Settings>)");

    SettingsLookAndFeel settings;
    MenuBarLookAndFeel menuBar;
    OutLookAndFeel out;

    EXPECT_EQ (argb (settings, juce::Label::textColourId), 0xff000003u);
    EXPECT_EQ (argb (settings, CustomLookAndFeel::padXColour), 0xff000002u);
    EXPECT_EQ (argb (settings, CustomLookAndFeel::padYColour), 0xff000001u);
    // The theme has no MenuBar section, so the system layer is the last one to apply.
    EXPECT_EQ (argb (menuBar, juce::Label::textColourId), 0xff000002u);
    EXPECT_EQ (argb (out, juce::Label::textColourId), 0xff000001u);  // module look-and-feels ignore defaultSystemGUI
    EXPECT_EQ (argb (out, CustomLookAndFeel::padXColour), 0xff000001u);
    EXPECT_EQ (settings.lockStyle, 0);
}

TEST (LookAndFeelTheme, GradientRules)
{
    // Theme-wide gradient shared by most cases. Its colour 1 differs from those in the sections,
    // so the resulting colour tells which gradient was used.
    const juce::String enabledDefault = "<defaultModule><BackgroundGradient gradientEnable=\"1\" color1=\"#000001\" y2=\"1\"/></defaultModule>";

    struct Case
    {
        const char* description;
        juce::String body;
        // A factory and not a ready object, because the look-and-feel must be constructed after
        // the case's theme is loaded. Zero is free to mean "no gradient" below since the expected
        // colours all have alpha ff.
        std::function<std::unique_ptr<CustomLookAndFeel>()> make;
        juce::uint32 expectedColour1; // 0: no gradient
    };

    // An empty VCA section keeps the theme-wide gradient, and only an explicit gradientEnable of 0
    // removes it. MenuBar differs: the mere presence of its section drops the theme-wide gradient,
    // yet one from defaultSystemGUI survives.
    const Case cases[] = {
        { "VCA declares a disabled gradient", enabledDefault + "<VCA><BackgroundGradient gradientEnable=\"0\"/></VCA>",
          [] { return std::make_unique<VCALookAndFeel>(); }, 0 },
        { "VCA section without gradient", enabledDefault + "<VCA/>", [] { return std::make_unique<VCALookAndFeel>(); }, 0xff000001 },
        { "VCA enables its own", enabledDefault + "<VCA><BackgroundGradient gradientEnable=\"1\" color1=\"#000005\"/></VCA>",
          [] { return std::make_unique<VCALookAndFeel>(); }, 0xff000005 },
        { "no default gradient", "<VCA/>", [] { return std::make_unique<VCALookAndFeel>(); }, 0 },
        { "default look-and-feel", enabledDefault, [] { return std::make_unique<DefaultLookAndFeel>(); }, 0xff000001 },
        { "MenuBar section without gradient", enabledDefault + "<defaultSystemGUI/><MenuBar/>",
          [] { return std::make_unique<MenuBarLookAndFeel>(); }, 0 },
        { "no MenuBar section", enabledDefault + "<defaultSystemGUI/>", [] { return std::make_unique<MenuBarLookAndFeel>(); }, 0xff000001 },
        { "MenuBar keeps the system gradient",
          enabledDefault + "<defaultSystemGUI><BackgroundGradient gradientEnable=\"1\" color1=\"#000002\"/></defaultSystemGUI><MenuBar/>",
          [] { return std::make_unique<MenuBarLookAndFeel>(); }, 0xff000002 },
        { "a SyncTempoDrawer section is not read",
          enabledDefault + "<SyncTempoDrawer><BackgroundGradient gradientEnable=\"1\" color1=\"#000009\"/></SyncTempoDrawer>",
          [] { return std::make_unique<SyncTempoDrawerLookAndFeel>(); }, 0xff000001 },
    };

    for (const auto& c : cases)
    {
        // Declared before the look-and-feel, so it is destroyed after it at the end of each pass.
        ThemeFolder folder;
        useTheme (c.body);
        const auto lf = c.make();

        // The flag and the pointer are checked separately because they must agree: both set or
        // both clear.
        EXPECT_EQ (lf->hasBackgroundGradient, c.expectedColour1 != 0) << c.description;
        EXPECT_EQ (lf->backgroundGradient != nullptr, c.expectedColour1 != 0) << c.description;
        if (lf->backgroundGradient != nullptr)
        {
            EXPECT_EQ (lf->backgroundGradient->getColour (0).getARGB(), c.expectedColour1) << c.description;
            // Stop 1 is the second colour, expected at the far end of the gradient.
            EXPECT_EQ (lf->backgroundGradient->getColourPosition (1), 1.0) << c.description;
        }
    }
}

TEST (LookAndFeelTheme, TheSetBuildsFromTheBuiltInThemeIntoTheSingleton)
{
    ThemeFolder folder;
    // No theme is written or selected here, so the built-in theme supplies the values checked
    // below.
    ThemeFolder::loaded();
    auto& singleton = *ZYOSingleton::getInstance();
    buildLookAndFeelSet (singleton);

    const auto* def = dynamic_cast<DefaultLookAndFeel*> (singleton.getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel));
    ASSERT_NE (def, nullptr);
    EXPECT_TRUE (singleton.hasLookAndFeels());
    EXPECT_NE (dynamic_cast<PIM2LookAndFeel*> (singleton.getLookAndFeel (LookAndFeelSlot::pim2LookAndFeel)), nullptr);
    EXPECT_NE (dynamic_cast<VPSLookAndFeel*> (singleton.getLookAndFeel (LookAndFeelSlot::vpsLookAndFeel)), nullptr);
    EXPECT_NE (dynamic_cast<PresetExplorerLookAndFeel*> (singleton.getLookAndFeel (LookAndFeelSlot::presetExplorerLookAndFeel)), nullptr);
    EXPECT_NE (dynamic_cast<SettingsLookAndFeel*> (singleton.getLookAndFeel (LookAndFeelSlot::settingsLookAndFeel)), nullptr);

    // Listed in slot order, starting with the default look-and-feel, whose module name is empty. A
    // new slot needs its name at the same position.
    const juce::StringArray expectedNames { "", "ZYOsc", "VoiceSelector", "Ladder", "XpanderFilter", "WestCoastFilter", "Out",
                                            "PIM2", "VPS", "VCA", "MPEInput", "LFO", "PresetExplorer", "DualSlope",
                                            "SyncTempoDrawer", "Spacer", "MenuBar", "PresetManagerUI", "Settings" };
    std::vector<const juce::LookAndFeel*> first;
    // The cast relies on slot values running from 0 without gaps.
    for (size_t i = 0; i < kNumLookAndFeelSlots; ++i)
    {
        auto* lf = dynamic_cast<CustomLookAndFeel*> (singleton.getLookAndFeel ((LookAndFeelSlot) i));
        ASSERT_NE (lf, nullptr) << i;
        EXPECT_EQ (lf->moduleName, expectedNames[(int) i]);
        first.push_back (lf);
    }

    auto& at = singleton;
    const auto colourIn = [&at] (LookAndFeelSlot slot, int id) { return at.getLookAndFeel (slot)->findColour (id).getARGB(); };
    EXPECT_EQ (colourIn (LookAndFeelSlot::defaultLookAndFeel, juce::ResizableWindow::backgroundColourId), 0xFF282A36u);
    EXPECT_EQ (colourIn (LookAndFeelSlot::voiceSelectorLookAndFeel, juce::Slider::trackColourId), 0xFF8BE9FDu);
    EXPECT_EQ (colourIn (LookAndFeelSlot::ladderLookAndFeel, juce::Slider::trackColourId), 0xFFBD93F9u);
    EXPECT_EQ (colourIn (LookAndFeelSlot::menuBarLookAndFeel, juce::Label::textColourId), 0xFF000000u);
    EXPECT_EQ (colourIn (LookAndFeelSlot::presetManagerUILookAndFeel, juce::Label::textColourId), 0xFFD0D2D4u);
    EXPECT_EQ (colourIn (LookAndFeelSlot::settingsLookAndFeel, CustomLookAndFeel::headerBackground), 0xFF263238u);
    // Settings keeps the default look-and-feel's window background, while PresetExplorer has a
    // different one on the next line.
    EXPECT_EQ (colourIn (LookAndFeelSlot::settingsLookAndFeel, juce::ResizableWindow::backgroundColourId), 0xFF282A36u);
    EXPECT_EQ (colourIn (LookAndFeelSlot::presetExplorerLookAndFeel, juce::ResizableWindow::backgroundColourId), 0xFF263238u);
    EXPECT_EQ (def->getFloatValue (CustomLookAndFeel::knobRelativeBorderSizeId), 0.03f);

    // A theme change replaces every object of the set.
    singleton.deleteLookAndFeels();
    EXPECT_FALSE (singleton.hasLookAndFeels());
    for (size_t i = 0; i < kNumLookAndFeelSlots; ++i)
        EXPECT_EQ (singleton.getLookAndFeel ((LookAndFeelSlot) i), nullptr);

    buildLookAndFeelSet (singleton);
    for (size_t i = 0; i < kNumLookAndFeelSlots; ++i)
        EXPECT_NE (singleton.getLookAndFeel ((LookAndFeelSlot) i), nullptr);
    // The singleton is shared with other tests, so it is left without look-and-feels.
    singleton.deleteLookAndFeels();
}

TEST (LookAndFeelTheme, ButtonFontsAndBubblePlacement)
{
    ThemeFolder folder;
    // The sizes all differ, so a height identifies the key it came from.
    useTheme (R"(<Fonts>
        <font key="DualSlope.buttonFont" family="default" size="20"/>
        <font key="default.button" family="Definitely Not Installed|default" size="18" style="bold"/>
        <font key="LFO.buttonFont" family="DejaVu Sans" size="14"/>
        <font key="MPEInput.buttonFont" family="DejaVu Sans" size="14.5" style="italic"/>
        <font key="PIM2.buttonFont" family="DejaVu Sans" size="30"/></Fonts>)");

    juce::TextButton button ("any");

    DualSlopeLookAndFeel dualSlope;
    const auto dual = dualSlope.getTextButtonFont (button, 40);
    // Size 18 and bold come from default.button, not from the DualSlope key with its 20. The
    // family list is tried in order: the first name is not installed, so "default" gives the
    // default sans-serif face.
    EXPECT_EQ (dual.getHeight(), 18.0f);
    EXPECT_TRUE (dual.isBold());
    EXPECT_EQ (dual.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    LFOLookAndFeel lfo;
    // Neither the LFO key's 14 nor default.button's 18 applies here, whereas MPEInput takes size
    // and italic style from its own key.
    EXPECT_EQ (lfo.getTextButtonFont (button, 40).getHeight(), 12.0f);
    MPEInputLookAndFeel mpe;
    EXPECT_EQ (mpe.getTextButtonFont (button, 40).getHeight(), 14.5f);
    EXPECT_TRUE (mpe.getTextButtonFont (button, 40).isItalic());

    PIM2LookAndFeel pim2;
    // The heights fit 0.6 of the button height capped at 16: 40 would give 24 and is cut to 16, 20
    // gives 12. The PIM2 key's 30 is used only for the button named pim2ReseedButton.
    EXPECT_EQ (pim2.getTextButtonFont (button, 40).getHeight(), 16.0f);
    EXPECT_EQ (pim2.getTextButtonFont (button, 20).getHeight(), 12.0f);
    juce::TextButton reseed ("pim2ReseedButton");
    EXPECT_EQ (pim2.getTextButtonFont (reseed, 20).getHeight(), 30.0f);

    // Without the keys: the default sans-serif face of size 12.
    useTheme ({});
    DualSlopeLookAndFeel bare;
    EXPECT_EQ (bare.getTextButtonFont (button, 40).getHeight(), 12.0f);
    EXPECT_FALSE (bare.getTextButtonFont (button, 40).isBold());

    juce::Slider slider;
    VPSLookAndFeel vps;
    // JUCE placement flags: 3 is above plus below, 15 is all four sides. A BubblePos property on
    // the slider takes precedence over both, here 8 for right.
    EXPECT_EQ (vps.getSliderPopupPlacement (slider), 3);
    EXPECT_EQ (bare.getSliderPopupPlacement (slider), 15);
    slider.getProperties().set ("BubblePos", 8);
    EXPECT_EQ (vps.getSliderPopupPlacement (slider), 8);
    EXPECT_EQ (bare.getSliderPopupPlacement (slider), 8);
}

TEST (LookAndFeelTheme, TheWholeSetFromATestThemeFollowsSectionPrecedence)
{
    ThemeFolder folder;
    // Each section has its own last digit, a to e, so a wrong colour shows which section it was
    // taken from. The e of SyncTempoDrawer is expected nowhere, since that section is not read.
    useTheme (R"(<defaultModule><Colors><padXColour value="#00000a"/></Colors></defaultModule>
                 <defaultSystemGUI><Colors><padXColour value="#00000b"/></Colors></defaultSystemGUI>
                 <Ladder><Colors><padXColour value="#00000c"/></Colors></Ladder>
                 <Settings><Colors><padXColour value="#00000d"/></Colors></Settings>
                 <SyncTempoDrawer><Colors><padXColour value="#00000e"/></Colors></SyncTempoDrawer>)");

    auto& singleton = *ZYOSingleton::getInstance();
    buildLookAndFeelSet (singleton);

    for (size_t i = 0; i < kNumLookAndFeelSlots; ++i)
    {
        const auto slot = (LookAndFeelSlot) i;
        const auto* lf = dynamic_cast<CustomLookAndFeel*> (singleton.getLookAndFeel (slot));
        ASSERT_NE (lf, nullptr);

        juce::uint32 expected = 0xff00000a; // theme-wide
        if (slot == LookAndFeelSlot::ladderLookAndFeel)
            expected = 0xff00000c;
        else if (slot == LookAndFeelSlot::settingsLookAndFeel)
            expected = 0xff00000d;
        else if (slot == LookAndFeelSlot::menuBarLookAndFeel || slot == LookAndFeelSlot::presetManagerUILookAndFeel
                 || slot == LookAndFeelSlot::presetExplorerLookAndFeel)
            expected = 0xff00000b;

        // The module name is printed on failure, because the slot number alone would not say which
        // look-and-feel is wrong.
        EXPECT_EQ (argb (*lf, CustomLookAndFeel::padXColour), expected) << lf->moduleName;
    }

    singleton.deleteLookAndFeels();
}
