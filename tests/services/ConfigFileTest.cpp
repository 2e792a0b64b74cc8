#include <gtest/gtest.h>

#include "services/ConfigFile.h"
#include "services/ServicesTestSupport.h"

#include <functional>

using namespace zyo;

using zyo::test::writeFile;

namespace
{
juce::File configPath() { return ZYOPaths::configFile(); }

std::unique_ptr<juce::XmlElement> readConfigXml()
{
    return juce::parseXML (configPath().loadFileAsString());
}

juce::String configWith (const juce::String& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n" + elements + "\n</Config>\n";
}

class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override { zyo::test::removeZyoFolder(); }
};

struct ExpectedKey
{
    const char* name;
    const char* value;   // null: a floating value checked separately
    bool hasComment;
};

// File order, default values, and whether the element carries a comment.
const ExpectedKey defaultFileKeys[] = {
    { "Version", "1.2.6.4", true },
    { "Chaos_Graph_Preset_Quality", "4", true },
    { "Chaos_Graph_Array_Size", "1000", true },
    { "Chaos_Graph_Refresh_Rate", "20", true },
    { "Chaos_Graph_Alpha", nullptr, true },
    { "Chaos_Graph_Pseudo_Oscilloscope_Points", "1000", true },
    { "Aggressive_Oscillators_Bypass", "0", true },
    { "General_Oversampling_Factor", "2", true },
    { "General_Oversampling_Factor_SampleRate_Limit", "200000", true },
    { "MODULATION_SAMPLE_RATE", "512", true },
    { "Sparks_And_Glitter", "1", false },
    { "Pitch_Compensation_Rounds", "10", true },
    { "Pitch_Compensation_Filter_Mode", "1", true },
    { "Lock_Icon_Style", "0", true },
    { "Username", "", true },
    { "Theme_Name", "Default", true },
    { "Screen_Scale", nullptr, true },
    { "MPE_Mode", "0", true },
    { "OpenGL_Enabled", "1", true },
    { "Classic_MIDI_PitchBend_Range", "2", true },
    { "MPE_PitchBend_Range", "48", true },
    { "Slide_Mode", "0", true },
    { "Slide_Dynamic_Full_Range", "0", true },
    { "Show_Demo_Banks", "0", true },
    { "Show_Dev_Banks", "0", true },
    { "Show_Beta_Banks", "0", true },
    { "Dont_Show_MPE_Popup", "0", true },
};

void expectDefaultFile()
{
    const auto raw = configPath().loadFileAsString();
    EXPECT_TRUE (raw.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (raw.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";

    const auto xml = readConfigXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Config");
    ASSERT_EQ (xml->getNumChildElements(), (int) std::size (defaultFileKeys));

    for (int i = 0; i < xml->getNumChildElements(); ++i)
    {
        const auto& expected = defaultFileKeys[i];
        const auto* e = xml->getChildElement (i);
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (e->getTagName(), expected.name);
        EXPECT_EQ (e->hasAttribute ("comment"), expected.hasComment);
        EXPECT_TRUE (e->hasAttribute ("value"));

        if (expected.hasComment)
        {
            EXPECT_TRUE (e->getStringAttribute ("comment").isNotEmpty());
            EXPECT_EQ (e->getAttributeName (0), "comment") << "comment comes before value";
        }

        if (expected.value != nullptr)
        {
            EXPECT_EQ (e->getStringAttribute ("value"), expected.value);
        }
    }

    // Floating values are the double text of the single-precision value.
    EXPECT_EQ ((float) xml->getChildByName ("Chaos_Graph_Alpha")->getDoubleAttribute ("value"), 0.3f);
    EXPECT_EQ (xml->getChildByName ("Chaos_Graph_Alpha")->getStringAttribute ("value"), "0.300000011920929");
    EXPECT_NE (xml->getChildByName ("Chaos_Graph_Alpha")->getStringAttribute ("value"), "0.3");
    EXPECT_EQ (xml->getChildByName ("Screen_Scale")->getDoubleAttribute ("value"), 1.0);
    EXPECT_EQ (xml->getChildByName ("GodMode"), nullptr);
    EXPECT_TRUE (xml->getChildByName ("Slide_Dynamic_Full_Range")->getStringAttribute ("comment").containsChar ((juce::juce_wchar) 0x00b1));
    EXPECT_EQ (xml->getChildByName ("Version")->getStringAttribute ("comment"), "DO NOT EDIT VERSION NUMBER");
}

void expectDefaultRecord (const ConfigFile& c)
{
    EXPECT_EQ (c.chaosGraphPresetQuality, 4);
    EXPECT_EQ (c.generalOversamplingFactor, 2);
    EXPECT_EQ (c.generalOversamplingSampleRateLimit, 200000);
    EXPECT_EQ (c.modulationSampleRate, 512);
    EXPECT_EQ (c.pitchCompensationRounds, 10);
    EXPECT_EQ (c.pitchCompensationFilterMode, 1);
    EXPECT_EQ (c.lockIconStyle, 0);
    EXPECT_TRUE (c.sparksAndGlitter);
    EXPECT_FALSE (c.aggressiveOscillatorsBypass);
    EXPECT_FALSE (c.godMode);
    EXPECT_EQ (c.username, "");
    EXPECT_EQ (c.themeName, "Default");
    EXPECT_EQ (c.screenScale, 1.0f);
    EXPECT_FALSE (c.mpeMode);
    EXPECT_TRUE (c.openGLEnabled);
    EXPECT_EQ (c.classicMidiPitchBendRange, 2);
    EXPECT_EQ (c.mpePitchBendRange, 48);
    EXPECT_EQ (c.slideMode, 0);
    EXPECT_FALSE (c.slideDynamicFullRange);
    EXPECT_FALSE (c.showDemoBanks);
    EXPECT_FALSE (c.showDevBanks);
    EXPECT_FALSE (c.showBetaBanks);
    EXPECT_FALSE (c.dontShowMpePopup);
    // The visualisation settings follow quality preset 4, as they do at every later start.
    EXPECT_EQ (c.chaosGraphArraySize, 5000);
    EXPECT_EQ (c.chaosGraphRefreshRate, 30);
    EXPECT_EQ (c.chaosGraphAlpha, 0.1f);
    EXPECT_EQ (c.chaosGraphPseudoOscilloscopePoints, 1000);
}
} // namespace

TEST_F (ConfigFileTest, FirstStartCreatesFolderAndDefaultFile)
{
    ASSERT_FALSE (ZYOPaths::rootFolder().exists());
    ConfigFile config;
    EXPECT_EQ (config.getConfigFilePath(), configPath());
    EXPECT_TRUE (ZYOPaths::rootFolder().isDirectory());
    expectDefaultFile();
    expectDefaultRecord (config);
}

// Files that cannot be used are replaced by the default file; the record keeps its defaults.
TEST_F (ConfigFileTest, UnusableFilesAreReplacedByTheDefaultFile)
{
    struct Case
    {
        const char* label;
        std::function<void()> prepare;
    };

    const Case cases[] = {
        { "empty", [] { writeFile (configPath(), {}); } },
        { "not XML", [] { writeFile (configPath(), "MPE_Mode = 1\nthis is not xml"); } },
        { "truncated", [] { writeFile (configPath(), "<?xml version=\"1.0\"?>\n<Config>\n  <MPE_Mode value=\"1\"/>\n  <Slide_Mo"); } },
        { "binary", [] { configPath().getParentDirectory().createDirectory(); configPath().replaceWithData ("\x00\xff\xfe\x01\x02", 5); } },
        { "larger than the cap", [] { writeFile (configPath(), configWith ("<MPE_Mode value=\"1\"/>") + juce::String::repeatedString ("<!-- padding -->", 70000)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        zyo::test::removeZyoFolder();
        c.prepare();
        ConfigFile config;
        expectDefaultRecord (config);
        expectDefaultFile();
    }
}

// A file that is there but cannot be used is kept beside as "conf.etti.bad" (one copy, replaced
// by the next) before the default file is written; a usable or missing file leaves none.
TEST_F (ConfigFileTest, AnUnusableFileIsKeptBesideBeforeTheDefaultsReplaceIt)
{
    const auto bad = configPath().getSiblingFile ("conf.etti.bad");
    const auto deep = configWith ("<MPE_Mode value=\"1\"/>" + juce::String::repeatedString ("<a>", 30000)
                                  + juce::String::repeatedString ("</a>", 30000));

    struct Case
    {
        const char* label;
        juce::String text;
    };

    const Case cases[] = {
        { "not XML", "MPE_Mode = 1\nmy hand-made settings" },
        { "truncated", "<?xml version=\"1.0\"?>\n<Config>\n  <MPE_Mode value=\"1\"/>\n  <Slide_Mo" },
        { "nested too deeply", deep },
        { "larger than the cap", configWith ("<MPE_Mode value=\"1\"/>") + juce::String::repeatedString ("<!-- padding -->", 70000) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        writeFile (configPath(), c.text);
        ConfigFile config;
        expectDefaultRecord (config);
        expectDefaultFile();
        EXPECT_EQ (bad.loadFileAsString(), c.text) << "the last unusable file, kept whole";
    }

    // A usable file, and then no file at all, leave the kept copy as it is.
    for (const bool usable : { true, false })
    {
        if (usable)
            writeFile (configPath(), configWith ("<MPE_Mode value=\"1\"/>"));
        else
            configPath().deleteFile();
        ConfigFile config;
        EXPECT_EQ (config.mpeMode.load(), usable);
        EXPECT_EQ (bad.loadFileAsString(), cases[std::size (cases) - 1].text);
    }
}

TEST_F (ConfigFileTest, ExternalEntitiesAreNotResolved)
{
    const auto secret = ZYOPaths::rootFolder().getChildFile ("secret.txt");
    writeFile (secret, "leaked");
    writeFile (configPath(), "<?xml version=\"1.0\"?>\n<!DOCTYPE Config [<!ENTITY x SYSTEM \"secret.txt\">]>\n"
                             "<Config><Version value=\"1.2.6.4\"/><Username value=\"&x;\"/></Config>");
    ConfigFile config;
    EXPECT_FALSE (config.username.contains ("leaked"));
}

struct ClampCase
{
    const char* key;
    const char* stored;      // null: element present without "value"
    bool manualQuality;
    double expected;
    std::function<double (const ConfigFile&)> field;
};

static void PrintTo (const ClampCase& c, std::ostream* os)
{
    *os << c.key << " = " << (c.stored != nullptr ? c.stored : "(no value)") << (c.manualQuality ? " (manual quality)" : "");
}

class ConfigFileClampTest : public ConfigFileTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P (ConfigFileClampTest, StoredValueIsLimited)
{
    const auto& c = GetParam();
    juce::String elements = "<Version value=\"1.2.6.4\"/>\n";

    if (c.manualQuality && juce::String (c.key) != "Chaos_Graph_Preset_Quality")
        elements << "<Chaos_Graph_Preset_Quality value=\"-1\"/>\n";

    if (c.stored != nullptr)
        elements << "<" << c.key << " value=\"" << c.stored << "\"/>";
    else
        elements << "<" << c.key << "/>";

    writeFile (configPath(), configWith (elements));
    ConfigFile config;
    EXPECT_DOUBLE_EQ (c.field (config), c.expected) << c.key << " = " << (c.stored ? c.stored : "(no value)");
}

#define FIELD(name) [] (const ConfigFile& c) { return (double) c.name; }

INSTANTIATE_TEST_SUITE_P (Limits, ConfigFileClampTest, ::testing::Values (
    ClampCase { "Chaos_Graph_Preset_Quality", "-7", false, -1, FIELD (chaosGraphPresetQuality) },
    ClampCase { "Chaos_Graph_Preset_Quality", "9", false, 4, FIELD (chaosGraphPresetQuality) },
    ClampCase { "Chaos_Graph_Preset_Quality", "abc", false, 0, FIELD (chaosGraphPresetQuality) },
    ClampCase { "Chaos_Graph_Preset_Quality", "99999999999999999999", false, 4, FIELD (chaosGraphPresetQuality) },
    ClampCase { "Chaos_Graph_Preset_Quality", nullptr, false, 4, FIELD (chaosGraphPresetQuality) },
    ClampCase { "Chaos_Graph_Array_Size", "100", true, 250, FIELD (chaosGraphArraySize) },
    ClampCase { "Chaos_Graph_Array_Size", "20000", true, 15000, FIELD (chaosGraphArraySize) },
    ClampCase { "Chaos_Graph_Array_Size", "  3000xyz", true, 3000, FIELD (chaosGraphArraySize) },
    ClampCase { "Chaos_Graph_Refresh_Rate", "1", true, 5, FIELD (chaosGraphRefreshRate) },
    ClampCase { "Chaos_Graph_Refresh_Rate", "999", true, 240, FIELD (chaosGraphRefreshRate) },
    ClampCase { "Chaos_Graph_Alpha", "0", true, 0.01f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Alpha", "2", true, 1.0f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Alpha", "nan", true, 0.3f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Alpha", "inf", true, 0.3f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Alpha", "1e999", true, 0.3f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Alpha", "1e300", true, 1.0f, FIELD (chaosGraphAlpha) },
    ClampCase { "Chaos_Graph_Pseudo_Oscilloscope_Points", "50", true, 100, FIELD (chaosGraphPseudoOscilloscopePoints) },
    ClampCase { "Chaos_Graph_Pseudo_Oscilloscope_Points", "5000", true, 1000, FIELD (chaosGraphPseudoOscilloscopePoints) },
    ClampCase { "Screen_Scale", "3", false, 1.5f, FIELD (screenScale) },
    ClampCase { "Screen_Scale", "0.1", false, 0.5f, FIELD (screenScale) },
    ClampCase { "Screen_Scale", "-nan", false, 1.0f, FIELD (screenScale) },
    ClampCase { "Screen_Scale", "-inf", false, 1.0f, FIELD (screenScale) },
    ClampCase { "MODULATION_SAMPLE_RATE", "100", false, 256, FIELD (modulationSampleRate) },
    ClampCase { "MODULATION_SAMPLE_RATE", "4096", false, 2048, FIELD (modulationSampleRate) },
    ClampCase { "General_Oversampling_Factor", "-1", false, 0, FIELD (generalOversamplingFactor) },
    ClampCase { "General_Oversampling_Factor", "9", false, 4, FIELD (generalOversamplingFactor) },
    ClampCase { "General_Oversampling_Factor_SampleRate_Limit", "9000000", false, 8000000, FIELD (generalOversamplingSampleRateLimit) },
    ClampCase { "General_Oversampling_Factor_SampleRate_Limit", "-5", false, 0, FIELD (generalOversamplingSampleRateLimit) },
    ClampCase { "General_Oversampling_Factor_SampleRate_Limit", "4294967296", false, 8000000, FIELD (generalOversamplingSampleRateLimit) },
    ClampCase { "Classic_MIDI_PitchBend_Range", "0", false, 1, FIELD (classicMidiPitchBendRange) },
    ClampCase { "Classic_MIDI_PitchBend_Range", "30", false, 24, FIELD (classicMidiPitchBendRange) },
    ClampCase { "MPE_PitchBend_Range", "96", false, 48, FIELD (mpePitchBendRange) },
    ClampCase { "MPE_PitchBend_Range", "6", false, 12, FIELD (mpePitchBendRange) },
    ClampCase { "MPE_PitchBend_Range", nullptr, false, 24, FIELD (mpePitchBendRange) },
    ClampCase { "Slide_Mode", "5", false, 2, FIELD (slideMode) },
    ClampCase { "Slide_Mode", "-1", false, 0, FIELD (slideMode) },
    ClampCase { "Pitch_Compensation_Filter_Mode", "2", false, 1, FIELD (pitchCompensationFilterMode) },
    ClampCase { "Pitch_Compensation_Filter_Mode", "-3", false, 0, FIELD (pitchCompensationFilterMode) },
    ClampCase { "Pitch_Compensation_Filter_Mode", "0", false, 0, FIELD (pitchCompensationFilterMode) },
    ClampCase { "Lock_Icon_Style", "5", false, 1, FIELD (lockIconStyle) },
    ClampCase { "Lock_Icon_Style", "x", false, 0, FIELD (lockIconStyle) },
    ClampCase { "Pitch_Compensation_Rounds", "0", false, 1, FIELD (pitchCompensationRounds) },
    ClampCase { "Pitch_Compensation_Rounds", "500", false, 100, FIELD (pitchCompensationRounds) },
    ClampCase { "Show_Demo_Banks", nullptr, false, 1, FIELD (showDemoBanks) },
    ClampCase { "Show_Demo_Banks", "", false, 0, FIELD (showDemoBanks) },
    ClampCase { "MPE_Mode", "  yes", false, 1, FIELD (mpeMode.load()) },
    ClampCase { "MPE_Mode", "True", false, 1, FIELD (mpeMode.load()) },
    ClampCase { "MPE_Mode", "1", false, 1, FIELD (mpeMode.load()) },
    ClampCase { "MPE_Mode", "0", false, 0, FIELD (mpeMode.load()) },
    ClampCase { "MPE_Mode", "no", false, 0, FIELD (mpeMode.load()) },
    ClampCase { "MPE_Mode", "false", false, 0, FIELD (mpeMode.load()) },
    ClampCase { "OpenGL_Enabled", "", false, 0, FIELD (openGLEnabled) },
    ClampCase { "OpenGL_Enabled", nullptr, false, 1, FIELD (openGLEnabled) },
    ClampCase { "GodMode", "y", false, 1, FIELD (godMode) },
    ClampCase { "Sparks_And_Glitter", "0", false, 0, FIELD (sparksAndGlitter) }),
    [] (const ::testing::TestParamInfo<ClampCase>& paramInfo) { return std::to_string (paramInfo.index) + "_" + paramInfo.param.key; });

#undef FIELD

TEST_F (ConfigFileTest, OldVersionIsRewrittenAndPresetDecidesTheVisualisation)
{
    writeFile (configPath(), configWith ("<Version value=\"1.2.6.3\"/>\n<Chaos_Graph_Preset_Quality value=\"2\"/>\n"
                                         "<Chaos_Graph_Array_Size value=\"12000\"/>\n<Chaos_Graph_Refresh_Rate value=\"200\"/>\n"
                                         "<Chaos_Graph_Alpha value=\"0.9\"/>\n<Chaos_Graph_Pseudo_Oscilloscope_Points value=\"7000\"/>\n"
                                         "<Username value=\"Ada\"/>"));
    ConfigFile config;
    EXPECT_EQ (config.chaosGraphPresetQuality, 2);
    EXPECT_EQ (config.chaosGraphArraySize, 1000);
    EXPECT_EQ (config.chaosGraphRefreshRate, 25);
    EXPECT_EQ (config.chaosGraphAlpha, 0.3f);
    EXPECT_EQ (config.chaosGraphPseudoOscilloscopePoints, 1000);
    EXPECT_EQ (config.username, "Ada");

    const auto xml = readConfigXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("Version")->getStringAttribute ("value"), "1.2.6.4");
    // The manual values stay in the file untouched.
    EXPECT_EQ (xml->getChildByName ("Chaos_Graph_Array_Size")->getStringAttribute ("value"), "12000");
}

TEST_F (ConfigFileTest, ManualQualityPointsAreBoundedByTheArraySizeJustRead)
{
    writeFile (configPath(), configWith ("<Version value=\"1.2.6.4\"/><Chaos_Graph_Preset_Quality value=\"-1\"/>"
                                         "<Chaos_Graph_Pseudo_Oscilloscope_Points value=\"5000\"/><Chaos_Graph_Array_Size value=\"3000\"/>"));
    ConfigFile config;
    EXPECT_EQ (config.chaosGraphArraySize, 3000);
    EXPECT_EQ (config.chaosGraphPseudoOscilloscopePoints, 3000);
}

TEST_F (ConfigFileTest, NamesMatchIgnoringCaseAttributesDoNot)
{
    writeFile (configPath(), configWith ("<version value=\"1.2.6.4\"/>\n<mpe_mode Value=\"1\"/>\n"
                                         "<Slide_Mode value=\"1\"/>\n<Slide_Mode value=\"2\"/>\n<SHOW_DEV_BANKS value=\"1\"/>"));
    ConfigFile config;
    EXPECT_FALSE (config.mpeMode) << "an attribute spelt Value is not the value";
    EXPECT_EQ (config.slideMode, 1) << "the first of two elements counts";
    EXPECT_TRUE (config.showDevBanks);

    const auto xml = readConfigXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "version") << "the existing element was used, not a new one";
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), "1.2.6.4");
}

TEST_F (ConfigFileTest, CompleteFileWithoutGodModeIsNotRewritten)
{
    {
        ConfigFile first;
    }
    const auto before = configPath().loadFileAsString();
    // An unknown element proves whether the file was written again.
    writeFile (configPath(), before.replace ("</Config>", "<Extra value=\"7\"/></Config>"));
    const auto content = configPath().loadFileAsString();

    ConfigFile second;
    EXPECT_FALSE (second.godMode);
    EXPECT_EQ (configPath().loadFileAsString(), content);
}

TEST_F (ConfigFileTest, MissingKeysAreAppendedAndUnknownElementsSurviveTheRewrite)
{
    writeFile (configPath(), configWith ("<Version value=\"1.2.6.4\"/>\n<Unknown value=\"keep me\"/>\n<MPE_Mode value=\"1\"/>"));
    ConfigFile config;
    EXPECT_TRUE (config.mpeMode);

    const auto xml = readConfigXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "Version");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "Unknown");
    EXPECT_EQ (xml->getChildElement (2)->getTagName(), "MPE_Mode");

    const auto* sparks = xml->getChildByName ("Sparks_And_Glitter");
    ASSERT_NE (sparks, nullptr);
    EXPECT_EQ (sparks->getNumAttributes(), 1);
    EXPECT_EQ (sparks->getStringAttribute ("value"), "1");
    EXPECT_EQ (xml->getChildByName ("GodMode"), nullptr);
    // Appended keys come last, in visiting order.
    EXPECT_EQ (xml->getChildElement (3)->getTagName(), "Chaos_Graph_Preset_Quality");
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getTagName(), "Dont_Show_MPE_Popup");

    ASSERT_TRUE (config.save());
    const auto saved = readConfigXml();
    EXPECT_EQ (saved->getChildByName ("Unknown"), nullptr);
}

TEST_F (ConfigFileTest, SaveWritesEveryFieldInStandardOrderWithGodModeLast)
{
    writeFile (configPath(), configWith ("<Version value=\"1.2.6.4\"/><Chaos_Graph_Preset_Quality value=\"3\"/>"
                                         "<Pitch_Compensation_Rounds value=\"42\"/><Pitch_Compensation_Filter_Mode value=\"0\"/>"
                                         "<Lock_Icon_Style value=\"1\"/><Username value=\"Ada\"/><GodMode value=\"1\"/>"));
    ConfigFile loaded;
    loaded.mpeMode = true;
    loaded.slideMode = 2;
    loaded.screenScale = 1.25f;
    loaded.themeName = "Night";
    ASSERT_TRUE (loaded.save());

    const auto xml = readConfigXml();
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), (int) std::size (defaultFileKeys) + 1);

    for (int i = 0; i < (int) std::size (defaultFileKeys); ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), defaultFileKeys[i].name);

    const auto* god = xml->getChildElement (xml->getNumChildElements() - 1);
    EXPECT_EQ (god->getTagName(), "GodMode");
    EXPECT_EQ (god->getNumAttributes(), 1);
    EXPECT_EQ (god->getStringAttribute ("value"), "1");

    const auto value = [&xml] (const char* key) { return xml->getChildByName (key)->getStringAttribute ("value"); };
    // Preset 3's values go into the four manual keys.
    EXPECT_EQ (value ("Chaos_Graph_Preset_Quality"), "3");
    EXPECT_EQ (value ("Chaos_Graph_Array_Size"), "2500");
    EXPECT_EQ (value ("Chaos_Graph_Refresh_Rate"), "25");
    EXPECT_EQ ((float) xml->getChildByName ("Chaos_Graph_Alpha")->getDoubleAttribute ("value"), 0.2f);
    EXPECT_EQ (value ("Chaos_Graph_Pseudo_Oscilloscope_Points"), "1000");
    // Hand-set values survive a save.
    EXPECT_EQ (value ("Pitch_Compensation_Rounds"), "42");
    EXPECT_EQ (value ("Pitch_Compensation_Filter_Mode"), "0");
    EXPECT_EQ (value ("Lock_Icon_Style"), "1");
    EXPECT_EQ (value ("Username"), "Ada");
    EXPECT_EQ (value ("MPE_Mode"), "1");
    EXPECT_EQ (value ("Slide_Mode"), "2");
    EXPECT_EQ (value ("Theme_Name"), "Night");
    EXPECT_EQ (xml->getChildByName ("Screen_Scale")->getDoubleAttribute ("value"), 1.25);

    // A reload gives back what was saved.
    ConfigFile reloaded;
    EXPECT_EQ (reloaded.pitchCompensationRounds, 42);
    EXPECT_EQ (reloaded.pitchCompensationFilterMode, 0);
    EXPECT_EQ (reloaded.lockIconStyle, 1);
    EXPECT_TRUE (reloaded.godMode);
    EXPECT_TRUE (reloaded.mpeMode);
    EXPECT_EQ (reloaded.screenScale, 1.25f);
}

TEST_F (ConfigFileTest, SaveLeavesNoTemporaryFilesAndFailsWithoutFolder)
{
    ConfigFile config;
    config.username = "Grace";
    ASSERT_TRUE (config.save());

    const auto files = ZYOPaths::rootFolder().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    const auto hidden = ZYOPaths::rootFolder().findChildFiles (juce::File::findFiles, false, "*");
    EXPECT_EQ (files.size(), 1);
    EXPECT_EQ (hidden.size(), 1) << "no temporary file beside the configuration";

    ASSERT_TRUE (ZYOPaths::rootFolder().deleteRecursively());
    EXPECT_FALSE (config.save());
    EXPECT_FALSE (ZYOPaths::rootFolder().exists()) << "save does not create the folder";
    EXPECT_EQ (config.username, "Grace");
}

TEST_F (ConfigFileTest, CreateDefaultXmlCarriesTheCurrentQualityOnly)
{
    ConfigFile config;
    config.chaosGraphPresetQuality = -1;
    config.username = "Someone";
    config.chaosGraphArraySize = 9000;
    const auto xml = config.createDefaultXml();
    EXPECT_EQ (xml->getChildByName ("Chaos_Graph_Preset_Quality")->getIntAttribute ("value"), -1);
    EXPECT_EQ (xml->getChildByName ("Username")->getStringAttribute ("value"), "");
    EXPECT_EQ (xml->getChildByName ("Chaos_Graph_Array_Size")->getIntAttribute ("value"), 1000);
    EXPECT_EQ (xml->getChildByName ("GodMode"), nullptr);
}

TEST (ConfigFileEntries, AddEntryWritesCommentThenValue)
{
    juce::XmlElement root ("Config");
    const auto* flag = ConfigFile::addEntry (root, "Flag", "a flag", true);
    const auto* number = ConfigFile::addEntry (root, "Number", "an integer", -12);
    const auto* real = ConfigFile::addEntry (root, "Real", "a double", 0.25);
    const auto* text = ConfigFile::addEntry (root, "Text", "a text", juce::String ("hello"));

    EXPECT_EQ (root.getNumChildElements(), 4);
    EXPECT_EQ (flag->getStringAttribute ("value"), "1");
    EXPECT_EQ (number->getStringAttribute ("value"), "-12");
    EXPECT_EQ (real->getDoubleAttribute ("value"), 0.25);
    EXPECT_EQ (text->getStringAttribute ("value"), "hello");

    for (const auto* e : { flag, number, real, text })
    {
        EXPECT_EQ (e->getAttributeName (0), "comment");
        EXPECT_EQ (e->getAttributeName (1), "value");
    }
}
