#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "themes/SVGEngraver.h"

namespace zyo
{
// A small icon button of the top bar: a rounded face in one of three colours, the icon inset by
// iconPadding and an outline. It acts on the press, not on the release.
class SVGIconButton : public juce::Component,
                      public juce::SettableTooltipClient
{
public:
    SVGIconButton() = default;
    ~SVGIconButton() override;

    // Replaces the icon; a new icon ignores clicks, is transparent and fills the padded area.
    void setIcon (std::unique_ptr<SVGEngraver> newIcon);
    SVGEngraver* getIcon() const noexcept { return icon.get(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // The face colour the button shows now.
    juce::Colour getCurrentFaceColour() const noexcept;

    std::function<void()> onClick;
    std::unique_ptr<SVGEngraver> icon;
    juce::Colour normalColour { 0xff2d2d2d };
    juce::Colour hoverColour { 0xff3c3c3c };
    juce::Colour pressedColour { 0xff232323 };
    juce::Colour borderColour { 0xffa0a0a0 };
    int iconPadding = 3;
    bool isHovered = false;
    bool isPressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGIconButton)
};
} // namespace zyo
