#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// One filter value as a coloured pill; lit while the value takes part in the
// filter. The owner decides what a click means, sets `selected` and repaints.
class FilterChip : public juce::Component
{
public:
    static constexpr int chipHeight = 26;

    FilterChip (const juce::String& name, juce::Colour colour, bool selected);
    ~FilterChip() override;

    int getIdealWidth() const;
    static juce::Font chipFont();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onClick;
    juce::String name;
    juce::Colour colour;
    bool selected = false;
    bool hovered = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterChip)
};

// A click counts when the release lands inside the widget.
bool releasedInside (const juce::Component& widget, const juce::MouseEvent& event);
} // namespace zyo
