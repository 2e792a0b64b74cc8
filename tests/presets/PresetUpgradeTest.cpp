/*
 * Runs the preset upgrade on hand-built PARAMETERS trees, without a processor or files. A tree
 * gets a version and perhaps a few parameters, applyPresetParameters changes it in place, and the
 * tests look at which parameters were added, converted or removed. The version decides which steps
 * run, so the versions in the tables sit just before, on or after the points where a step stops
 * applying. Version comparison and the insertion of defaults, on which the steps rest, are tested
 * on their own first.
 */
#include <gtest/gtest.h>

#include "presets/PresetUpgrade.h"

using namespace zyo;

namespace
{
// Null gives a tree without a Version property, which the upgrade treats as older than any
// numbered one.
juce::ValueTree paramsOfVersion (const char* version)
{
    juce::ValueTree tree ("PARAMETERS");

    if (version != nullptr)
        tree.setProperty ("Version", version, nullptr);

    return tree;
}

// Gives a void value when the parameter is missing, which reads as 0 once cast. Where absence
// matters, hasParam tells the two apart.
juce::var valueOf (const juce::ValueTree& tree, const char* id)
{
    return tree.getChildWithProperty ("id", juce::String (id)).getProperty ("value");
}

bool hasParam (const juce::ValueTree& tree, const char* id)
{
    return tree.getChildWithProperty ("id", juce::String (id)).isValid();
}
} // namespace

TEST (PresetUpgrade, CompareVersionsFieldByField)
{
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] {
        { "1.2.6.3", "1.2.6.4", -1 }, { "1.10", "1.9", 1 },       { "1.2", "1.2.0.0", 0 },   { "", "0", 0 },
        { "", "", 0 },                { "1.2.0.1", "1.2", 1 },    { "1.4b", "1.4", 0 },      { "1.x", "1.0", 0 },
        { "1..2", "1.0.2", 0 },       { " 2", "1.9", 1 },         { "-1", "0", -1 },         { "1.2.6.4", "1.2.6.4", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetUpgrade::compareVersions (c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// Adding A, B and then A again must leave two children, with A still first and now 5.0. Replacing
// in place keeps ids unique and the order of the file stable.
TEST (PresetUpgrade, AddDefaultParamReplacesInPlaceOrAppends)
{
    auto tree = paramsOfVersion ("1.0");
    PresetUpgrade::addDefaultParam (tree, "A", 1.0);
    PresetUpgrade::addDefaultParam (tree, "B", 2.0);
    PresetUpgrade::addDefaultParam (tree, "A", 5.0);

    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0)["id"].toString(), "A");
    EXPECT_DOUBLE_EQ ((double) tree.getChild (0)["value"], 5.0);
    EXPECT_EQ (tree.getChild (1)["id"].toString(), "B");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "PARAM");
    // The property order is checked because it becomes the attribute order in the saved file.
    EXPECT_EQ (tree.getChild (1).getPropertyName (0).toString(), "id");
    EXPECT_EQ (tree.getChild (1).getPropertyName (1).toString(), "value");
}

// Each row gives a start version, some parameters it must gain and some it must not, so a step
// that runs too early or too late is caught from both sides.
TEST (PresetUpgrade, StepsRunByCheckpoint)
{
    struct Case
    {
        const char* version;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };

    const Case cases[] {
        { "1.2.5.0", { "OUT_MAIN_LEVEL" }, { "NOISE_LEVEL_", "ZYOSC_DOWNSAMPLE_", "LADDER_FREQ" } },
        { "1.2.4.9", { "NOISE_LEVEL_", "OUT_MAIN_LEVEL" }, { "ZYOSC_DOWNSAMPLE_" } },
        { "1.1.1.2", { "VPS_SUB_MODE_", "LFO1_RATE", "PIM2_CONTRAST", "XPANDER_FREQ", "OUT_MAIN_LEVEL" }, { "OSC_TYPE_", "LADDER_FREQ" } },
        { "1.2.6.3", {}, { "OUT_MAIN_LEVEL", "NOISE_LEVEL_" } },
        { "1.3.0.0", {}, { "OUT_MAIN_LEVEL" } },
        { "1.0.0.0", { "VOICES_ENABLED_NUM_0", "VOICES_ENABLED_NUM_7", "LADDER_FREQ", "ENVELOPE_CURVES", "OSC_TYPE_",
                       "DSLOPE1_ENV2_KEYBOARD_ENABLED", "VOICE_OCTAVE_SWITCH_7", "MPE_ENABLED", "WESTCOAST_MIRROR",
                       "ZYOSC_BITDEPTH_", "OUT_MAIN_LEVEL" }, {} },
    };

    for (const auto& c : cases)
    {
        auto tree = paramsOfVersion (c.version);
        PresetUpgrade::applyPresetParameters (tree);

        for (auto* id : c.present)
            EXPECT_TRUE (hasParam (tree, id)) << c.version << " should gain " << id;

        for (auto* id : c.absent)
            EXPECT_FALSE (hasParam (tree, id)) << c.version << " should not gain " << id;

        // The result always bears the current version, even when the tree came from a newer one.
        EXPECT_EQ (tree["Version"].toString(), "1.2.6.4");
    }
}

// The defaults must have the right type and not just the right value, since the type decides how
// they are written out as text.
TEST (PresetUpgrade, OldestTreeGetsTypedValues)
{
    auto tree = paramsOfVersion ("1.0.0.0");
    tree.setProperty ("presetName", "Bells ", nullptr);
    EXPECT_TRUE (PresetUpgrade::applyPresetParameters (tree));

    EXPECT_TRUE (valueOf (tree, "VOICES_ENABLED_NUM_3").isBool());
    EXPECT_TRUE ((bool) valueOf (tree, "VOICES_ENABLED_NUM_3"));
    EXPECT_TRUE (valueOf (tree, "OSC_TYPE_").isInt());
    EXPECT_EQ ((int) valueOf (tree, "VPS_RETRIG_MODE_"), 2);
    EXPECT_TRUE (valueOf (tree, "LADDER_RES").isDouble());
    // The default is the float nearest to 0.05 widened to double, so the longer number is
    // expected. Comparing text checks what would end up in a file.
    EXPECT_EQ (valueOf (tree, "LADDER_RES").toString(), juce::var (0.05000000074505806).toString());
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "DSLOPE1_ENV2_BEAT_DIVISION"), 7.0);
    EXPECT_DOUBLE_EQ ((double) valueOf (tree, "LFO1_BEAT_DIVISION"), 6.0);
    EXPECT_EQ (tree["presetName"].toString(), "Bells");
    EXPECT_TRUE ((bool) tree["Protected"]);
    EXPECT_EQ (tree["Genre"].toString(), "");
    EXPECT_TRUE (tree.hasProperty ("Description"));
}

// In trees of this age a trailing space in the name marks a factory preset. The upgrade turns it
// into the Protected property and strips it; an empty name is not a marker. An existing
// Description is emptied in all cases.
TEST (PresetUpgrade, FactoryMarkerOnlyWithTrailingSpace)
{
    struct Case { const char* name; const char* expectedName; bool expectedProtected; };
    const Case cases[] { { "Bells ", "Bells", true }, { "Bells", "Bells", false }, { "", "", false } };

    for (const auto& c : cases)
    {
        auto tree = paramsOfVersion ("1.1.0.0");
        tree.setProperty ("presetName", c.name, nullptr);
        tree.setProperty ("Description", "old", nullptr);
        PresetUpgrade::applyPresetParameters (tree);

        EXPECT_EQ (tree["presetName"].toString(), c.expectedName);
        EXPECT_EQ ((bool) tree["Protected"], c.expectedProtected);
        EXPECT_EQ (tree["Description"].toString(), "");
    }
}

// Stored indices from 0 to 5 move up by four, and values outside that range stay. The value is cut
// to a whole number first, so 5.9 counts as 5 and becomes 9. Text is accepted as well, so \"3.0\"
// gives 7, and 1.0e30, far beyond an int, comes back unchanged.
TEST (PresetUpgrade, BeatDivisionShift)
{
    struct Case { juce::var before; double after; };
    const Case cases[] { { 5.0, 9.0 }, { 0.0, 4.0 }, { 6.0, 6.0 }, { -1.0, -1.0 }, { "3.0", 7.0 }, { 5.9, 9.0 }, { 1.0e30, 1.0e30 } };

    for (const auto& c : cases)
    {
        auto tree = paramsOfVersion ("1.2.0.2");
        PresetUpgrade::addDefaultParam (tree, "LFO2_BEAT_DIVISION", c.before);
        PresetUpgrade::applyPresetParameters (tree);
        EXPECT_DOUBLE_EQ ((double) valueOf (tree, "LFO2_BEAT_DIVISION"), c.after) << c.before.toString();
    }

    // A child without a value is left alone.
    auto tree = paramsOfVersion ("1.2.0.2");
    juce::ValueTree bare ("PARAM");
    bare.setProperty ("id", "LFO1_BEAT_DIVISION", nullptr);
    tree.appendChild (bare, nullptr);
    PresetUpgrade::applyPresetParameters (tree);
    // The local handle shares its node with the tree, so it would show a value that the upgrade
    // had added there.
    EXPECT_FALSE (bare.hasProperty ("value"));
}

// OUT_LEVEL is renamed to OUT_DRIVE and its value wins over a drive already present, in whichever
// order the two appear.
TEST (PresetUpgrade, OutputLevelBecomesDrive)
{
    // Counting is needed because valueOf stops at the first match and would not reveal a second
    // OUT_DRIVE.
    const auto countOf = [] (const juce::ValueTree& tree, const char* id)
    {
        int count = 0;

        for (const auto& child : tree)
            count += child["id"].toString() == id ? 1 : 0;

        return count;
    };

    // Files of that time carry OUT_DRIVE as well, before or after OUT_LEVEL.
    for (const bool driveFirst : { true, false })
    {
        auto tree = paramsOfVersion ("1.2.5.0");

        if (driveFirst)
            PresetUpgrade::addDefaultParam (tree, "OUT_DRIVE", -12.0);

        PresetUpgrade::addDefaultParam (tree, "OUT_LEVEL", -3.5);

        if (! driveFirst)
            PresetUpgrade::addDefaultParam (tree, "OUT_DRIVE", -12.0);

        PresetUpgrade::applyPresetParameters (tree);

        EXPECT_DOUBLE_EQ ((double) valueOf (tree, "OUT_DRIVE"), -3.5);
        EXPECT_EQ (countOf (tree, "OUT_DRIVE"), 1);
        EXPECT_DOUBLE_EQ ((double) valueOf (tree, "OUT_MAIN_LEVEL"), 0.0);
        EXPECT_FALSE (hasParam (tree, "OUT_LEVEL"));
    }

    // Without OUT_LEVEL an existing OUT_DRIVE stays as it is.
    auto plain = paramsOfVersion ("1.2.5.0");
    PresetUpgrade::addDefaultParam (plain, "OUT_DRIVE", -7.0);
    PresetUpgrade::applyPresetParameters (plain);
    EXPECT_DOUBLE_EQ ((double) valueOf (plain, "OUT_DRIVE"), -7.0);
}

// The result tells the caller whether the tree was altered, so a current tree without embedded
// routing must give false.
TEST (PresetUpgrade, ApplyReportsChanges)
{
    auto current = paramsOfVersion ("1.2.6.4");
    EXPECT_FALSE (PresetUpgrade::applyPresetParameters (current));

    auto withModulation = paramsOfVersion ("1.2.6.4");
    // Two routing nodes with a parameter between them: both must go and the PARAM must stay, so
    // removal cannot stop at the first match.
    withModulation.appendChild (juce::ValueTree ("MODULATION_SYSTEM"), nullptr);
    withModulation.appendChild (juce::ValueTree ("PARAM"), nullptr);
    withModulation.appendChild (juce::ValueTree ("MODULATION_SYSTEM"), nullptr);
    EXPECT_TRUE (PresetUpgrade::applyPresetParameters (withModulation));
    EXPECT_EQ (withModulation.getNumChildren(), 1);

    auto newer = paramsOfVersion ("1.3.0.0");
    // No parameter is added, but the version label changes, and that alone counts as a change.
    EXPECT_TRUE (PresetUpgrade::applyPresetParameters (newer));
    EXPECT_EQ (newer.getNumChildren(), 0);
    EXPECT_EQ (newer["Version"].toString(), "1.2.6.4");

    auto missing = paramsOfVersion (nullptr);
    EXPECT_TRUE (PresetUpgrade::applyPresetParameters (missing));
    EXPECT_TRUE (hasParam (missing, "VOICES_ENABLED_NUM_0"));
    // A second run finds nothing left to do, which shows that one pass brings even the oldest tree
    // fully up to date.
    EXPECT_FALSE (PresetUpgrade::applyPresetParameters (missing));
}
