/*
 * Keeps two parallel tables, ids with the stored parameter keys and names with their labels, under
 * the same constant names, so ids::LFO1_RATE pairs with names::LFO1_RATE. The keys are
 * compile-time character pointers, while the labels are juce::String objects built during static
 * initialisation, the non-ASCII ones through detail::utf8(). Two helpers work on the keys: one
 * recognises momentary parameters by their text, the other completes a per-voice base with its
 * digit. Labels repeat across parameters, so look up and store by key and use a label for display
 * only.
 */
#pragma once

#include <juce_core/juce_core.h>

// The identifiers and display names of the processor's parameters. An ID is
// written into the plug-in state and into preset files and compared byte for
// byte, so every ID lives here once and nowhere else. The constant names equal
// the ID texts, so an ID found in a state file leads straight to its constant.
//
// A trailing underscore is part of an ID. Only the five per-voice bases
// (VOICES_ENABLED_NUM_ and ZYOSC_QUAT_L_/I_/J_/K_) take a voice digit; build
// those IDs with voiceParameterID().

namespace zyo
{
namespace detail
{
// Non-ASCII texts are written as UTF-8 literals and read as UTF-8, so their
// bytes are exactly those of the source.
inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
} // namespace detail

namespace ids
{
// Per-voice parameters exist for voices 0 to 7.
inline constexpr int numVoiceParameterSets = 8;

// These are bare character pointers, so == between two of them compares addresses; make one side a
// juce::String to compare text. Compare whole IDs, as some contain others: LFO1_DEPTH begins
// LFO1_DEPTH_2, and ADSR_ATTACK ends CONTOUR_ADSR_ATTACK. The list has 177 constants; with the
// five bases expanded to eight voices that makes 172 + 40 = 212 IDs, more than the 64 slots of one
// ParameterHandOver.
inline constexpr const char* VOICES_ENABLED_NUM_ = "VOICES_ENABLED_NUM_";
inline constexpr const char* VOICES_SHUFFLE = "VOICES_SHUFFLE";
// An index picks from choices::oscillatorTypes: 0 ZYO, 1 VPS, 2 Noise, 3 the placeholder.
// Inserting an entry before the end of that list shifts what the later indices mean.
inline constexpr const char* OSC_TYPE_ = "OSC_TYPE_";
// The six IDs from here to ZYOSC_KM_ have no constant in names, so code that pairs the two
// namespaces must bring its own label for them.
inline constexpr const char* ZYOSC_IP_ = "ZYOSC_IP_";
inline constexpr const char* ZYOSC_IM_ = "ZYOSC_IM_";
inline constexpr const char* ZYOSC_JP_ = "ZYOSC_JP_";
inline constexpr const char* ZYOSC_JM_ = "ZYOSC_JM_";
inline constexpr const char* ZYOSC_KP_ = "ZYOSC_KP_";
inline constexpr const char* ZYOSC_KM_ = "ZYOSC_KM_";
inline constexpr const char* ZYOSC_CLIP_ = "ZYOSC_CLIP_";
inline constexpr const char* ZYOSC_BITDEPTH_ = "ZYOSC_BITDEPTH_";
inline constexpr const char* ZYOSC_DOWNSAMPLE_ = "ZYOSC_DOWNSAMPLE_";
inline constexpr const char* ZYOSC_FREQ = "ZYOSC_FREQ";
// A complete ID, yet also the beginning of the four bases below, so a prefix test for it matches
// ZYOSC_QUAT_L_0 and its siblings as well.
inline constexpr const char* ZYOSC_QUAT = "ZYOSC_QUAT";
// One base per quaternion component; over eight voices the four bases stand for 32 IDs, from
// ZYOSC_QUAT_L_0 to ZYOSC_QUAT_K_7.
inline constexpr const char* ZYOSC_QUAT_L_ = "ZYOSC_QUAT_L_";
inline constexpr const char* ZYOSC_QUAT_I_ = "ZYOSC_QUAT_I_";
inline constexpr const char* ZYOSC_QUAT_J_ = "ZYOSC_QUAT_J_";
inline constexpr const char* ZYOSC_QUAT_K_ = "ZYOSC_QUAT_K_";
// The label for this D value is U, so D in the code and U on screen mean the same parameter.
// VPS_MOD_D_ follows suit with the label Mod U.
inline constexpr const char* VPS_D_VALUE_ = "VPS_D_VALUE_";
inline constexpr const char* VPS_V_VALUE_ = "VPS_V_VALUE_";
inline constexpr const char* VPS_SPREAD_ = "VPS_SPREAD_";
inline constexpr const char* VPS_MIX_ = "VPS_MIX_";
inline constexpr const char* VPS_SIZE_ = "VPS_SIZE_";
inline constexpr const char* VPS_FREQ = "VPS_FREQ";
// Holds a mode from choices::vpsRetrigModes. The text has RETRIG but not _TRIGGER, so
// isTriggerParameter() returns false for it, as it does for LISSAJOU_RETRIG_ and
// ZYOSC_RETRIG_MODE_.
inline constexpr const char* VPS_RETRIG_MODE_ = "VPS_RETRIG_MODE_";
inline constexpr const char* VPS_AA_ENABLED_ = "VPS_AA_ENABLED_";
inline constexpr const char* VPS_MOD_D_ = "VPS_MOD_D_";
inline constexpr const char* VPS_MOD_V_ = "VPS_MOD_V_";
inline constexpr const char* VPS_SUB_MODE_ = "VPS_SUB_MODE_";
inline constexpr const char* NOISE_LEVEL_ = "NOISE_LEVEL_";
inline constexpr const char* LISSAJOU_FREQ_ = "LISSAJOU_FREQ_";
inline constexpr const char* LISSAJOU_RATIO_ = "LISSAJOU_RATIO_";
inline constexpr const char* LISSAJOU_PHASE_ = "LISSAJOU_PHASE_";
inline constexpr const char* LISSAJOU_LFO_ = "LISSAJOU_LFO_";
inline constexpr const char* LISSAJOU_KEYTRACK_ = "LISSAJOU_KEYTRACK_";
inline constexpr const char* LISSAJOU_RETRIG_ = "LISSAJOU_RETRIG_";
inline constexpr const char* LADDER_ENABLED = "LADDER_ENABLED";
inline constexpr const char* LADDER_FREQ = "LADDER_FREQ";
inline constexpr const char* LADDER_RES = "LADDER_RES";
inline constexpr const char* LADDER_DRIVE = "LADDER_DRIVE";
inline constexpr const char* LADDER_KEYTRACK = "LADDER_KEYTRACK";
inline constexpr const char* XPANDER_ENABLED = "XPANDER_ENABLED";
inline constexpr const char* XPANDER_FREQ = "XPANDER_FREQ";
inline constexpr const char* XPANDER_RES = "XPANDER_RES";
inline constexpr const char* XPANDER_DRIVE = "XPANDER_DRIVE";
inline constexpr const char* XPANDER_KEYTRACK = "XPANDER_KEYTRACK";
// In the fallback list choices::xpanderModes the real modes run from index 0, 24dB LP, to index
// 15, 18dB Allpass + 6dB LP; index 16 is the placeholder.
inline constexpr const char* XPANDER_MODE = "XPANDER_MODE";
inline constexpr const char* XPANDER_FREQ_L_OFFSET = "XPANDER_FREQ_L_OFFSET";
inline constexpr const char* XPANDER_FREQ_R_OFFSET = "XPANDER_FREQ_R_OFFSET";
inline constexpr const char* XPANDER_RES_L_OFFSET = "XPANDER_RES_L_OFFSET";
inline constexpr const char* XPANDER_RES_R_OFFSET = "XPANDER_RES_R_OFFSET";
inline constexpr const char* WESTCOAST_ENABLED = "WESTCOAST_ENABLED";
inline constexpr const char* WESTCOAST_DRIVE = "WESTCOAST_DRIVE";
inline constexpr const char* WESTCOAST_SYMMETRY = "WESTCOAST_SYMMETRY";
inline constexpr const char* WESTCOAST_LPG_MODE = "WESTCOAST_LPG_MODE";
inline constexpr const char* WESTCOAST_CONTROL = "WESTCOAST_CONTROL";
// Continuous, unlike the choice parameters around it: a value such as 2.5 lies between two entries
// of choices::vactrolProfiles and has to become a whole number before it can index that list.
inline constexpr const char* WESTCOAST_VACTROL_PROFILE = "WESTCOAST_VACTROL_PROFILE";
inline constexpr const char* WESTCOAST_SPAN = "WESTCOAST_SPAN";
inline constexpr const char* WESTCOAST_KEYBOARD_STRIKE = "WESTCOAST_KEYBOARD_STRIKE";
// The choices are 1P at 0 and 2P at 1, but the range still reaches 2, the placeholder, so code
// that reads the value has to cope with three indices where a control offers two.
// WESTCOAST_WAVEFOLDER_TONE below has the same shape.
inline constexpr const char* WESTCOAST_LPG_POLES = "WESTCOAST_LPG_POLES";
inline constexpr const char* WESTCOAST_MIRROR = "WESTCOAST_MIRROR";
inline constexpr const char* WESTCOAST_WAVEFOLDER_TONE = "WESTCOAST_WAVEFOLDER_TONE";
inline constexpr const char* POLYVOKS_FREQ = "POLYVOKS_FREQ";
inline constexpr const char* POLYVOKS_RES = "POLYVOKS_RES";
inline constexpr const char* POLYVOKS_CHAOS = "POLYVOKS_CHAOS";
inline constexpr const char* POLYVOKS_DRIVE = "POLYVOKS_DRIVE";
inline constexpr const char* POLYVOKS_MODE = "POLYVOKS_MODE";
inline constexpr const char* POLYVOKS_KEYTRACK = "POLYVOKS_KEYTRACK";
// Separate state from LADDER_ENABLED, XPANDER_ENABLED and WESTCOAST_ENABLED: this one selects by
// index (0 Ladder, 1 Xpander, 2 West Coast), while each of those is an ID of its own. There is no
// such ENABLED ID for Polyvoks.
inline constexpr const char* FILTER_TYPE = "FILTER_TYPE";
// The contour has attack, decay and sustain IDs but no hold or release, unlike the ADSR_ group
// below, so a loop that builds both sets from the same suffixes would produce IDs that do not
// exist.
inline constexpr const char* CONTOUR_AMOUNT = "CONTOUR_AMOUNT";
inline constexpr const char* CONTOUR_ADSR_ATTACK = "CONTOUR_ADSR_ATTACK";
inline constexpr const char* CONTOUR_ADSR_DECAY = "CONTOUR_ADSR_DECAY";
inline constexpr const char* CONTOUR_ADSR_SUSTAIN = "CONTOUR_ADSR_SUSTAIN";
inline constexpr const char* VCA_AMOUNT = "VCA_AMOUNT";
inline constexpr const char* VCA_VEL_AMOUNT = "VCA_VEL_AMOUNT";
inline constexpr const char* ENVELOPE_CURVES = "ENVELOPE_CURVES";
inline constexpr const char* ADSR_AMOUNT = "ADSR_AMOUNT";
inline constexpr const char* ADSR_ATTACK = "ADSR_ATTACK";
inline constexpr const char* ADSR_HOLD = "ADSR_HOLD";
inline constexpr const char* ADSR_DECAY = "ADSR_DECAY";
inline constexpr const char* ADSR_SUSTAIN = "ADSR_SUSTAIN";
inline constexpr const char* ADSR_RELEASE = "ADSR_RELEASE";
inline constexpr const char* OUT_SOFT_CLIP = "OUT_SOFT_CLIP";
inline constexpr const char* OUT_DRIVE = "OUT_DRIVE";
inline constexpr const char* OUT_MAIN_LEVEL = "OUT_MAIN_LEVEL";
inline constexpr const char* OUT_BALANCE = "OUT_BALANCE";
// Ends in ENABLE where other switches end in ENABLED, so a search for the longer suffix passes it
// by.
inline constexpr const char* PITCH_COMPENSATION_ENABLE = "PITCH_COMPENSATION_ENABLE";
inline constexpr const char* PITCH_COMPENSATION_BIAS = "PITCH_COMPENSATION_BIAS";
// The Japanese entries of choices::zyoscRetrigModes mean none, retrigger and random at 0, 1 and 2,
// the same order as None, Reset and Rand in the VPS list.
inline constexpr const char* ZYOSC_RETRIG_MODE_ = "ZYOSC_RETRIG_MODE_";
// The Japanese entries of choices::bucketDirections read north - south at 0, east - west at 1, and
// both pairs together at 2.
inline constexpr const char* ZYOSC_BUCKET = "ZYOSC_BUCKET";
// The LFO1 and LFO2 blocks match suffix for suffix, twelve IDs each plus a retrigger further down.
// Changing the digit turns one LFO's ID into the other's, which holds only as long as additions go
// into both blocks.
inline constexpr const char* LFO1_RATE = "LFO1_RATE";
inline constexpr const char* LFO1_DEPTH = "LFO1_DEPTH";
inline constexpr const char* LFO1_MORPH = "LFO1_MORPH";
inline constexpr const char* LFO1_SYMMETRY = "LFO1_SYMMETRY";
inline constexpr const char* LFO1_SPICES = "LFO1_SPICES";
// The 2 here and in LFO1_DEPTH_2 counts outputs, not LFOs; DisplayData reserves two history rows
// for each LFO.
inline constexpr const char* LFO1_OUTPUT_2_PHI = "LFO1_OUTPUT_2_PHI";
inline constexpr const char* LFO1_DEPTH_2 = "LFO1_DEPTH_2";
inline constexpr const char* LFO1_TEMPO_SYNC = "LFO1_TEMPO_SYNC";
inline constexpr const char* LFO1_KEYBOARD_ENABLED = "LFO1_KEYBOARD_ENABLED";
// An index into choices::beatDivisions, not a number of beats: 4 is 1/1, 6 is 1/4 and 35, the last
// real entry, is 1/31. The list starts over with 1/3T at 11, right after 1/64 at 10, so a larger
// index is not always a shorter division.
inline constexpr const char* LFO1_BEAT_DIVISION = "LFO1_BEAT_DIVISION";
// Index 0 is Beat Trigger and 1 is Lock in choices::syncModes, which the dual-slope sync modes
// share.
inline constexpr const char* LFO1_SYNC_MODE = "LFO1_SYNC_MODE";
inline constexpr const char* LFO1_BIPOLAR = "LFO1_BIPOLAR";
inline constexpr const char* LFO2_RATE = "LFO2_RATE";
inline constexpr const char* LFO2_DEPTH = "LFO2_DEPTH";
inline constexpr const char* LFO2_MORPH = "LFO2_MORPH";
inline constexpr const char* LFO2_SYMMETRY = "LFO2_SYMMETRY";
inline constexpr const char* LFO2_SPICES = "LFO2_SPICES";
inline constexpr const char* LFO2_OUTPUT_2_PHI = "LFO2_OUTPUT_2_PHI";
inline constexpr const char* LFO2_DEPTH_2 = "LFO2_DEPTH_2";
inline constexpr const char* LFO2_TEMPO_SYNC = "LFO2_TEMPO_SYNC";
inline constexpr const char* LFO2_KEYBOARD_ENABLED = "LFO2_KEYBOARD_ENABLED";
inline constexpr const char* LFO2_BEAT_DIVISION = "LFO2_BEAT_DIVISION";
inline constexpr const char* LFO2_SYNC_MODE = "LFO2_SYNC_MODE";
inline constexpr const char* LFO2_BIPOLAR = "LFO2_BIPOLAR";
// The _TRIGGER in the text is what makes isTriggerParameter() accept this ID, so the spelling
// decides behaviour as well as identity.
inline constexpr const char* LFO1_RETRIG_TRIGGER = "LFO1_RETRIG_TRIGGER";
inline constexpr const char* LFO2_RETRIG_TRIGGER = "LFO2_RETRIG_TRIGGER";
// The digits 1 to 4 count from one, while the probe lists in ModuleTexts.h count from zero:
// PIM2_POS1_X, PIM2_AMP1 and PIM2_BIPOLAR1 all go with list index 0, probe alpha.
inline constexpr const char* PIM2_POS1_X = "PIM2_POS1_X";
inline constexpr const char* PIM2_POS1_Y = "PIM2_POS1_Y";
inline constexpr const char* PIM2_POS2_X = "PIM2_POS2_X";
inline constexpr const char* PIM2_POS2_Y = "PIM2_POS2_Y";
inline constexpr const char* PIM2_POS3_X = "PIM2_POS3_X";
inline constexpr const char* PIM2_POS3_Y = "PIM2_POS3_Y";
inline constexpr const char* PIM2_POS4_X = "PIM2_POS4_X";
inline constexpr const char* PIM2_POS4_Y = "PIM2_POS4_Y";
inline constexpr const char* PIM2_AMP1 = "PIM2_AMP1";
inline constexpr const char* PIM2_AMP2 = "PIM2_AMP2";
inline constexpr const char* PIM2_AMP3 = "PIM2_AMP3";
inline constexpr const char* PIM2_AMP4 = "PIM2_AMP4";
inline constexpr const char* PIM2_BIPOLAR1 = "PIM2_BIPOLAR1";
inline constexpr const char* PIM2_BIPOLAR2 = "PIM2_BIPOLAR2";
inline constexpr const char* PIM2_BIPOLAR3 = "PIM2_BIPOLAR3";
inline constexpr const char* PIM2_BIPOLAR4 = "PIM2_BIPOLAR4";
inline constexpr const char* PIM2_SPEED = "PIM2_SPEED";
inline constexpr const char* PIM2_DIR_X = "PIM2_DIR_X";
inline constexpr const char* PIM2_DIR_Y = "PIM2_DIR_Y";
inline constexpr const char* PIM2_SCALE = "PIM2_SCALE";
inline constexpr const char* PIM2_OCTAVES = "PIM2_OCTAVES";
inline constexpr const char* PIM2_CONTRAST = "PIM2_CONTRAST";
// Acts as a trigger although its text lacks _TRIGGER, which is why isTriggerParameter() tests for
// this constant separately.
inline constexpr const char* PIM2_RESEED = "PIM2_RESEED";
inline constexpr const char* PORTAMENTO_TIME = "PORTAMENTO_TIME";
inline constexpr const char* MPE_ENV_ATTACK = "MPE_ENV_ATTACK";
inline constexpr const char* MPE_ENV_RELEASE = "MPE_ENV_RELEASE";
inline constexpr const char* MPE_PRESSURE_SMOOTH = "MPE_PRESSURE_SMOOTH";
inline constexpr const char* MPE_BEND_SMOOTH = "MPE_BEND_SMOOTH";
inline constexpr const char* MPE_SLIDE_SMOOTH = "MPE_SLIDE_SMOOTH";
inline constexpr const char* MPE_MODWHEEL_SMOOTH = "MPE_MODWHEEL_SMOOTH";
// In choices::voiceStealingModes index 4, None, is a real choice; the placeholder is index 5.
inline constexpr const char* VOICE_STEALING_MODE = "VOICE_STEALING_MODE";
// ENV1 and ENV2 are the two slopes of one module and carry the same suffixes, some of them further
// down the list. DSLOPE1_QUADRATURE and DSLOPE1_RETRIG_ALL_TRIGGER have no slope number because
// they concern the pair.
inline constexpr const char* DSLOPE1_ENV1_ATTACK = "DSLOPE1_ENV1_ATTACK";
inline constexpr const char* DSLOPE1_ENV1_HOLD = "DSLOPE1_ENV1_HOLD";
inline constexpr const char* DSLOPE1_ENV1_RELEASE = "DSLOPE1_ENV1_RELEASE";
inline constexpr const char* DSLOPE1_ENV1_LEVEL = "DSLOPE1_ENV1_LEVEL";
inline constexpr const char* DSLOPE1_ENV1_CURVE = "DSLOPE1_ENV1_CURVE";
inline constexpr const char* DSLOPE1_ENV1_LOOP = "DSLOPE1_ENV1_LOOP";
inline constexpr const char* DSLOPE1_ENV1_MODE = "DSLOPE1_ENV1_MODE";
inline constexpr const char* DSLOPE1_ENV2_ATTACK = "DSLOPE1_ENV2_ATTACK";
inline constexpr const char* DSLOPE1_ENV2_HOLD = "DSLOPE1_ENV2_HOLD";
inline constexpr const char* DSLOPE1_ENV2_RELEASE = "DSLOPE1_ENV2_RELEASE";
inline constexpr const char* DSLOPE1_ENV2_LEVEL = "DSLOPE1_ENV2_LEVEL";
inline constexpr const char* DSLOPE1_ENV2_CURVE = "DSLOPE1_ENV2_CURVE";
inline constexpr const char* DSLOPE1_ENV2_LOOP = "DSLOPE1_ENV2_LOOP";
inline constexpr const char* DSLOPE1_ENV2_MODE = "DSLOPE1_ENV2_MODE";
inline constexpr const char* DSLOPE1_QUADRATURE = "DSLOPE1_QUADRATURE";
inline constexpr const char* DSLOPE1_ENV1_TEMPO_SYNC = "DSLOPE1_ENV1_TEMPO_SYNC";
inline constexpr const char* DSLOPE1_ENV1_BEAT_DIVISION = "DSLOPE1_ENV1_BEAT_DIVISION";
inline constexpr const char* DSLOPE1_ENV1_SYNC_MODE = "DSLOPE1_ENV1_SYNC_MODE";
inline constexpr const char* DSLOPE1_ENV2_TEMPO_SYNC = "DSLOPE1_ENV2_TEMPO_SYNC";
inline constexpr const char* DSLOPE1_ENV2_BEAT_DIVISION = "DSLOPE1_ENV2_BEAT_DIVISION";
inline constexpr const char* DSLOPE1_ENV2_SYNC_MODE = "DSLOPE1_ENV2_SYNC_MODE";
inline constexpr const char* DSLOPE1_ENV1_KEYBOARD_ENABLED = "DSLOPE1_ENV1_KEYBOARD_ENABLED";
inline constexpr const char* DSLOPE1_ENV2_KEYBOARD_ENABLED = "DSLOPE1_ENV2_KEYBOARD_ENABLED";
inline constexpr const char* DSLOPE1_ENV1_RETRIG_TRIGGER = "DSLOPE1_ENV1_RETRIG_TRIGGER";
inline constexpr const char* DSLOPE1_ENV2_RETRIG_TRIGGER = "DSLOPE1_ENV2_RETRIG_TRIGGER";
inline constexpr const char* DSLOPE1_RETRIG_ALL_TRIGGER = "DSLOPE1_RETRIG_ALL_TRIGGER";
// Not one of the five per-voice bases in spite of its wording and underscore, so it is used as it
// stands and never goes through voiceParameterID().
inline constexpr const char* VOICE_OCTAVE_SWITCH_ = "VOICE_OCTAVE_SWITCH_";
inline constexpr const char* MPE_ENABLED = "MPE_ENABLED";
// A different parameter from DSLOPE1_ENV1_TEMPO_SYNC, although its text is the tail of that ID, so
// a contains or ends-with test would confuse them. Neither this nor ENV2_TEMPO_SYNC has a constant
// in names.
inline constexpr const char* ENV1_TEMPO_SYNC = "ENV1_TEMPO_SYNC";
inline constexpr const char* ENV2_TEMPO_SYNC = "ENV2_TEMPO_SYNC";

// Parameters that act when switched on (the retriggers, the noise field's new survey) rather
// than hold a state.
inline bool isTriggerParameter (const juce::String& id)
{
    // A case-sensitive substring test, so any new ID containing _TRIGGER becomes a trigger without
    // a change here. Of the present IDs it accepts six: the two LFO retriggers, the three
    // dual-slope ones and PIM2_RESEED. LFO1_RETRIG_TRIGGER passes, while LFO1_KEYBOARD_ENABLED
    // does not, even though its label says Kbd Trigger. The signature fits the isTrigger argument
    // of ParameterHandOver::setParameters(), where the answer decides whether a slot counts
    // presses.
    return id.contains ("_TRIGGER") || id.contains (PIM2_RESEED);
}

// The ID of a per-voice parameter: the base followed by the voice digit.
inline juce::String voiceParameterID (const char* base, int voice)
{
    // Voices count from zero. The check exists in debug builds only; in a release build voice 8
    // would quietly yield an ID ending in 8 that belongs to no parameter.
    jassert (voice >= 0 && voice < numVoiceParameterSets);
    // The base already ends in the underscore, so nothing is put between the parts: ZYOSC_QUAT_L_
    // and 5 give ZYOSC_QUAT_L_5. Both sides are made strings first, since adding an int to a
    // character pointer would move the pointer instead.
    return juce::String (base) + juce::String (voice);
}
} // namespace ids

// The display name that stands beside each ID. The layout gives a few
// parameters a name of its own (the main oscillator's axes, the quaternion
// components, the voice switches and the filters' "Active" switches).
namespace names
{
// Being inline, each label is one object shared by the whole program. It is constructed at run
// time before use, so a global in another source file that reads a label while being constructed
// must be defined below the include of this header to be initialised after it.
inline const juce::String VOICES_ENABLED_NUM_ { "Voices" };
inline const juce::String VOICES_SHUFFLE { "Voices Shuffle" };
inline const juce::String OSC_TYPE_ { "Oscillator Type" };
// The text means duck. Non-ASCII labels need detail::utf8() because juce::String's plain
// character-pointer constructor expects ASCII. The helper takes const char*, which a u8 literal
// matches up to C++17; from C++20 on such literals are char8_t and would not convert.
inline const juce::String ZYOSC_CLIP_ = detail::utf8 (u8"アヒル");
// Reads bit crusher; the next two labels read downsample and frequency.
inline const juce::String ZYOSC_BITDEPTH_ = detail::utf8 (u8"ビットクラッシャー");
inline const juce::String ZYOSC_DOWNSAMPLE_ = detail::utf8 (u8"ダウンサンプル");
inline const juce::String ZYOSC_FREQ = detail::utf8 (u8"周波数");
inline const juce::String VPS_D_VALUE_ { "U" };
inline const juce::String VPS_V_VALUE_ { "V" };
inline const juce::String VPS_SPREAD_ { "Spread" };
inline const juce::String VPS_MIX_ { "Mix" };
inline const juce::String VPS_SIZE_ { "Size" };
inline const juce::String VPS_FREQ { "Tuning" };
inline const juce::String VPS_RETRIG_MODE_ { "Retrig" };
inline const juce::String VPS_AA_ENABLED_ { "AA" };
inline const juce::String VPS_MOD_D_ { "Mod U" };
inline const juce::String VPS_MOD_V_ { "Mod V" };
inline const juce::String VPS_SUB_MODE_ { "Sub Mode" };
inline const juce::String NOISE_LEVEL_ { "Level" };
// The three Greek labels are the symbols of texts::lissajouFormula, where theta = 2 pi phi t, x =
// cos(theta) and y = cos(rho theta + delta), so formula and labels have to change together. With
// rho 1 and delta 0, x equals y and the figure is a diagonal line.
inline const juce::String LISSAJOU_FREQ_ = detail::utf8 (u8"φ");
inline const juce::String LISSAJOU_RATIO_ = detail::utf8 (u8"ρ");
inline const juce::String LISSAJOU_PHASE_ = detail::utf8 (u8"δ");
inline const juce::String LISSAJOU_LFO_ { "LFO" };
inline const juce::String LISSAJOU_KEYTRACK_ { "Tracking" };
inline const juce::String LISSAJOU_RETRIG_ { "Retrig" };
// The Xpander and West Coast switches carry this same label, so a list of labels without the
// filter's title cannot tell the three apart.
inline const juce::String LADDER_ENABLED { "Active" };
inline const juce::String LADDER_FREQ { "Cutoff" };
// The ladder calls its RES parameter Emphasis, while the Xpander and Polyvoks filters say
// Resonance.
inline const juce::String LADDER_RES { "Emphasis" };
inline const juce::String LADDER_DRIVE { "Drive" };
inline const juce::String LADDER_KEYTRACK { "Tracking" };
inline const juce::String XPANDER_ENABLED { "Active" };
inline const juce::String XPANDER_FREQ { "Cutoff" };
inline const juce::String XPANDER_RES { "Resonance" };
inline const juce::String XPANDER_DRIVE { "Drive" };
inline const juce::String XPANDER_KEYTRACK { "Tracking" };
inline const juce::String XPANDER_MODE { "Mode" };
inline const juce::String XPANDER_FREQ_L_OFFSET { "L Freq Offset" };
inline const juce::String XPANDER_FREQ_R_OFFSET { "R Freq Offset" };
inline const juce::String XPANDER_RES_L_OFFSET { "L Res Offset" };
inline const juce::String XPANDER_RES_R_OFFSET { "R Res Offset" };
inline const juce::String WESTCOAST_ENABLED { "Active" };
// The only DRIVE parameter whose label is not Drive.
inline const juce::String WESTCOAST_DRIVE { "Fold" };
inline const juce::String WESTCOAST_SYMMETRY { "Symmetry" };
inline const juce::String WESTCOAST_LPG_MODE { "LPG Mode" };
inline const juce::String WESTCOAST_CONTROL { "Control" };
inline const juce::String WESTCOAST_VACTROL_PROFILE { "Vactrol" };
inline const juce::String WESTCOAST_SPAN { "Span" };
inline const juce::String WESTCOAST_KEYBOARD_STRIKE { "Key Strike" };
inline const juce::String WESTCOAST_LPG_POLES { "Poles" };
inline const juce::String WESTCOAST_MIRROR { "Mirror" };
inline const juce::String WESTCOAST_WAVEFOLDER_TONE { "Tone" };
inline const juce::String POLYVOKS_FREQ { "Cutoff" };
inline const juce::String POLYVOKS_RES { "Resonance" };
inline const juce::String POLYVOKS_CHAOS { "Chaos" };
inline const juce::String POLYVOKS_DRIVE { "Drive" };
inline const juce::String POLYVOKS_MODE { "Mode" };
inline const juce::String POLYVOKS_KEYTRACK { "Key Track" };
inline const juce::String FILTER_TYPE { "Filter Type" };
// Contains a line feed to break the caption over two lines; a place that shows one line, or
// matches the text, has to allow for it.
inline const juce::String CONTOUR_AMOUNT { "Amount of\nContour" };
inline const juce::String CONTOUR_ADSR_ATTACK { "Attack" };
inline const juce::String CONTOUR_ADSR_DECAY { "Decay" };
inline const juce::String CONTOUR_ADSR_SUSTAIN { "Sustain" };
// Labelled as an offset although the ID says AMOUNT; VCA_VEL_AMOUNT is the one labelled as an
// amount.
inline const juce::String VCA_AMOUNT { "VCA Offset" };
inline const juce::String VCA_VEL_AMOUNT { "Vel Amount" };
inline const juce::String ENVELOPE_CURVES { "Env Curve" };
inline const juce::String ADSR_AMOUNT { "Env Amount" };
inline const juce::String ADSR_ATTACK { "Attack" };
inline const juce::String ADSR_HOLD { "Hold" };
inline const juce::String ADSR_DECAY { "Decay" };
inline const juce::String ADSR_SUSTAIN { "Sustain" };
inline const juce::String ADSR_RELEASE { "Release" };
inline const juce::String OUT_SOFT_CLIP { "Soft Clip" };
inline const juce::String OUT_DRIVE { "Drive" };
inline const juce::String OUT_MAIN_LEVEL { "Level" };
inline const juce::String OUT_BALANCE { "Balance" };
// Reads pitch correction. PITCH_COMPENSATION_BIAS has no constant here.
inline const juce::String PITCH_COMPENSATION_ENABLE = detail::utf8 (u8"ピッチ補正");
// Reads retrigger, the same text as entry 1 of choices::zyoscRetrigModes, so the parameter and one
// of its values look alike on screen. The next label reads bucket.
inline const juce::String ZYOSC_RETRIG_MODE_ = detail::utf8 (u8"再トリガー");
inline const juce::String ZYOSC_BUCKET = detail::utf8 (u8"バケツ");
inline const juce::String LFO1_RATE { "Rate" };
inline const juce::String LFO1_DEPTH { "Depth" };
inline const juce::String LFO1_MORPH { "Morph" };
inline const juce::String LFO1_SYMMETRY { "Symmetry" };
inline const juce::String LFO1_SPICES { "Spices" };
inline const juce::String LFO1_OUTPUT_2_PHI = detail::utf8 (u8"Output 2 φ");
inline const juce::String LFO1_DEPTH_2 = detail::utf8 (u8"Depth + φ");
// From here to the sync mode the labels carry the LFO's number, while Rate, Depth, Bipolar and the
// rest read the same for both LFOs.
inline const juce::String LFO1_TEMPO_SYNC { "LFO1 Tempo Sync" };
inline const juce::String LFO1_KEYBOARD_ENABLED { "LFO1 Kbd Trigger" };
inline const juce::String LFO1_BEAT_DIVISION { "LFO1 Beat Division" };
inline const juce::String LFO1_SYNC_MODE { "LFO1 Sync Mode" };
inline const juce::String LFO1_BIPOLAR { "Bipolar" };
inline const juce::String LFO2_RATE { "Rate" };
inline const juce::String LFO2_DEPTH { "Depth" };
inline const juce::String LFO2_MORPH { "Morph" };
inline const juce::String LFO2_SYMMETRY { "Symmetry" };
inline const juce::String LFO2_SPICES { "Spices" };
inline const juce::String LFO2_OUTPUT_2_PHI = detail::utf8 (u8"Output 2 φ");
inline const juce::String LFO2_DEPTH_2 = detail::utf8 (u8"Depth + φ");
inline const juce::String LFO2_TEMPO_SYNC { "LFO2 Tempo Sync" };
inline const juce::String LFO2_KEYBOARD_ENABLED { "LFO2 Kbd Trigger" };
inline const juce::String LFO2_BEAT_DIVISION { "LFO2 Beat Division" };
inline const juce::String LFO2_SYNC_MODE { "LFO2 Sync Mode" };
inline const juce::String LFO2_BIPOLAR { "Bipolar" };
inline const juce::String LFO1_RETRIG_TRIGGER { "LFO1 Retrigger" };
inline const juce::String LFO2_RETRIG_TRIGGER { "LFO2 Retrigger" };
inline const juce::String PIM2_POS1_X { "Pos1 X" };
inline const juce::String PIM2_POS1_Y { "Pos1 Y" };
inline const juce::String PIM2_POS2_X { "Pos2 X" };
inline const juce::String PIM2_POS2_Y { "Pos2 Y" };
inline const juce::String PIM2_POS3_X { "Pos3 X" };
inline const juce::String PIM2_POS3_Y { "Pos3 Y" };
inline const juce::String PIM2_POS4_X { "Pos4 X" };
inline const juce::String PIM2_POS4_Y { "Pos4 Y" };
// The letters follow texts::probeOutputNames in order. The fourth is omega, not delta, which
// already labels the Lissajou phase.
inline const juce::String PIM2_AMP1 = detail::utf8 (u8"α Gain");
inline const juce::String PIM2_AMP2 = detail::utf8 (u8"β Gain");
inline const juce::String PIM2_AMP3 = detail::utf8 (u8"γ Gain");
inline const juce::String PIM2_AMP4 = detail::utf8 (u8"ω Gain");
inline const juce::String PIM2_BIPOLAR1 = detail::utf8 (u8"α Bipolar");
inline const juce::String PIM2_BIPOLAR2 = detail::utf8 (u8"β Bipolar");
inline const juce::String PIM2_BIPOLAR3 = detail::utf8 (u8"γ Bipolar");
inline const juce::String PIM2_BIPOLAR4 = detail::utf8 (u8"ω Bipolar");
inline const juce::String PIM2_SPEED { "Speed" };
inline const juce::String PIM2_DIR_X { "Dir X" };
inline const juce::String PIM2_DIR_Y { "Dir Y" };
// The noise field's labels keep to its surveying theme: SCALE is shown as Altitude, OCTAVES as
// Resolution and RESEED as New Survey, so search by ID when tracing one of these controls.
inline const juce::String PIM2_SCALE { "Altitude" };
inline const juce::String PIM2_OCTAVES { "Resolution" };
inline const juce::String PIM2_CONTRAST { "Contrast" };
inline const juce::String PIM2_RESEED { "New Survey" };
inline const juce::String PORTAMENTO_TIME { "Portamento" };
inline const juce::String MPE_ENV_ATTACK { "Attack" };
inline const juce::String MPE_ENV_RELEASE { "Release" };
inline const juce::String MPE_PRESSURE_SMOOTH { "Pres Smooth" };
inline const juce::String MPE_BEND_SMOOTH { "Bend Smooth" };
inline const juce::String MPE_SLIDE_SMOOTH { "Slide Smooth" };
inline const juce::String MPE_MODWHEEL_SMOOTH { "Mod Smooth" };
inline const juce::String VOICE_STEALING_MODE { "Voice Stealing" };
// The slopes show Rise and Fall for the IDs that end in ATTACK and RELEASE.
inline const juce::String DSLOPE1_ENV1_ATTACK { "Rise" };
inline const juce::String DSLOPE1_ENV1_HOLD { "Hold" };
inline const juce::String DSLOPE1_ENV1_RELEASE { "Fall" };
inline const juce::String DSLOPE1_ENV1_LEVEL { "Level" };
inline const juce::String DSLOPE1_ENV1_CURVE { "Curve" };
inline const juce::String DSLOPE1_ENV1_LOOP { "Loop" };
// The same label as DSLOPE1_ENV1_HOLD, for a different parameter; the second slope repeats the
// pair.
inline const juce::String DSLOPE1_ENV1_MODE { "Hold" };
inline const juce::String DSLOPE1_ENV2_ATTACK { "Rise" };
inline const juce::String DSLOPE1_ENV2_HOLD { "Hold" };
inline const juce::String DSLOPE1_ENV2_RELEASE { "Fall" };
inline const juce::String DSLOPE1_ENV2_LEVEL { "Level" };
inline const juce::String DSLOPE1_ENV2_CURVE { "Curve" };
inline const juce::String DSLOPE1_ENV2_LOOP { "Loop" };
inline const juce::String DSLOPE1_ENV2_MODE { "Hold" };
inline const juce::String DSLOPE1_QUADRATURE { "Quadrature" };
// Unlike the LFO labels, these do not say which slope they belong to; only the two single
// retriggers below carry a slope number.
inline const juce::String DSLOPE1_ENV1_TEMPO_SYNC { "Tempo Sync" };
inline const juce::String DSLOPE1_ENV1_BEAT_DIVISION { "Beat Division" };
inline const juce::String DSLOPE1_ENV1_SYNC_MODE { "Sync Mode" };
inline const juce::String DSLOPE1_ENV2_TEMPO_SYNC { "Tempo Sync" };
inline const juce::String DSLOPE1_ENV2_BEAT_DIVISION { "Beat Division" };
inline const juce::String DSLOPE1_ENV2_SYNC_MODE { "Sync Mode" };
inline const juce::String DSLOPE1_ENV1_KEYBOARD_ENABLED { "Kbd Trigger" };
inline const juce::String DSLOPE1_ENV2_KEYBOARD_ENABLED { "Kbd Trigger" };
inline const juce::String DSLOPE1_ENV1_RETRIG_TRIGGER { "Slope 1 Retrigger" };
inline const juce::String DSLOPE1_ENV2_RETRIG_TRIGGER { "Slope 2 Retrigger" };
inline const juce::String DSLOPE1_RETRIG_ALL_TRIGGER { "Retrigger All" };
inline const juce::String VOICE_OCTAVE_SWITCH_ { "Octave" };
inline const juce::String MPE_ENABLED { "MPE" };
} // namespace names
} // namespace zyo
