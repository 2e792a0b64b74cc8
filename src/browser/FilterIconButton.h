#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// The funnel in the preset table's header row; a click opens the filter panel.
// Lit while any filter is in force.
class FilterIconButton : public juce::Component,
                         public juce::TooltipClient
{
public:
    FilterIconButton();
    ~FilterIconButton() override;

    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override { return tooltip; }

    std::function<void()> onClick;
    bool filtersActive = false;
    juce::String tooltip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterIconButton)
};

// Two chevrons stroked as a double arrow, pointing right (the funnel button) or
// left (the filter panel's header).
void strokeDoubleChevron (juce::Graphics& g, float firstX, float secondX, float height, bool pointRight);
} // namespace zyo
