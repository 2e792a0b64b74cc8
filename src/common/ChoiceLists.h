#pragma once

#include "common/ParameterIds.h"

// The choice lists of the parameters. Every list but absoluteRelativeModes ends
// with a placeholder ("Dummy", or the cat in the two Japanese lists) that no
// control offers: copy a list and drop its last item before showing it (see
// withoutPlaceholder). The lists themselves never change.
namespace zyo::choices
{
// "OSC_TYPE_"; the layout also leaves out "Noise".
inline const juce::StringArray oscillatorTypes { "ZYO", "VPS", "Noise", "Dummy" };

// "VPS_RETRIG_MODE_"
inline const juce::StringArray vpsRetrigModes { "None", "Reset", "Rand", "Dummy" };

// "XPANDER_MODE" when there is no filter-mode table; the table's names take
// its place otherwise.
inline const juce::StringArray xpanderModes { "24dB LP", "18dB LP", "12dB LP", "6dB LP",
                                              "24dB HP", "18dB HP", "12dB HP", "6dB HP",
                                              "24dB BP", "12dB BP", "12dB Notch", "18dB Allpass",
                                              "6dBLP + 18dB HP", "6dBLP + 12dB HP", "6dB LP + 12dB Notch",
                                              "18dB Allpass + 6dB LP", "Dummy" };

// "WESTCOAST_LPG_MODE"
inline const juce::StringArray gateModes { "Gate", "Filter", "Combo", "Dummy" };

// Names of the whole values 0 to 4 of the continuous "WESTCOAST_VACTROL_PROFILE".
inline const juce::StringArray vactrolProfiles { "NSL-32SR3 Plucky", "VTL5C3 Classic", "NSL-32SR2 Snappy",
                                                 "VTL5C4 Creamy", "VTL5C3/2 Deep", "Dummy" };

// "WESTCOAST_KEYBOARD_STRIKE"
inline const juce::StringArray keyStrikeModes { "No Strike", "Strike", "Hold", "Dummy" };

// "WESTCOAST_LPG_POLES"; the parameter keeps "Dummy" as a third choice.
inline const juce::StringArray gatePoles { "1P", "2P", "Dummy" };

// "WESTCOAST_WAVEFOLDER_TONE"; the parameter keeps "Dummy" as a third choice.
inline const juce::StringArray wavefolderTones { "Classic", "Bright", "Dummy" };

// "POLYVOKS_MODE"
inline const juce::StringArray polyvoksModes { "LP", "BP", "Dummy" };

// "FILTER_TYPE"; the layout also leaves out "Polyvoks".
inline const juce::StringArray filterTypes { "Ladder", "Xpander", "West Coast", "Polyvoks", "Dummy" };

// "ZYOSC_RETRIG_MODE_"; the last item is U+1F63A.
inline const juce::StringArray zyoscRetrigModes { detail::utf8 (u8"なし"), detail::utf8 (u8"再トリガー"),
                                                  detail::utf8 (u8"ランダム"), detail::utf8 (u8"😺") };

// "ZYOSC_BUCKET"; the last item is U+1F63A.
inline const juce::StringArray bucketDirections { detail::utf8 (u8"北 - 南"), detail::utf8 (u8"東 - 西"),
                                                  detail::utf8 (u8"東西 - 北南"), detail::utf8 (u8"😺") };

// Modes of a modulation amount; this list has no placeholder.
inline const juce::StringArray absoluteRelativeModes { "Absolute", "Relative Bipolar", "Relative Unipolar" };

// "VOICE_STEALING_MODE"
inline const juce::StringArray voiceStealingModes { "Oldest", "Lowest", "Highest", "Oldest Not High/Low", "None",
                                                    "Dummy" };

// The beat divisions of the LFOs and the dual-slope envelopes, index 0 to 35.
inline const juce::StringArray beatDivisions { "16/1",   "8/1",    "4/1",    "2/1",   "1/1",    "1/2",    "1/4",
                                               "1/8",    "1/16",   "1/32",   "1/64",  "1/3T",   "1/6T",   "1/12T",
                                               "1/24T",  "1/48T",  "1/96T",  "1/5Q",  "1/10Q",  "1/20Q",  "1/40Q",
                                               "1/80Q",  "1/160Q", "1/7S",   "1/14S", "1/28S",  "1/56S",  "1/112S",
                                               "1/224S", "1/11",   "1/13",   "1/17",  "1/19",   "1/23",   "1/29",
                                               "1/31",   "Dummy" };

// The sync modes of the LFOs and the dual-slope envelopes.
inline const juce::StringArray syncModes { "Beat Trigger", "Lock", "Dummy" };

// A copy of a list without its last item, the placeholder.
inline juce::StringArray withoutPlaceholder (const juce::StringArray& list)
{
    juce::StringArray copy (list);

    if (! copy.isEmpty())
        copy.remove (copy.size() - 1);

    return copy;
}
} // namespace zyo::choices
