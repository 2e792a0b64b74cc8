/*
 * Brings a preset's parameter tree up to the current version by running a table of steps, each
 * tied to a checkpoint version. applyPresetParameters reads the tree's version once, runs the
 * steps with a newer checkpoint in table order, and stamps the current version last. Steps that
 * introduce parameters go through addDefaultParam, which overwrites a value already present, so a
 * step must reach only trees older than its checkpoint. Later steps can depend on earlier ones:
 * the output rename, for example, discards a default that a previous step may have added. The
 * caller's tree is edited in place, with no undo manager.
 */
#include "presets/PresetUpgrade.h"

#include "common/ParameterIds.h"
#include "common/ZYOVersion.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zyo
{
const juce::String PresetUpgrade::currentVersion { kVersionString };

namespace
{
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier versionProperty { "Version" };

// The name OUT_DRIVE had before version 1.2.6.3.
constexpr const char* legacyOutputLevelId = "OUT_LEVEL";

namespace ids = zyo::ids;

// Splits at each dot and keeps empty fields, so "1..2" gives "1", "" and "2", and a trailing dot
// adds an empty last field. Empty text gives no fields at all, which compareVersions then treats
// as zeros.
juce::StringArray versionFields (const juce::String& text)
{
    juce::StringArray fields;

    if (text.isEmpty())
        return fields;

    int start = 0;

    for (;;)
    {
        const auto dot = text.indexOfChar (start, '.');

        if (dot < 0)
        {
            fields.add (text.substring (start));
            return fields;
        }

        fields.add (text.substring (start, dot));
        start = dot + 1;
    }
}

using Defaults = std::initializer_list<std::pair<const char*, juce::var>>;

// The list is only read during the call. It must not be stored, because its backing array ends
// with the caller's full expression.
void addDefaults (juce::ValueTree& tree, Defaults defaults)
{
    for (const auto& [id, value] : defaults)
        PresetUpgrade::addDefaultParam (tree, juce::String (id), value);
}

// Appends the digits 0 to 7 to the base, so a base "X_" sets the eight IDs "X_0" to "X_7", all to
// the same value.
void addPerVoice (juce::ValueTree& tree, const char* base, const juce::var& value)
{
    for (int voice = 0; voice < 8; ++voice)
        PresetUpgrade::addDefaultParam (tree, juce::String (base) + juce::String (voice), value);
}

// A trailing space in the preset name is the mark of a factory preset. "Bass " becomes "Bass" with
// Protected true, while "Bass" keeps its name and gets Protected false. A missing name reads as
// empty text, so it counts as unmarked and no presetName is created.
void markFactoryPresets (juce::ValueTree& tree)
{
    const auto name = tree.getProperty ("presetName").toString();
    const bool factoryMarker = name.endsWithChar (' ');

    // The marker is evaluated before this trim removes it; testing the name afterwards would find
    // no factory presets.
    if (factoryMarker)
        tree.setProperty ("presetName", name.trim(), nullptr);

    tree.setProperty ("Protected", factoryMarker, nullptr);
    tree.setProperty ("Description", juce::String(), nullptr);
}

// Moves stored divisions 0..5 up by four, to 4..9, and leaves other values alone. A stored 3
// becomes 7, and 5.9 is truncated to 5 and becomes 9. The shift is not repeatable: a second run
// would take 0 from 4 to 8, so it relies on the version check to run once per tree.
void shiftBeatDivisions (juce::ValueTree& tree)
{
    for (auto* id : { ids::LFO1_BEAT_DIVISION, "LFO2_BEAT_DIVISION", "DSLOPE1_ENV1_BEAT_DIVISION", "DSLOPE1_ENV2_BEAT_DIVISION" })
    {
        auto child = tree.getChildWithProperty (idProperty, juce::String (id));

        // A child without a value would read as 0 and be given a value of 4, so it is passed over.
        if (! child.isValid() || ! child.hasProperty (valueProperty))
            continue;

        // Truncation toward zero lands in 0..5 exactly for values in (-1, 6); the
        // range test first keeps the float-to-int conversion defined.
        const auto value = (float) (double) child.getProperty (valueProperty);

        if (value > -1.0f && value < 6.0f)
            child.setProperty (valueProperty, (double) ((int) value + 4), nullptr);
    }
}

void renameOutputLevel (juce::ValueTree& tree)
{
    // The check comes first because addDefaultParam would reset an existing level to 0.
    if (! tree.getChildWithProperty (idProperty, juce::String (ids::OUT_MAIN_LEVEL)).isValid())
        PresetUpgrade::addDefaultParam (tree, juce::String (ids::OUT_MAIN_LEVEL), 0.0);

    // The renamed child must be the only OUT_DRIVE: the parameter state binds the
    // last child of an ID, so the default that an earlier step added (or a second
    // OUT_LEVEL) would otherwise replace the value being carried over.
    const auto isParam = [] (const juce::ValueTree& child, const char* id)
    { return child.hasType ("PARAM") && child.getProperty (idProperty).toString() == id; };

    // Stays invalid unless a legacy child is found. Once assigned, it refers to the same node as
    // the tree, so the rename below changes the tree itself.
    juce::ValueTree renamed;

    for (const auto& child : tree)
    {
        if (isParam (child, legacyOutputLevelId))
        {
            renamed = child;
            break;
        }
    }

    // With no legacy child there is nothing to carry over, and an existing OUT_DRIVE keeps its
    // value.
    if (! renamed.isValid())
        return;

    // Walks backwards so that a removal does not move the children still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);

        // ValueTree's != compares node identity, not content, so a second OUT_LEVEL with the same
        // value is still removed. With OUT_LEVEL at -6 and an added OUT_DRIVE at -12, the latter
        // goes and the former becomes OUT_DRIVE at -6.
        if (child != renamed && (isParam (child, ids::OUT_DRIVE) || isParam (child, legacyOutputLevelId)))
            tree.removeChild (i, nullptr);
    }

    renamed.setProperty (idProperty, juce::String (ids::OUT_DRIVE), nullptr);
}

// One table row. The step applies to trees strictly older than the checkpoint; a tree already at
// that version skips it.
struct UpgradeStep
{
    const char* checkpoint;
    std::function<void (juce::ValueTree&)> apply;
};

const std::vector<UpgradeStep>& upgradeSteps()
{
    static const std::vector<UpgradeStep> steps {
        { "1.0.0.1", [] (juce::ValueTree& t) { addPerVoice (t, ids::VOICES_ENABLED_NUM_, true); } },
        { "1.0.1.0", [] (juce::ValueTree& t) {
              // Long decimals in this table, such as 0.05000000074505806, are single-precision
              // values written out as doubles; this one is 0.05f.
              addDefaults (t, { { ids::LADDER_FREQ, 10000.0 }, { ids::LADDER_RES, 0.05000000074505806 }, { ids::LADDER_DRIVE, 1.0 } });
          } },
        { "1.0.1.1", [] (juce::ValueTree& t) { addDefaults (t, { { ids::LADDER_ENABLED, true } }); } },
        { "1.0.1.2", [] (juce::ValueTree& t) { addDefaults (t, { { ids::LADDER_KEYTRACK, 0.0 } }); } },
        { "1.0.1.3", [] (juce::ValueTree& t) {
              addDefaults (t, { { ids::CONTOUR_AMOUNT, 0.0 },
                                { ids::CONTOUR_ADSR_ATTACK, 0.20000000298023224 },
                                { ids::CONTOUR_ADSR_DECAY, 0.5 },
                                { ids::CONTOUR_ADSR_SUSTAIN, 0.0 },
                                { ids::ADSR_AMOUNT, 0.0 },
                                { ids::ADSR_ATTACK, 0.20000000298023224 },
                                { ids::ADSR_DECAY, 0.5 },
                                { ids::ADSR_SUSTAIN, 0.0 },
                                { ids::ADSR_RELEASE, 0.5 } });
          } },
        { "1.0.1.4", [] (juce::ValueTree& t) {
              // This OUT_DRIVE is provisional: renameOutputLevel removes it if the tree also holds
              // an OUT_LEVEL, whose value then takes its place.
              addDefaults (t, { { ids::VCA_AMOUNT, 1.0 }, { ids::VCA_VEL_AMOUNT, 0.0 }, { ids::OUT_DRIVE, -12.0 }, { ids::OUT_SOFT_CLIP, false } });
          } },
        { "1.0.1.5", [] (juce::ValueTree& t) {
              addDefaults (t, { { ids::PITCH_COMPENSATION_ENABLE, false }, { ids::PITCH_COMPENSATION_BIAS, 0.0 } });
          } },
        { "1.0.1.6", [] (juce::ValueTree& t) { addDefaults (t, { { ids::VOICES_SHUFFLE, true } }); } },
        { "1.0.1.7", [] (juce::ValueTree& t) { addDefaults (t, { { ids::ENVELOPE_CURVES, 0.800000011920929 } }); } },
        { "1.1.0.0", [] (juce::ValueTree& t) {
              addDefaults (t, { { ids::OSC_TYPE_, 0 },
                                { ids::VPS_D_VALUE_, 0.5 },
                                { ids::VPS_V_VALUE_, 0.5 },
                                { ids::VPS_FREQ, 440.0 },
                                { ids::VPS_SIZE_, 0.0 },
                                { ids::VPS_SPREAD_, 0.0 },
                                { ids::VPS_MIX_, 0.0 },
                                { ids::VPS_AA_ENABLED_, true },
                                { ids::VPS_MOD_D_, 0.0 },
                                { ids::VPS_MOD_V_, 0.0 },
                                { ids::VPS_RETRIG_MODE_, 2 },
                                { ids::LISSAJOU_FREQ_, 440.0 },
                                { ids::LISSAJOU_RATIO_, 1.0 },
                                { ids::LISSAJOU_PHASE_, 0.0 },
                                { ids::LISSAJOU_LFO_, true },
                                { ids::LISSAJOU_KEYTRACK_, 0.0 },
                                { ids::LISSAJOU_RETRIG_, false } });
          } },
        // 1.1.1.3 runs before 1.1.1.0: the order of the table, not of the versions.
        { "1.1.1.3", [] (juce::ValueTree& t) { addDefaults (t, { { ids::VPS_SUB_MODE_, 0.0 } }); } },
        { "1.1.1.0", markFactoryPresets },
        { "1.1.1.1", [] (juce::ValueTree& t) { t.setProperty ("Genre", juce::String(), nullptr); } },
        { "1.2.0.0", PresetUpgrade::upgradeOldPreset },
        { "1.2.0.1", [] (juce::ValueTree& t) {
              // The octave switch exists once per voice, so it gets eight numbered IDs, while
              // MPE_ENABLED is a single parameter.
              addPerVoice (t, ids::VOICE_OCTAVE_SWITCH_, 0.0);
              addDefaults (t, { { ids::MPE_ENABLED, false } });
          } },
        { "1.2.0.2", [] (juce::ValueTree& t) { addDefaults (t, { { ids::PIM2_CONTRAST, 1.0 } }); } },
        { "1.2.0.3", shiftBeatDivisions },
        { "1.2.0.5", [] (juce::ValueTree& t) { addDefaults (t, { { ids::OUT_BALANCE, 0.0 } }); } },
        { "1.2.3.0", [] (juce::ValueTree& t) {
              addDefaults (t, { { ids::FILTER_TYPE, 0 },
                                { ids::XPANDER_ENABLED, true },
                                { ids::XPANDER_FREQ, 1000.0 },
                                { ids::XPANDER_RES, 0.10000000149011612 },
                                { ids::XPANDER_DRIVE, 1.0 },
                                { ids::XPANDER_KEYTRACK, 0.0 },
                                { ids::XPANDER_MODE, 0.0 },
                                { ids::XPANDER_FREQ_L_OFFSET, 0.0 },
                                { ids::XPANDER_FREQ_R_OFFSET, 0.0 },
                                { ids::XPANDER_RES_L_OFFSET, 0.0 },
                                { ids::XPANDER_RES_R_OFFSET, 0.0 },
                                { ids::WESTCOAST_ENABLED, true },
                                { ids::WESTCOAST_DRIVE, 1.0 },
                                { ids::WESTCOAST_SYMMETRY, 0.0 },
                                { ids::WESTCOAST_LPG_MODE, 2.0 },
                                { ids::WESTCOAST_CONTROL, 0.5 },
                                { ids::WESTCOAST_SPAN, 5.0 },
                                { ids::WESTCOAST_KEYBOARD_STRIKE, 1.0 },
                                { ids::WESTCOAST_LPG_POLES, 1.0 },
                                { ids::WESTCOAST_MIRROR, false } });
          } },
        { "1.2.3.1", [] (juce::ValueTree& t) { addDefaults (t, { { ids::ZYOSC_BITDEPTH_, 24.0 } }); } },
        { "1.2.4.0", [] (juce::ValueTree& t) {
              addDefaults (t, { { ids::WESTCOAST_VACTROL_PROFILE, 1.0 }, { ids::ZYOSC_DOWNSAMPLE_, 1.0 } });
          } },
        { "1.2.5.0", [] (juce::ValueTree& t) { addDefaults (t, { { ids::NOISE_LEVEL_, 0.5 } }); } },
        { "1.2.6.3", renameOutputLevel },
    };

    return steps;
}
} // namespace

int PresetUpgrade::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto fieldsA = versionFields (a);
    const auto fieldsB = versionFields (b);
    const auto count = juce::jmax (fieldsA.size(), fieldsB.size());

    for (int i = 0; i < count; ++i)
    {
        // getLargeIntValue skips leading white space, takes a sign and the leading digits.
        const auto x = i < fieldsA.size() ? fieldsA[i].getLargeIntValue() : 0;
        const auto y = i < fieldsB.size() ? fieldsB[i].getLargeIntValue() : 0;

        if (x < y)
            return -1;

        if (x > y)
            return 1;
    }

    return 0;
}

// Setting an existing child instead of appending another keeps one entry per ID, but it also means
// the stored value is lost. Callers that want to keep it must check for the child first, as
// renameOutputLevel does for OUT_MAIN_LEVEL.
void PresetUpgrade::addDefaultParam (juce::ValueTree& tree, const juce::var& parameterId, const juce::var& value)
{
    // Matches on the "id" property alone, whatever the child's type; only a newly added child is
    // certain to be a PARAM.
    auto existing = tree.getChildWithProperty (idProperty, parameterId);

    if (existing.isValid())
    {
        existing.setProperty (valueProperty, value, nullptr);
        return;
    }

    juce::ValueTree param ("PARAM");
    param.setProperty (idProperty, parameterId, nullptr);
    param.setProperty (valueProperty, value, nullptr);
    tree.appendChild (param, nullptr);
}

// Resets every parameter listed here, even one the tree already has. The beat divisions of 6.0 and
// 7.0 lie above the range that shiftBeatDivisions moves, so a tree that passes through both steps
// keeps them as set here.
void PresetUpgrade::upgradeOldPreset (juce::ValueTree& tree)
{
    addDefaults (tree, { { ids::LFO1_RATE, 2.0 },
                         { ids::LFO1_DEPTH, 1.0 },
                         { ids::LFO1_MORPH, 1.0 },
                         { ids::LFO1_SYMMETRY, 0.5 },
                         { ids::LFO1_SPICES, 0.0 },
                         { ids::LFO1_BIPOLAR, true },
                         { ids::LFO1_OUTPUT_2_PHI, 90.0 },
                         { ids::LFO1_DEPTH_2, 1.0 },
                         { ids::LFO1_TEMPO_SYNC, false },
                         { ids::LFO1_KEYBOARD_ENABLED, false },
                         { ids::LFO1_BEAT_DIVISION, 6.0 },
                         { ids::LFO1_SYNC_MODE, 0.0 },
                         { ids::LFO2_RATE, 2.0 },
                         { ids::LFO2_DEPTH, 1.0 },
                         { ids::LFO2_MORPH, 1.0 },
                         { ids::LFO2_SYMMETRY, 0.5 },
                         { ids::LFO2_SPICES, 0.0 },
                         { ids::LFO2_BIPOLAR, true },
                         { ids::LFO2_OUTPUT_2_PHI, 90.0 },
                         { ids::LFO2_DEPTH_2, 1.0 },
                         { ids::LFO2_TEMPO_SYNC, false },
                         { ids::LFO2_KEYBOARD_ENABLED, false },
                         { ids::LFO2_BEAT_DIVISION, 6.0 },
                         { ids::LFO2_SYNC_MODE, 0.0 },
                         { ids::PIM2_POS1_X, 0.25 },
                         { ids::PIM2_POS1_Y, 0.25 },
                         { ids::PIM2_POS2_X, 0.75 },
                         { ids::PIM2_POS2_Y, 0.25 },
                         { ids::PIM2_POS3_X, 0.25 },
                         { ids::PIM2_POS3_Y, 0.75 },
                         { ids::PIM2_POS4_X, 0.75 },
                         { ids::PIM2_POS4_Y, 0.75 },
                         { ids::PIM2_AMP1, 1.0 },
                         { ids::PIM2_AMP2, 1.0 },
                         { ids::PIM2_AMP3, 1.0 },
                         { ids::PIM2_AMP4, 1.0 },
                         { ids::PIM2_SPEED, 1.0 },
                         { ids::PIM2_DIR_X, 0.5 },
                         { ids::PIM2_DIR_Y, -0.5 },
                         { ids::PIM2_SCALE, 1.0 },
                         { ids::PIM2_OCTAVES, 2.0 },
                         { ids::PIM2_RESEED, false },
                         { ids::PIM2_BIPOLAR1, true },
                         { ids::PIM2_BIPOLAR2, true },
                         { ids::PIM2_BIPOLAR3, true },
                         { ids::PIM2_BIPOLAR4, true },
                         { ids::MPE_ENV_ATTACK, 0.009999999776482582 },
                         { ids::MPE_ENV_RELEASE, 0.009999999776482582 },
                         { ids::MPE_PRESSURE_SMOOTH, 0.10000000149011612 },
                         { ids::MPE_BEND_SMOOTH, 0.10000000149011612 },
                         { ids::MPE_SLIDE_SMOOTH, 0.10000000149011612 },
                         { ids::MPE_MODWHEEL_SMOOTH, 0.10000000149011612 },
                         { ids::VOICE_STEALING_MODE, 0.0 },
                         { ids::PORTAMENTO_TIME, 0.0 },
                         { ids::DSLOPE1_ENV1_ATTACK, 0.20000000298023224 },
                         { ids::DSLOPE1_ENV1_HOLD, 0.0 },
                         { ids::DSLOPE1_ENV1_RELEASE, 0.5 },
                         { ids::DSLOPE1_ENV1_LEVEL, 1.0 },
                         { ids::DSLOPE1_ENV1_CURVE, 0.0 },
                         { ids::DSLOPE1_ENV1_LOOP, false },
                         { ids::DSLOPE1_ENV1_MODE, false },
                         { ids::DSLOPE1_ENV2_ATTACK, 0.20000000298023224 },
                         { ids::DSLOPE1_ENV2_HOLD, 0.0 },
                         { ids::DSLOPE1_ENV2_RELEASE, 0.5 },
                         { ids::DSLOPE1_ENV2_LEVEL, 1.0 },
                         { ids::DSLOPE1_ENV2_CURVE, 0.0 },
                         { ids::DSLOPE1_ENV2_LOOP, false },
                         { ids::DSLOPE1_ENV2_MODE, false },
                         { ids::DSLOPE1_ENV1_TEMPO_SYNC, false },
                         { ids::DSLOPE1_ENV1_BEAT_DIVISION, 6.0 },
                         { ids::DSLOPE1_ENV1_SYNC_MODE, 0.0 },
                         { ids::DSLOPE1_ENV2_TEMPO_SYNC, false },
                         { ids::DSLOPE1_ENV2_BEAT_DIVISION, 7.0 },
                         { ids::DSLOPE1_ENV2_SYNC_MODE, 0.0 },
                         { ids::DSLOPE1_QUADRATURE, false },
                         { ids::DSLOPE1_ENV1_KEYBOARD_ENABLED, true },
                         { ids::DSLOPE1_ENV2_KEYBOARD_ENABLED, true } });
}

// The result tells the caller that the tree was touched, not that a value differs: a step that
// runs counts as a change even if it writes what was already there.
bool PresetUpgrade::applyPresetParameters (juce::ValueTree& tree)
{
    bool changed = false;

    if (! tree.hasProperty (versionProperty))
    {
        tree.setProperty (versionProperty, juce::String ("0.1.0.0"), nullptr);
        changed = true;
    }

    // Held as a separate string for the whole run, so each step is judged against the version the
    // tree arrived with and not against the progress made so far.
    const auto version = tree.getProperty (versionProperty).toString();

    // This happens for any version, even the current one, and runs backwards so that removals
    // leave the remaining indices valid.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        if (tree.getChild (i).hasType ("MODULATION_SYSTEM"))
        {
            tree.removeChild (i, nullptr);
            changed = true;
        }
    }

    for (const auto& step : upgradeSteps())
    {
        if (compareVersions (version, step.checkpoint) < 0)
        {
            step.apply (tree);
            changed = true;
        }
    }

    // Compared as text, so a version that is numerically equal but written differently is also
    // replaced. The stamp follows the steps, marking the tree as upgraded only once they have all
    // run.
    if (version != currentVersion)
    {
        tree.setProperty (versionProperty, currentVersion, nullptr);
        changed = true;
    }

    return changed;
}
} // namespace zyo
