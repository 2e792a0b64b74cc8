/*
 * Lists the parameters that modulation can reach and gives one voice's matrix a target slot for
 * each of them. registerVoiceTargets walks the table from registerModulationTargets from top to
 * bottom, looks each ID up in the processor's parameters and hands the matrix a slot name, a
 * range, a mode flag and an optional owner. The table keeps no state and is built anew on each
 * call, so every voice is offered the same rows in the same order. The matrix and the parameters
 * belong to the caller and are used only during the call.
 */
#include "modulation/editing/ModulationTargetInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/ModulationMatrix.h"

namespace zyo
{
namespace
{
// Builds one table row from its five varying values. The mode flag, the registered flag and the
// two overrides keep the defaults of ModulationTargetInfo: true, true, 0 and 0. A row that needs
// other values has to set them after this call. The category and ID arrive as plain char pointers
// and must be ASCII, while displayName is a juce::String so that a caller can pass text it has
// already decoded from UTF-8.
ModulationTargetInfo row (const char* category, const char* parameterID, const juce::String& displayName,
                          float minimum, float maximum)
{
    ModulationTargetInfo info;
    info.parameterID = parameterID;
    info.category = category;
    info.displayName = displayName;
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
}
} // namespace

// Row order matters, because registerVoiceTargets asks for the slots in this order; moving a row
// changes the order in which slots are added for every voice. Each ID must match the parameter's
// ID exactly, including the trailing underscore that many of them carry, as in "ZYOSC_CLIP_". An
// ID that matches no parameter gives no slot and no error.
std::vector<ModulationTargetInfo> registerModulationTargets()
{
    // The minimum and maximum here are information for readers of the table and do not limit the
    // slot: "LADDER_FREQ" lists 40 to 16000, yet its slot gets whatever range the parameter has.
    // The RID names contain bytes outside ASCII, so they go through CharPointer_UTF8;
    // juce::String's plain char constructor expects ASCII only.
    return {
        row ("ladder", "LADDER_FREQ", "Filter Cutoff", 40.0f, 16000.0f),
        row ("ladder", "LADDER_RES", "Filter Resonance", 0.0f, 1.0f),
        row ("ladder", "LADDER_DRIVE", "Filter Drive", 0.0f, 10.0f),
        row ("ladder", "LADDER_KEYTRACK", "Filter Key Tracking", 0.0f, 2.0f),
        row ("ladder", "CONTOUR_AMOUNT", "Filter Contour", -1.0f, 1.0f),
        row ("ladder", "CONTOUR_ADSR_ATTACK", "Filter Envelope Attack", 0.001f, 20.0f),
        row ("ladder", "CONTOUR_ADSR_DECAY", "Filter Envelope Decay", 0.001f, 20.0f),
        row ("ladder", "CONTOUR_ADSR_SUSTAIN", "Filter Envelope Sustain", 0.0f, 1.0f),
        row ("xpander", "XPANDER_FREQ", "Xpander Filter Cutoff", 20.0f, 20000.0f),
        row ("xpander", "XPANDER_RES", "Xpander Filter Resonance", 0.0f, 1.0f),
        row ("xpander", "XPANDER_DRIVE", "Xpander Filter Drive", 1.0f, 10.0f),
        row ("xpander", "XPANDER_KEYTRACK", "Xpander Filter Key Tracking", 0.0f, 2.0f),
        row ("xpander", "XPANDER_MODE", "Xpander Filter Mode", 0.0f, 255.0f),
        row ("xpander", "XPANDER_FREQ_L_OFFSET", "Xpander Filter L Freq Offset", -5.0f, 5.0f),
        row ("xpander", "XPANDER_FREQ_R_OFFSET", "Xpander Filter R Freq Offset", -5.0f, 5.0f),
        row ("xpander", "XPANDER_RES_L_OFFSET", "Xpander Filter L Res Offset", -1.0f, 1.0f),
        row ("xpander", "XPANDER_RES_R_OFFSET", "Xpander Filter R Res Offset", -1.0f, 1.0f),
        row ("westcoast", "WESTCOAST_DRIVE", "West Coast Wavefolder Drive", 0.0f, 10.0f),
        row ("westcoast", "WESTCOAST_SYMMETRY", "West Coast Wavefolder Symmetry", -1.0f, 1.0f),
        row ("westcoast", "WESTCOAST_CONTROL", "West Coast LPG Control", 0.0f, 1.0f),
        row ("westcoast", "WESTCOAST_VACTROL_PROFILE", "West Coast Vactrol Profile", 0.0f, 4.0f),
        row ("westcoast", "WESTCOAST_SPAN", "West Coast Frequency Span", 0.5f, 6.0f),
        row ("polyvoks", "POLYVOKS_FREQ", "Polyvoks Filter Cutoff", 20.0f, 20000.0f),
        row ("polyvoks", "POLYVOKS_RES", "Polyvoks Filter Resonance", 0.0f, 1.0f),
        row ("polyvoks", "POLYVOKS_CHAOS", "Polyvoks Filter Chaos", 0.0f, 1.0f),
        row ("polyvoks", "POLYVOKS_DRIVE", "Polyvoks Filter Drive", 0.0f, 10.0f),
        row ("polyvoks", "POLYVOKS_KEYTRACK", "Polyvoks Filter Key Track", 0.0f, 2.0f),
        row ("vca", "ADSR_ATTACK", "Envelope Attack", 0.001f, 20.0f),
        row ("vca", "ADSR_DECAY", "Envelope Decay", 0.001f, 20.0f),
        row ("vca", "ADSR_SUSTAIN", "Envelope Sustain", 0.0f, 1.0f),
        row ("vca", "ADSR_RELEASE", "Envelope Release", 0.001f, 20.0f),
        row ("vca", "VCA_AMOUNT", "VCA Amount", 0.0f, 1.0f),
        row ("vca", "VCA_VEL_AMOUNT", "Velocity Amount", 0.0f, 1.0f),
        row ("vca", "ADSR_AMOUNT", "Envelope Amount", -1.0f, 1.0f),
        row ("vca", "ENVELOPE_CURVES", "Envelope Curves", -1.0f, 1.0f),
        row ("zyo", "ZYOSC_CLIP_", "ZYO Clip", 0.0f, 100.0f),
        row ("zyo", "ZYOSC_BITDEPTH_", "ZYO Bit Depth", 1.0f, 24.0f),
        row ("zyo", "ZYOSC_DOWNSAMPLE_", "ZYO Downsample", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_IP_", "ZYO I+", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_IM_", "ZYO I-", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_JP_", "ZYO J+", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_JM_", "ZYO J-", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_KP_", "ZYO K+", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_KM_", "ZYO K-", 0.0f, 1.0f),
        row ("zyo", "ZYOSC_FREQ", "ZYO Frequency", 25.0f, 2000.0f),
        row ("vps", "VPS_D_VALUE_", "VPS U Value", 0.0f, 1.0f),
        row ("vps", "VPS_V_VALUE_", "VPS V Value", 0.0f, 10.0f),
        row ("vps", "VPS_SPREAD_", "VPS Spread", 0.0f, 1.0f),
        row ("vps", "VPS_MIX_", "VPS Mix", 0.0f, 1.0f),
        row ("vps", "VPS_SIZE_", "VPS Size", 0.0f, 1.0f),
        row ("vps", "VPS_FREQ", "VPS Frequency", 25.0f, 2000.0f),
        row ("vps", "VPS_MOD_D_", "VPS Mod U", 0.0f, 1.0f),
        row ("vps", "VPS_MOD_V_", "VPS Mod V", 0.0f, 1.0f),
        row ("vps", "VPS_SUB_MODE_", "VPS Sub Mode", 0.0f, 8.0f),
        row ("noise", "NOISE_LEVEL_", "Noise Level", 0.0f, 1.0f),
        row ("output", "OUT_DRIVE", "Voice Drive", -100.0f, 16.0f),
        row ("output", "OUT_BALANCE", "Voice Balance", -1.0f, 1.0f),
        row ("voice", "PORTAMENTO_TIME", "Portamento Time", 0.0f, 2.0f),
        row ("voice", "VOICE_OCTAVE_SWITCH_", "Voice Octave Switch", -2.0f, 2.0f),
        row ("lissajou", "LISSAJOU_FREQ_", "Lissajou Frequency", 1.0f, 2000.0f),
        row ("lissajou", "LISSAJOU_RATIO_", "Lissajou Ratio", 0.05f, 20.0f),
        row ("lissajou", "LISSAJOU_PHASE_", "Lissajou Phase", 0.0f, 1.0f),
        row ("lissajou", "LISSAJOU_KEYTRACK_", "Lissajou Key Track", 0.0f, 2.0f),
        row ("lfo", "LFO1_RATE", "LFO1 Rate", 0.01f, 20.0f),
        row ("lfo", "LFO1_DEPTH", "LFO1 Depth", -1.0f, 1.0f),
        row ("lfo", "LFO1_MORPH", "LFO1 Morph", 0.0f, 2.0f),
        row ("lfo", "LFO1_SYMMETRY", "LFO1 Symmetry", 0.001f, 0.999f),
        row ("lfo", "LFO1_SPICES", "LFO1 Spices", 0.0f, 1.0f),
        row ("lfo", "LFO1_OUTPUT_2_PHI", "LFO1 Phase Offset", -180.0f, 180.0f),
        row ("lfo", "LFO1_DEPTH_2", "LFO1 Depth 2", -1.0f, 1.0f),
        row ("lfo", "LFO2_RATE", "LFO2 Rate", 0.01f, 20.0f),
        row ("lfo", "LFO2_DEPTH", "LFO2 Depth", -1.0f, 1.0f),
        row ("lfo", "LFO2_MORPH", "LFO2 Morph", 0.0f, 2.0f),
        row ("lfo", "LFO2_SYMMETRY", "LFO2 Symmetry", 0.001f, 0.999f),
        row ("lfo", "LFO2_SPICES", "LFO2 Spices", 0.0f, 1.0f),
        row ("lfo", "LFO2_OUTPUT_2_PHI", "LFO2 Phase Offset", -180.0f, 180.0f),
        row ("lfo", "LFO2_DEPTH_2", "LFO2 Depth 2", -1.0f, 1.0f),
        row ("pim2", "PIM2_SPEED", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Speed")), 1.0f, 20.0f),
        row ("pim2", "PIM2_SCALE", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Scale")), 0.1f, 10.0f),
        row ("pim2", "PIM2_CONTRAST", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Contrast")), 0.0f, 10.0f),
        row ("pim2", "PIM2_OCTAVES", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Octaves")), 1.0f, 3.0f),
        row ("pim2", "PIM2_DIR_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Direction X")), -1.0f, 1.0f),
        row ("pim2", "PIM2_DIR_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Direction Y")), -1.0f, 1.0f),
        row ("pim2", "PIM2_POS1_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos1 X")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS1_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos1 Y")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS2_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos2 X")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS2_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos2 Y")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS3_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos3 X")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS3_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos3 Y")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS4_X", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos4 X")), 0.0f, 1.0f),
        row ("pim2", "PIM2_POS4_Y", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Pos4 Y")), 0.0f, 1.0f),
        row ("pim2", "PIM2_AMP1", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Amp 1")), -1.0f, 1.0f),
        row ("pim2", "PIM2_AMP2", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Amp 2")), -1.0f, 1.0f),
        row ("pim2", "PIM2_AMP3", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Amp 3")), -1.0f, 1.0f),
        row ("pim2", "PIM2_AMP4", juce::String (juce::CharPointer_UTF8 ("RID\xc2\xb2" " Amp 4")), -1.0f, 1.0f),
        row ("dslope", "DSLOPE1_ENV1_ATTACK", "DSlope1 Env1 Attack", 0.001f, 20.0f),
        row ("dslope", "DSLOPE1_ENV1_HOLD", "DSlope1 Env1 Hold", 0.0f, 20.0f),
        row ("dslope", "DSLOPE1_ENV1_RELEASE", "DSlope1 Env1 Release", 0.001f, 20.0f),
        row ("dslope", "DSLOPE1_ENV1_LEVEL", "DSlope1 Env1 Level", -1.0f, 1.0f),
        row ("dslope", "DSLOPE1_ENV1_CURVE", "DSlope1 Env1 Curve", -1.0f, 1.0f),
        row ("dslope", "DSLOPE1_ENV2_ATTACK", "DSlope1 Env2 Attack", 0.001f, 20.0f),
        row ("dslope", "DSLOPE1_ENV2_HOLD", "DSlope1 Env2 Hold", 0.0f, 20.0f),
        row ("dslope", "DSLOPE1_ENV2_RELEASE", "DSlope1 Env2 Release", 0.001f, 20.0f),
        row ("dslope", "DSLOPE1_ENV2_LEVEL", "DSlope1 Env2 Level", -1.0f, 1.0f),
        row ("dslope", "DSLOPE1_ENV2_CURVE", "DSlope1 Env2 Curve", -1.0f, 1.0f),
        row ("mpe", "MPE_ENV_ATTACK", "MPE Envelope Attack", 0.001f, 5.0f),
        row ("mpe", "MPE_ENV_RELEASE", "MPE Envelope Release", 0.001f, 5.0f),
        row ("mpe", "MPE_PRESSURE_SMOOTH", "MPE Pressure Smoothing", 0.0f, 1.0f),
        row ("mpe", "MPE_BEND_SMOOTH", "MPE Pitch Bend Smoothing", 0.0f, 1.0f),
        row ("mpe", "MPE_SLIDE_SMOOTH", "MPE Slide Smoothing", 0.0f, 1.0f),
        row ("mpe", "MPE_MODWHEEL_SMOOTH", "MPE ModWheel Smoothing", 0.0f, 1.0f),
    };
}

// Each row passes four checks before it becomes a slot: it is marked as registered, its parameter
// exists, its range is settled, and its name is still free in the matrix. A row that fails a check
// is skipped silently and the loop goes on, so the result can be smaller than the table. A caller
// that needs to know about missing parameters has to compare the returned count with the table
// size.
int registerVoiceTargets (ModulationMatrix& matrix, int voiceIndex, juce::AudioProcessorValueTreeState& parameters)
{
    int added = 0;
    // The returned vector is a temporary, but the range-based for keeps it alive until the loop
    // ends, so info stays a valid reference throughout. The whole table, strings included, is
    // rebuilt for each voice, which makes this setup work and not something for the audio thread.
    for (const auto& info : registerModulationTargets())
    {
        if (! info.registered)
            continue;

        // The voice number is part of the name, so the same parameter has a separate slot for each
        // voice: "LADDER_FREQ" gives "LADDER_FREQ@0" for voice 0 and "LADDER_FREQ@3" for voice 3.
        // The parameter itself is shared, so the lookup below uses the ID without the suffix.
        const auto slotName = info.parameterID + "@" + juce::String (voiceIndex);
        auto* parameter = parameters.getParameter (info.parameterID);
        if (parameter == nullptr)
            continue;

        // This is a copy, so replacing it below changes the slot's range only and leaves the
        // parameter's own range as it was.
        auto range = parameter->getNormalisableRange();
        // Zero means "no override" for either end, so an end of exactly 0 cannot be requested this
        // way. The ends are independent: with a parameter range of 20 to 20000, an overrideStart
        // of 40 and an overrideEnd of 0 give 40 to 20000. The resulting start must stay below the
        // end, as NormalisableRange requires.
        if (info.overrideStart != 0.0f || info.overrideEnd != 0.0f)
        {
            // Overridden ends: keep start, end, interval and skew, drop the custom mappings.
            juce::NormalisableRange<float> plain (info.overrideStart != 0.0f ? info.overrideStart : range.start,
                                                  info.overrideEnd != 0.0f ? info.overrideEnd : range.end,
                                                  range.interval, range.skew, range.symmetricSkew);
            range = plain;
        }

        // A name the matrix already knows keeps its existing slot, with its range and owner
        // untouched, and is not counted. This guards against a repeated ID in the table and
        // against a second call for the same voice.
        if (matrix.getSlotIndex (slotName) >= 0)
            continue;

        // Targets are registered before the voice's modulators, so no owner is found here.
        ModulationSource* owner = nullptr;
        // Takes the text before the first underscore, so "LFO1_RATE" gives "LFO1" and
        // "PIM2_POS1_X" gives "PIM2".
        const auto prefix = info.parameterID.upToFirstOccurrenceOf ("_", false, false);
        // JUCE returns the whole string when the separator is absent. Without this test, an ID
        // with no underscore would be compared in full as if it were a prefix.
        if (info.parameterID.containsChar ('_'))
        {
            // Compares the part of each source name before '#' with the prefix, so several outputs
            // of one modulator count as the same name. Empty source slots are passed over. The
            // loop does not stop at a match, so the last one wins, and owner stays null when none
            // matches.
            for (const auto& slotSource : matrix.slotSources)
                if (slotSource.source != nullptr && slotSource.name.upToFirstOccurrenceOf ("#", false, false) == prefix)
                    owner = slotSource.source;
        }

        // A null owner is a normal argument here.
        matrix.addTargetSlot (slotName, range, info.modeFlag, owner);
        ++added;
    }
    return added;
}
} // namespace zyo
