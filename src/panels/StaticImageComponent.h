#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// A still picture standing in for a live view while something covers the editor.
class StaticImageComponent : public juce::Component
{
public:
    explicit StaticImageComponent (juce::Image imageToShow) : image (std::move (imageToShow))
    {
        setInterceptsMouseClicks (false, false);
    }

    const juce::Image& getImage() const noexcept { return image; }

    void paint (juce::Graphics& g) override
    {
        if (image.isValid())
            g.drawImage (image, getLocalBounds().toFloat());
    }

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticImageComponent)
};
} // namespace zyo
