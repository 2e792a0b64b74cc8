#pragma once

#include "dsp/filters/XpanderFilterMode.h"

namespace zyo
{
// The largest gain a mode's mix gives any frequency, times its makeupGain: how loud the mode
// makes the filter's output against its stage input. Every stage is a trapezoidal one-pole low
// pass, whose response L runs over the circle |L - 1/2| = 1/2, from 1 at DC to 0 at Nyquist, and
// the mix is coeffs[0] + coeffs[1] L + ... + coeffs[4] L^4 (with the first stage bypassed, its
// weight also falls on the stage input and the later stages are one power of L lower).
double xpanderModeGain (const XpanderFilterMode& mode) noexcept;
} // namespace zyo
