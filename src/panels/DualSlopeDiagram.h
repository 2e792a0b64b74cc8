#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// The dual-slope panel's drawing of its two coupled envelopes: the outline, dashed guides, the
// two level arrows and the labels R1 H1 F1 L1 / R2 H2 F2 L2. Drawn in one colour; the panel
// recolours every shape and text alike.
const juce::String& getDualSlopeDiagramSvg();
} // namespace zyo
