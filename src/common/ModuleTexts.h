#pragma once

#include <array>

#include "common/ParameterIds.h"

// Module titles, captions, the noise-field probes' names and the probe colours
// that the editor, the preset browser and the modulation system show.
namespace zyo::texts
{
inline const juce::String productName { "ZYO" };

// The main oscillator's caption, written downwards: each character is followed
// by a line feed, the last one too.
inline const juce::String zyoscCaptionVertical = detail::utf8 (u8"発\n振\n器\nさ\nん\n");

// The main oscillator's name in a line of text (oscillator-type menu, presets).
inline const juce::String zyoscName = detail::utf8 (u8"発振器さん");

inline const juce::String vpsOscillatorTitle { "VPS Oscillator" };
inline const juce::String noiseOscillatorTitle { "Noise Oscillator" };
inline const juce::String lissajouFormula = detail::utf8 (u8"θ = 2πφt\nx = cos(θ)\ny = cos(ρθ + δ)");
inline const juce::String lissajouTitle { "Lissajou Modulator" };
inline const juce::String ladderTitle { "Ladder Filter" };
inline const juce::String xpanderTitle { "Xpander Filter" };
inline const juce::String westCoastTitle { "West Coast Channel" };
inline const juce::String envelopeTitle { "Envelope" };
inline const juce::String outTitle { "Out" };

// Name of the main oscillator's phase-space view.
inline const juce::String chaosGraphName = detail::utf8 (u8"カオス");

inline const juce::String lfo1Title { "Morphing LFO" };
inline const juce::String lfo2Title { "Morphing LFO 2" };

// The noise-field modulator's name; its panel title is this name, a blank and
// noiseFieldTitleRest.
inline const juce::String noiseFieldName = detail::utf8 (u8"RID²");
inline const juce::String noiseFieldTitleRest { "Topographic Surface Surveyor" };

inline const juce::String dualSlopeName { "Dual Slope" };

// The four probes of the noise-field modulator, index 0 to 3: alpha, beta,
// gamma, omega.
inline const juce::StringArray probeOutputNames { detail::utf8 (u8"α"), detail::utf8 (u8"β"),
                                                  detail::utf8 (u8"γ"), detail::utf8 (u8"ω") };
inline const juce::StringArray probeFullNames { detail::utf8 (u8"Probe α"), detail::utf8 (u8"Probe β"),
                                                detail::utf8 (u8"Probe γ"), detail::utf8 (u8"Probe ω") };
inline const juce::StringArray probeSectionCaptions { detail::utf8 (u8"Probe α Transmission"),
                                                      detail::utf8 (u8"Probe β Transmission"),
                                                      detail::utf8 (u8"Probe γ Transmission"),
                                                      detail::utf8 (u8"Probe ω Transmission") };
inline const juce::StringArray probeShortLabels { detail::utf8 (u8"pα"), detail::utf8 (u8"pβ"),
                                                  detail::utf8 (u8"pγ"), detail::utf8 (u8"pω") };

// ARGB colours of the noise-field modulator: five in a row, then one more.
inline constexpr std::array<juce::uint32, 5> noiseFieldColours { 0xffee9a31, 0xff63b8dd, 0xff2ba65b, 0xfff3d82f,
                                                                 0xffef3773 };
inline constexpr juce::uint32 noiseFieldExtraColour = 0xffbd6ccf;
} // namespace zyo::texts
