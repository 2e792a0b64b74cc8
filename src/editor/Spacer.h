#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "themes/SVGEngraver.h"

namespace zyo
{
// Fills the oscillator area beside the Lissajous panel while the VPS oscillator is shown; shows
// the logo turned a quarter turn, reading from bottom to top.
class spacer : public juce::Component
{
public:
    spacer();
    ~spacer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<SVGEngraver> logo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (spacer)
};
} // namespace zyo
