#pragma once

#include "controls/MyRotarySlider.h"

namespace zyo
{
// The output stage's level knobs: a knob of their own type, whose panel narrows the
// randomisation range so that randomising never raises the gain above 0.
class GainSlider : public MyRotarySlider
{
public:
    GainSlider() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSlider)
};
} // namespace zyo
