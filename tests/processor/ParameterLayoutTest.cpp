/*
 * Pins the plugin's complete parameter layout, so that a moved, renamed or re-ranged parameter
 * fails a test. A table of rows and a generated block for the eight voices give the expected host
 * order, which is compared position by position with the layout held by a bare processor. Further
 * tests build the full processor to count classes, look up ids and reach the last choice of a
 * list. The last two change the mode table of the shared singleton, which the layout reads while
 * it is being created, so the table must be set up before the host object is built.
 */
#include "support/HeadlessProcessor.h"
#include <gtest/gtest.h>

#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/NonAutomatableParameters.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"

#include <map>
#include <vector>

using namespace zyo;

namespace
{
// F lockable float, C lockable choice, B lockable bool, Q non-automatable float,
// N non-automatable bool, P plain framework bool.
struct Row
{
    const char* id;
    // UTF-8 bytes, as several names are not ASCII; they must go through juce::CharPointer_UTF8 to
    // become a juce::String.
    const char* name;
    char kind;
    // Only the 'F' rows use start, end, step and skew; the others leave them at 0. The default is
    // a real value for 'F', an index for 'C' and 0 or 1 for 'B' and 'N'. A skew below 1 gives the
    // low values more room: with LADDER_FREQ's 0.22767024, 800 lies at (800 - 40) / 15960 = 1/21
    // of the range, and 1/21 to that power is a normalised 0.5.
    float start, end, step, skew, defaultValue;
    // Null for the kinds without a list; only the 'C' branch of the comparison splits it.
    const char* choices = nullptr; // items joined by '|'
};

// Sixteen names in index order. They are the choices expected of XPANDER_MODE in the table and
// also the base for the two tests that change the singleton's modes.
constexpr const char* xpanderBuiltIn = "24dB LP|18dB LP|12dB LP|6dB LP|24dB HP|18dB HP|12dB HP|6dB HP|24dB BP|12dB BP|"
                                       "12dB Notch|18dB Allpass|6dBLP + 18dB HP|6dBLP + 12dB HP|6dB LP + 12dB Notch|"
                                       "18dB Allpass + 6dB LP";
// The order matters, since the defaults are indices into this list: 6 is "1/4" and 7, used by
// DSLOPE1_ENV2_BEAT_DIVISION, is "1/8". A division inserted before them would shift both.
constexpr const char* beats = "16/1|8/1|4/1|2/1|1/1|1/2|1/4|1/8|1/16|1/32|1/64|1/3T|1/6T|1/12T|1/24T|1/48T|1/96T|"
                              "1/5Q|1/10Q|1/20Q|1/40Q|1/80Q|1/160Q|1/7S|1/14S|1/28S|1/56S|1/112S|1/224S|1/11|1/13|"
                              "1/17|1/19|1/23|1/29|1/31";
constexpr const char* sync = "Beat Trigger|Lock";

// Everything but the per-voice block, in host order.
const Row rows[] = {
    { "ZYOSC_IP_", "IP-y1", 'F', 0, 1, 0.001f, 1, 0 },
    { "ZYOSC_IM_", "IM-x1", 'F', 0, 1, 0.001f, 1, 0 },
    { "ZYOSC_JP_", "JP-y2", 'F', 0, 1, 0.001f, 1, 0 },
    { "ZYOSC_JM_", "JM-x2", 'F', 0, 1, 0.001f, 1, 0.01f },
    { "ZYOSC_KP_", "KP-y3", 'F', 0, 1, 0.001f, 1, 1 },
    { "ZYOSC_KM_", "KM-x3", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "ZYOSC_CLIP_", u8"アヒル", 'F', 0, 100, 0.01f, 1, 1 },
    { "ZYOSC_BITDEPTH_", u8"ビットクラッシャー", 'F', 1, 24, 0.01f, 0.4f, 24 },
    { "ZYOSC_DOWNSAMPLE_", u8"ダウンサンプル", 'F', 0, 1, 0.001f, 1, 1 },
    { "ZYOSC_RETRIG_MODE_", u8"再トリガー", 'C', 0, 0, 0, 0, 2, u8"なし|再トリガー|ランダム" },
    { "ZYOSC_BUCKET", u8"バケツ", 'C', 0, 0, 0, 0, 2, u8"北 - 南|東 - 西|東西 - 北南" },
    { "ZYOSC_FREQ", u8"周波数", 'F', 25, 2000, 0.01f, 0.3017624f, 440 },
    { "LADDER_ENABLED", "Filter Active", 'B', 0, 0, 0, 0, 1 },
    { "LADDER_FREQ", "Cutoff", 'F', 40, 16000, 0.01f, 0.22767024f, 10000 },
    { "LADDER_DRIVE", "Drive", 'F', 0, 10, 0.01f, 0.5f, 1 },
    { "LADDER_RES", "Emphasis", 'F', 0, 1, 0.001f, 1, 0.05f },
    { "LADDER_KEYTRACK", "Tracking", 'F', 0, 2, 0.005f, 1, 0 },
    { "CONTOUR_AMOUNT", "Amount of\nContour", 'F', -1, 1, 0.0002f, 0.21997309f, 0 },
    { "CONTOUR_ADSR_ATTACK", "Attack", 'F', 0.001f, 20, 0.001f, 0.37f, 0.2f },
    { "CONTOUR_ADSR_DECAY", "Decay", 'F', 0.001f, 20, 0.001f, 0.37f, 0.5f },
    { "CONTOUR_ADSR_SUSTAIN", "Sustain", 'F', 0, 1, 0.005f, 1, 0 },
    { "XPANDER_ENABLED", "Xpander Filter Active", 'B', 0, 0, 0, 0, 1 },
    { "XPANDER_FREQ", "Cutoff", 'F', 20, 20000, 0.01f, 0.19889383f, 1000 },
    { "XPANDER_RES", "Resonance", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "XPANDER_DRIVE", "Drive", 'F', 1, 10, 0.01f, 1, 1 },
    { "XPANDER_KEYTRACK", "Tracking", 'F', 0, 2, 0.005f, 1, 0 },
    { "XPANDER_MODE", "Mode", 'C', 0, 0, 0, 0, 0, xpanderBuiltIn },
    { "XPANDER_FREQ_L_OFFSET", "L Freq Offset", 'F', -5, 5, 0.1f, 1, 0 },
    { "XPANDER_FREQ_R_OFFSET", "R Freq Offset", 'F', -5, 5, 0.1f, 1, 0 },
    { "XPANDER_RES_L_OFFSET", "L Res Offset", 'F', -1, 1, 0.001f, 1, 0 },
    { "XPANDER_RES_R_OFFSET", "R Res Offset", 'F', -1, 1, 0.001f, 1, 0 },
    { "WESTCOAST_ENABLED", "West Coast Filter Active", 'B', 0, 0, 0, 0, 1 },
    { "WESTCOAST_DRIVE", "Fold", 'F', 0, 10, 0.01f, 1, 1 },
    { "WESTCOAST_SYMMETRY", "Symmetry", 'F', -1, 1, 0.01f, 1, 0 },
    { "WESTCOAST_LPG_MODE", "LPG Mode", 'C', 0, 0, 0, 0, 2, "Gate|Filter|Combo" },
    { "WESTCOAST_CONTROL", "Control", 'F', 0, 1, 0.01f, 1, 0.5f },
    { "WESTCOAST_VACTROL_PROFILE", "Vactrol", 'F', 0, 4, 1, 1, 1 },
    { "WESTCOAST_SPAN", "Span", 'F', 0.5f, 6, 0.01f, 1, 5 },
    { "WESTCOAST_KEYBOARD_STRIKE", "Key Strike", 'C', 0, 0, 0, 0, 1, "No Strike|Strike|Hold" },
    { "WESTCOAST_LPG_POLES", "Poles", 'C', 0, 0, 0, 0, 1, "1P|2P|Dummy" },
    { "WESTCOAST_MIRROR", "Mirror", 'B', 0, 0, 0, 0, 0 },
    { "WESTCOAST_WAVEFOLDER_TONE", "Tone", 'C', 0, 0, 0, 0, 0, "Classic|Bright|Dummy" },
    { "POLYVOKS_FREQ", "Cutoff", 'F', 20, 20000, 0.01f, 0.19889383f, 1000 },
    { "POLYVOKS_RES", "Resonance", 'F', 0, 1, 0.01f, 1, 0.1f },
    { "POLYVOKS_CHAOS", "Chaos", 'F', 0, 1, 0.01f, 1, 0 },
    { "POLYVOKS_DRIVE", "Drive", 'F', 0, 10, 0.01f, 1, 1 },
    { "POLYVOKS_MODE", "Mode", 'C', 0, 0, 0, 0, 0, "LP|BP" },
    { "POLYVOKS_KEYTRACK", "Key Track", 'F', 0, 2, 0.01f, 1, 0 },
    { "FILTER_TYPE", "Filter Type", 'C', 0, 0, 0, 0, 0, "Ladder|Xpander|West Coast" },
    { "ENVELOPE_CURVES", "Env Curve", 'F', -1, 1, 0.005f, 1, 0.8f },
    { "ADSR_AMOUNT", "Env Amount", 'F', -1, 1, 0.005f, 1, 0 },
    { "ADSR_ATTACK", "Attack", 'F', 0.001f, 20, 0.001f, 0.37f, 0.2f },
    { "ADSR_DECAY", "Decay", 'F', 0.001f, 20, 0.001f, 0.37f, 0.5f },
    { "ADSR_SUSTAIN", "Sustain", 'F', 0, 1, 0.005f, 1, 0 },
    { "ADSR_RELEASE", "Release", 'F', 0.001f, 20, 0.001f, 0.37f, 0.5f },
    { "VCA_AMOUNT", "VCA Offset", 'F', 0, 1, 0.005f, 1, 1 },
    { "VCA_VEL_AMOUNT", "Vel Amount", 'F', 0, 1, 0.005f, 1, 0 },
    { "OUT_DRIVE", "Drive", 'F', -100, 16, 0.01f, 1, -12 },
    { "OUT_MAIN_LEVEL", "Level", 'F', -100, 16, 0.01f, 1, 0 },
    { "OUT_BALANCE", "Balance", 'F', -1, 1, 0.01f, 1, 0 },
    { "OUT_SOFT_CLIP", "Soft Clip", 'B', 0, 0, 0, 0, 0 },
    { "VOICES_SHUFFLE", "Voices Shuffle", 'N', 0, 0, 0, 0, 1 },
    { "OSC_TYPE_", "Oscillator Type", 'C', 0, 0, 0, 0, 0, "ZYO|VPS" },
    { "VPS_FREQ", "Tuning", 'F', 25, 2000, 0.01f, 0.3017624f, 440 },
    { "VPS_SPREAD_", "Spread", 'F', 0, 1, 0.001f, 1, 0 },
    { "VPS_MIX_", "Mix", 'F', 0, 1, 0.001f, 1, 0 },
    { "VPS_SIZE_", "Size", 'F', 0, 1, 0.001f, 1, 0 },
    { "VPS_D_VALUE_", "U", 'F', 0, 1, 0.001f, 1, 0.5f },
    { "VPS_V_VALUE_", "V", 'F', 0, 10, 0.001f, 1, 0.5f },
    { "VPS_RETRIG_MODE_", "Retrig", 'C', 0, 0, 0, 0, 2, "None|Reset|Rand" },
    { "VPS_AA_ENABLED_", "AA", 'B', 0, 0, 0, 0, 1 },
    { "VPS_MOD_V_", "Mod V", 'F', 0, 1, 0.001f, 1, 0 },
    { "VPS_MOD_D_", "Mod U", 'F', 0, 1, 0.001f, 1, 0 },
    { "VPS_SUB_MODE_", "Sub Mode", 'F', 0, 8, 1, 1, 0 },
    { "NOISE_LEVEL_", "Level", 'F', 0, 1, 0.001f, 1, 0.5f },
    { "LISSAJOU_FREQ_", u8"φ", 'F', 1, 2000, 0.01f, 0.18133035f, 440 },
    { "LISSAJOU_RATIO_", u8"ρ", 'F', 0.05f, 20, 0.001f, 0.22767024f, 1 },
    { "LISSAJOU_PHASE_", u8"δ", 'F', 0, 1, 0.001f, 1, 0 },
    { "LISSAJOU_KEYTRACK_", "Tracking", 'F', 0, 2, 0.001f, 1, 0 },
    { "LISSAJOU_RETRIG_", "Retrig", 'B', 0, 0, 0, 0, 0 },
    { "LISSAJOU_LFO_", "LFO", 'B', 0, 0, 0, 0, 1 },
    { "LFO1_RATE", "Rate", 'F', 0.01f, 20, 0.01f, 0.18133035f, 2 },
    { "LFO1_DEPTH", "Depth", 'F', -1, 1, 0.01f, 1, 1 },
    { "LFO1_MORPH", "Morph", 'F', 0, 2, 0.01f, 1, 1 },
    { "LFO1_SYMMETRY", "Symmetry", 'F', 0.001f, 0.999f, 0.001f, 1, 0.5f },
    { "LFO1_SPICES", "Spices", 'F', 0, 1, 0.01f, 1, 0 },
    { "LFO1_BIPOLAR", "Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "LFO1_OUTPUT_2_PHI", u8"Output 2 φ", 'F', -180, 180, 0.1f, 1, 90 },
    { "LFO1_DEPTH_2", u8"Depth + φ", 'F', -1, 1, 0.01f, 1, 1 },
    { "LFO1_TEMPO_SYNC", "LFO1 Tempo Sync", 'B', 0, 0, 0, 0, 0 },
    { "LFO1_KEYBOARD_ENABLED", "LFO1 Kbd Trigger", 'B', 0, 0, 0, 0, 0 },
    { "LFO1_BEAT_DIVISION", "LFO1 Beat Division", 'C', 0, 0, 0, 0, 6, beats },
    { "LFO1_SYNC_MODE", "LFO1 Sync Mode", 'C', 0, 0, 0, 0, 0, sync },
    { "LFO2_RATE", "Rate", 'F', 0.01f, 20, 0.01f, 0.18133035f, 2 },
    { "LFO2_DEPTH", "Depth", 'F', -1, 1, 0.01f, 1, 1 },
    { "LFO2_MORPH", "Morph", 'F', 0, 2, 0.01f, 1, 1 },
    { "LFO2_SYMMETRY", "Symmetry", 'F', 0.001f, 0.999f, 0.001f, 1, 0.5f },
    { "LFO2_SPICES", "Spices", 'F', 0, 1, 0.01f, 1, 0 },
    { "LFO2_BIPOLAR", "Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "LFO2_OUTPUT_2_PHI", u8"Output 2 φ", 'F', -180, 180, 0.1f, 1, 90 },
    { "LFO2_DEPTH_2", u8"Depth + φ", 'F', -1, 1, 0.01f, 1, 1 },
    { "LFO2_TEMPO_SYNC", "LFO2 Tempo Sync", 'B', 0, 0, 0, 0, 0 },
    { "LFO2_KEYBOARD_ENABLED", "LFO2 Kbd Trigger", 'B', 0, 0, 0, 0, 0 },
    { "LFO2_BEAT_DIVISION", "LFO2 Beat Division", 'C', 0, 0, 0, 0, 6, beats },
    { "LFO2_SYNC_MODE", "LFO2 Sync Mode", 'C', 0, 0, 0, 0, 0, sync },
    { "LFO1_RETRIG_TRIGGER", "LFO1 Retrigger", 'B', 0, 0, 0, 0, 0 },
    { "LFO2_RETRIG_TRIGGER", "LFO2 Retrigger", 'B', 0, 0, 0, 0, 0 },
    { "PIM2_POS1_X", "Pos1 X", 'F', 0, 1, 0.001f, 1, 0.25f },
    { "PIM2_POS1_Y", "Pos1 Y", 'F', 0, 1, 0.001f, 1, 0.25f },
    { "PIM2_POS2_X", "Pos2 X", 'F', 0, 1, 0.001f, 1, 0.75f },
    { "PIM2_POS2_Y", "Pos2 Y", 'F', 0, 1, 0.001f, 1, 0.25f },
    { "PIM2_POS3_X", "Pos3 X", 'F', 0, 1, 0.001f, 1, 0.25f },
    { "PIM2_POS3_Y", "Pos3 Y", 'F', 0, 1, 0.001f, 1, 0.75f },
    { "PIM2_POS4_X", "Pos4 X", 'F', 0, 1, 0.001f, 1, 0.75f },
    { "PIM2_POS4_Y", "Pos4 Y", 'F', 0, 1, 0.001f, 1, 0.75f },
    { "PIM2_AMP1", u8"α Gain", 'F', -1, 1, 0.01f, 1, 1 },
    { "PIM2_AMP2", u8"β Gain", 'F', -1, 1, 0.01f, 1, 1 },
    { "PIM2_AMP3", u8"γ Gain", 'F', -1, 1, 0.01f, 1, 1 },
    { "PIM2_AMP4", u8"ω Gain", 'F', -1, 1, 0.01f, 1, 1 },
    { "PIM2_SPEED", "Speed", 'F', 1, 20, 0.01f, 0.40781304f, 1 },
    { "PIM2_DIR_X", "Dir X", 'F', -1, 1, 0.01f, 1, 0.5f },
    { "PIM2_DIR_Y", "Dir Y", 'F', -1, 1, 0.01f, 1, -0.5f },
    { "PIM2_SCALE", "Altitude", 'F', 0.1f, 10, 0.01f, 0.28906482f, 1 },
    { "PIM2_CONTRAST", "Contrast", 'F', 0, 10, 0.01f, 1, 1 },
    { "PIM2_OCTAVES", "Resolution", 'F', 1, 3, 1, 1, 2 },
    { "PIM2_RESEED", "New Survey", 'B', 0, 0, 0, 0, 0 },
    { "PIM2_BIPOLAR1", u8"α Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "PIM2_BIPOLAR2", u8"β Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "PIM2_BIPOLAR3", u8"γ Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "PIM2_BIPOLAR4", u8"ω Bipolar", 'B', 0, 0, 0, 0, 1 },
    { "MPE_ENV_ATTACK", "Attack", 'F', 0.001f, 5, 0.001f, 0.7f, 0.01f },
    { "MPE_ENV_RELEASE", "Release", 'F', 0.001f, 5, 0.001f, 0.7f, 0.01f },
    { "MPE_PRESSURE_SMOOTH", "Pres Smooth", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "MPE_BEND_SMOOTH", "Bend Smooth", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "MPE_SLIDE_SMOOTH", "Slide Smooth", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "MPE_MODWHEEL_SMOOTH", "Mod Smooth", 'F', 0, 1, 0.001f, 1, 0.1f },
    { "VOICE_STEALING_MODE", "Voice Stealing", 'C', 0, 0, 0, 0, 0, "Oldest|Lowest|Highest|Oldest Not High/Low|None" },
    { "PORTAMENTO_TIME", "Portamento", 'F', 0, 2, 0.001f, 0.3f, 0 },
    { "DSLOPE1_ENV1_ATTACK", "Rise", 'F', 0.001f, 20, 0.001f, 0.37f, 0.2f },
    { "DSLOPE1_ENV1_HOLD", "Hold", 'F', 0, 20, 0.001f, 0.37f, 0 },
    { "DSLOPE1_ENV1_RELEASE", "Fall", 'F', 0.001f, 20, 0.001f, 0.37f, 0.5f },
    { "DSLOPE1_ENV1_LEVEL", "Level", 'F', -1, 1, 0.01f, 1, 1 },
    { "DSLOPE1_ENV1_CURVE", "Curve", 'F', -1, 1, 0.01f, 1, 0 },
    { "DSLOPE1_ENV1_LOOP", "Loop", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV1_MODE", "Hold", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV2_ATTACK", "Rise", 'F', 0.001f, 20, 0.001f, 0.37f, 0.2f },
    { "DSLOPE1_ENV2_HOLD", "Hold", 'F', 0, 20, 0.001f, 0.37f, 0 },
    { "DSLOPE1_ENV2_RELEASE", "Fall", 'F', 0.001f, 20, 0.001f, 0.37f, 0.5f },
    { "DSLOPE1_ENV2_LEVEL", "Level", 'F', -1, 1, 0.01f, 1, 1 },
    { "DSLOPE1_ENV2_CURVE", "Curve", 'F', -1, 1, 0.01f, 1, 0 },
    { "DSLOPE1_ENV2_LOOP", "Loop", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV2_MODE", "Hold", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV1_TEMPO_SYNC", "Tempo Sync", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV1_BEAT_DIVISION", "Beat Division", 'C', 0, 0, 0, 0, 6, beats },
    { "DSLOPE1_ENV1_SYNC_MODE", "Sync Mode", 'C', 0, 0, 0, 0, 0, sync },
    { "DSLOPE1_ENV2_TEMPO_SYNC", "Tempo Sync", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV2_BEAT_DIVISION", "Beat Division", 'C', 0, 0, 0, 0, 7, beats },
    { "DSLOPE1_ENV2_SYNC_MODE", "Sync Mode", 'C', 0, 0, 0, 0, 0, sync },
    { "DSLOPE1_QUADRATURE", "Quadrature", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV1_KEYBOARD_ENABLED", "Kbd Trigger", 'B', 0, 0, 0, 0, 1 },
    { "DSLOPE1_ENV2_KEYBOARD_ENABLED", "Kbd Trigger", 'B', 0, 0, 0, 0, 1 },
    { "DSLOPE1_ENV1_RETRIG_TRIGGER", "Slope 1 Retrigger", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_ENV2_RETRIG_TRIGGER", "Slope 2 Retrigger", 'B', 0, 0, 0, 0, 0 },
    { "DSLOPE1_RETRIG_ALL_TRIGGER", "Retrigger All", 'B', 0, 0, 0, 0, 0 },
    { "VOICE_OCTAVE_SWITCH_", "Octave", 'F', -2, 2, 1, 1, 0 },
};

struct Expected
{
    // Owned strings, because the ids of the voice block are put together at run time.
    juce::String id;
    juce::String name;
    char kind;
    // Points into the static table, so it stays valid for the whole run. It is null for 'Q' and
    // 'P', whose expected values are written in the test itself, and must not be read for those
    // kinds.
    const Row* row;
};

// The full host order: 12 main-oscillator parameters, the 40 per-voice ones, the rest.
std::vector<Expected> expectedOrder()
{
    std::vector<Expected> order;
    // Takes the row by reference because its address is stored; the address of a copy would
    // dangle.
    const auto add = [&order] (const Row& r) { order.push_back ({ r.id, juce::CharPointer_UTF8 (r.name), r.kind, &r }); };

    for (int i = 0; i < 12; ++i)
        add (rows[i]);

    // Each voice adds four floats and its switch before the next voice starts. Voice v therefore
    // begins at index 12 + 5 * v: voice 7 takes 47 to 51, and the rest of the table goes on from
    // 52.
    for (int voice = 0; voice < 8; ++voice)
    {
        const juce::String digit (voice);
        order.push_back ({ "ZYOSC_QUAT_L_" + digit, "QL", 'Q', nullptr });
        order.push_back ({ "ZYOSC_QUAT_I_" + digit, "QI", 'Q', nullptr });
        order.push_back ({ "ZYOSC_QUAT_J_" + digit, "QJ", 'Q', nullptr });
        order.push_back ({ "ZYOSC_QUAT_K_" + digit, "QK", 'Q', nullptr });
        order.push_back ({ "VOICES_ENABLED_NUM_" + digit, "Voice Active " + digit, 'P', nullptr });
    }

    for (size_t i = 12; i < std::size (rows); ++i)
        add (rows[i]);

    return order;
}

// Only '|' separates, so names such as "6dB LP + 12dB Notch" keep their spaces. The bytes are read
// as UTF-8 because some lists hold Japanese text.
juce::StringArray split (const char* items)
{
    return juce::StringArray::fromTokens (juce::CharPointer_UTF8 (items), "|", "");
}

// Finds the table's letter by trying the classes in turn. An unknown class gives '?', which
// matches no row and must be counted 0 times in the class count below, so a new parameter class
// needs a line here.
char kindOf (juce::AudioProcessorParameter* parameter)
{
    if (dynamic_cast<LockableFloatParameter*> (parameter) != nullptr) return 'F';
    if (dynamic_cast<LockableAudioParameterChoice*> (parameter) != nullptr) return 'C';
    if (dynamic_cast<LockableAudioParameterBool*> (parameter) != nullptr) return 'B';
    if (dynamic_cast<NonAutomatableFloatParameter*> (parameter) != nullptr) return 'Q';
    if (dynamic_cast<NonAutomatableBoolParameter*> (parameter) != nullptr) return 'N';
    // Comes after the non-automatable bool, so that a class built on JUCE's own bool would be
    // reported under its own letter first.
    if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr) return 'P';
    return '?';
}

// A bare processor that holds nothing but the layout.
struct LayoutHost : zyo::test::HeadlessProcessor
{
    // Building the state adds the layout's parameters to this processor. That works from a member
    // initialiser because the base class is already constructed at that point. The null pointer
    // means no undo manager.
    juce::AudioProcessorValueTreeState state { *this, nullptr, "PARAMETERS", ZYOAudioProcessor::createParameterLayout() };
};
} // namespace

TEST (ParameterLayout, HoldsEveryParameterInHostOrderWithRangesAndDefaults)
{
    // A host of the bare layout: the processor itself loads the default preset over the defaults.
    LayoutHost processor;
    const auto& parameters = processor.getParameters();
    const auto expected = expectedOrder();
    // A wrong size stops the test, as the loop uses the processor's positions to index the
    // expected list. 205 is the first 12 rows, 40 voice entries and the remaining 153 rows.
    ASSERT_EQ (expected.size(), 205u);
    ASSERT_EQ (parameters.size(), 205);

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        const auto& e = expected[(size_t) i];
        SCOPED_TRACE ("position " + std::to_string (i + 1) + " " + e.id.toStdString());

        // The id is not part of the common JUCE base, only of this subclass.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, e.id);
        EXPECT_EQ (withId->getVersionHint(), 0);
        // 1024 is far longer than the names, so nothing is cut off.
        EXPECT_EQ (parameter->getName (1024), e.name);
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        // Stops here on a mismatch, since the branches below cast to the class that the letter
        // promises.
        ASSERT_EQ (kindOf (parameter), e.kind);
        // Looking the id up must lead back to this very object, which also shows that no two
        // positions share an id.
        EXPECT_EQ (processor.state.getParameter (e.id), parameter);

        if (e.kind == 'F')
        {
            auto* f = dynamic_cast<LockableFloatParameter*> (parameter);
            const auto& range = f->getNormalisableRange();
            EXPECT_EQ (range.start, e.row->start);
            EXPECT_EQ (range.end, e.row->end);
            EXPECT_EQ (range.interval, e.row->step);
            EXPECT_FLOAT_EQ (range.skew, e.row->skew);
            // CONTOUR_AMOUNT is the one range whose skew works outwards from the middle, so 0 sits
            // at 0.5 in -1 to 1 and both halves are shaped alike.
            EXPECT_EQ (range.symmetricSkew, e.id == "CONTOUR_AMOUNT");
            // The parameter state snaps the value to the step once: equal to the last bits.
            EXPECT_FLOAT_EQ (f->get(), e.row->defaultValue);
            // The default getter is normalised while the table holds the real value: OUT_DRIVE's
            // -12 in -100 to 16 becomes 88 / 116, about 0.759.
            EXPECT_FLOAT_EQ (f->getDefaultValue(), range.convertTo0to1 (e.row->defaultValue));
        }
        else if (e.kind == 'C')
        {
            auto* c = dynamic_cast<LockableAudioParameterChoice*> (parameter);
            EXPECT_EQ (c->choices, split (e.row->choices));
            EXPECT_EQ (c->getIndex(), (int) e.row->defaultValue);
            // The range runs over the indices, so its end is one less than the number of choices:
            // the 36 beat divisions end at 35.
            EXPECT_EQ (c->getNormalisableRange().end, (float) (c->choices.size() - 1));
        }
        else if (e.kind == 'B' || e.kind == 'N')
        {
            // For a bool the normalised and the real value are the same 0 or 1, so the table's
            // default is compared directly with both.
            EXPECT_EQ (parameter->getDefaultValue(), e.row->defaultValue);
            EXPECT_EQ (parameter->getValue(), e.row->defaultValue);
        }
        else if (e.kind == 'Q')
        {
            // These entries have no row, so the expected values are literals.
            auto* q = dynamic_cast<NonAutomatableFloatParameter*> (parameter);
            EXPECT_EQ (q->get(), 0.0f);
            EXPECT_EQ (q->getNormalisableRange().start, -1000.0f);
            EXPECT_EQ (q->getNormalisableRange().end, 1000.0f);
        }
        else if (e.kind == 'P')
        {
            // Voice 0 plays, voices 1 to 7 are off.
            EXPECT_EQ (parameter->getValue(), e.id == "VOICES_ENABLED_NUM_0" ? 1.0f : 0.0f);
        }
    }
}

TEST (ParameterLayout, CountsByClassAutomationAndLock)
{
    // The full processor loads a preset on top of the defaults, so this test looks at classes and
    // flags and not at values.
    ZYOAudioProcessor processor;
    std::map<char, int> byKind;
    int automatable = 0, lockable = 0;

    for (auto* parameter : processor.getParameters())
    {
        ++byKind[kindOf (parameter)];
        automatable += parameter->isAutomatable() ? 1 : 0;
        lockable += dynamic_cast<LockableRangeAudioParameter*> (parameter) != nullptr ? 1 : 0;
        EXPECT_FALSE (LockableRangeAudioParameter::isParameterLocked (parameter)); // all start unlocked
    }

    EXPECT_EQ (processor.getParameters().size(), 205);
    // Automation leaves out the 32 'Q' entries and the one 'N': 205 - 33 = 172. Of those the 8
    // plain bools have no lock, which leaves 164 = 111 + 20 + 33.
    EXPECT_EQ (automatable, 172);
    EXPECT_EQ (lockable, 164);
    EXPECT_EQ (byKind['F'], 111);
    EXPECT_EQ (byKind['C'], 20);
    EXPECT_EQ (byKind['B'], 33);
    EXPECT_EQ (byKind['Q'], 32);
    EXPECT_EQ (byKind['N'], 1);
    EXPECT_EQ (byKind['P'], 8);
    // Reading a missing letter creates it with 0, so this passes only if each parameter had a
    // known class.
    EXPECT_EQ (byKind['?'], 0);
}

TEST (ParameterLayout, IdsAreLookedUpExactly)
{
    ZYOAudioProcessor processor;
    auto& state = processor.parameters;

    // These ids exist, among them the first and the last voice switch and some that end in an
    // underscore, which belongs to the id.
    for (const char* id : { "VOICES_ENABLED_NUM_0", "VOICES_ENABLED_NUM_7", "ZYOSC_QUAT_K_7", "VOICE_OCTAVE_SWITCH_",
                            "ZYOSC_IP_", "OSC_TYPE_" })
        EXPECT_NE (state.getParameter (id), nullptr) << id;

    // Near misses must give null and not a neighbour: voices stop at 7, the per-voice ids need
    // their digit, and an id with its final underscore dropped, or a digit added after it, finds
    // nothing. The last ones are names the layout does not hold.
    for (const char* id : { "VOICES_ENABLED_NUM_8", "VOICES_ENABLED_NUM_", "ZYOSC_QUAT_L_", "ZYOSC_QUAT",
                            "VOICE_OCTAVE_SWITCH_0", "VOICE_OCTAVE_SWITCH", "ZYOSC_IP", "OSC_TYPE", "ADSR_HOLD",
                            "PITCH_COMPENSATION_ENABLE", "PITCH_COMPENSATION_BIAS", "MPE_ENABLED", "ENV1_TEMPO_SYNC",
                            "ENV2_TEMPO_SYNC" })
        EXPECT_EQ (state.getParameter (id), nullptr) << id;
}

TEST (ParameterLayout, KeptPlaceholdersAreRealValues)
{
    ZYOAudioProcessor processor;

    // Both lists have three items, so a normalised 1 selects index 2, which is "Dummy". Taking
    // that entry out would make 1 mean index 1 and move the middle choice from 0.5 to 1, so stored
    // normalised values would select something else.
    for (const char* id : { "WESTCOAST_LPG_POLES", "WESTCOAST_WAVEFOLDER_TONE" })
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (1.0f);
        EXPECT_EQ (parameter->getCurrentValueAsText(), "Dummy");
        EXPECT_EQ (dynamic_cast<LockableAudioParameterChoice*> (parameter)->getIndex(), 2);
    }
}

TEST (ParameterLayout, XpanderModesComeFromTheSingletonsTable)
{
    auto* singleton = ZYOSingleton::getInstance();
    ASSERT_NE (singleton, nullptr);
    ASSERT_NE (singleton->filterModes, nullptr);

    // A mode added to the table (as a custom bank would) becomes one more choice after the built-in ones.
    XpanderFilterMode custom;
    custom.name = juce::CharPointer_UTF8 (u8"My Test Filter φ");
    // Has to happen before the processor is built, because the choices are fixed at that moment.
    singleton->filterModes->add (custom);

    ZYOAudioProcessor processor;
    auto* mode = dynamic_cast<LockableAudioParameterChoice*> (processor.parameters.getParameter ("XPANDER_MODE"));
    ASSERT_NE (mode, nullptr);

    // The custom name must follow the sixteen built-in ones, so that their indices, and with them
    // the default 0, keep their meaning. Seventeen choices then end at index 16.
    auto expected = split (xpanderBuiltIn);
    expected.add (custom.name);
    EXPECT_EQ (mode->choices, expected);
    EXPECT_EQ (mode->getIndex(), 0);
    EXPECT_EQ (mode->getNormalisableRange().end, 16.0f);

    // The parameter keeps the choices it was built with.
    singleton->filterModes->add (custom);
    EXPECT_EQ (mode->choices.size(), 17);
}

TEST (ParameterLayout, XpanderModesFallBackToTheBuiltInNamesWithoutATable)
{
    auto* singleton = ZYOSingleton::getInstance();
    ASSERT_NE (singleton, nullptr);
    // Takes the table away so that the layout is created without one. It is held here meanwhile
    // and can be put back.
    auto table = std::move (singleton->filterModes);

    // The bare layout is enough here, and no full processor has to run while the singleton has no
    // table.
    LayoutHost host;
    // Put back before the first assertion on the result: a failing ASSERT returns at once and
    // would leave the singleton, which other tests share, without its table.
    singleton->filterModes = std::move (table);

    auto* mode = dynamic_cast<LockableAudioParameterChoice*> (host.state.getParameter ("XPANDER_MODE"));
    ASSERT_NE (mode, nullptr);
    // Exactly the sixteen names: modes added to the table can't appear, since this list does not
    // come from it. The total stays at 205, as the modes change the choices of one parameter and
    // not the number of parameters.
    EXPECT_EQ (mode->choices, split (xpanderBuiltIn));
    EXPECT_EQ (host.getParameters().size(), 205);
}
