/*
 * Paints a component's background in two passes: a fill over the whole area, then the edge lines
 * on top of it. The fill comes from the component's look-and-feel, looked up on each call, so
 * nothing is kept between paints.
 */
#include "themes/ThemedBackground.h"

#include "themes/CustomLookAndFeel.h"

namespace zyo
{
void paintThemedBackground (juce::Graphics& g, juce::Component& component)
{
    auto& lookAndFeel = component.getLookAndFeel();
    const auto width = (float) component.getWidth();
    const auto height = (float) component.getHeight();
    const juce::Rectangle<float> area (0.0f, 0.0f, width, height);

    auto* custom = dynamic_cast<CustomLookAndFeel*> (&lookAndFeel);

    // The flag alone is not enough, because the pointer is dereferenced below. A null pointer
    // takes the flat colour too, as does a look-and-feel of another class.
    if (custom != nullptr && custom->hasBackgroundGradient && custom->backgroundGradient != nullptr)
    {
        // The theme gives the gradient's points as fractions of the component's size.
        auto gradient = *custom->backgroundGradient;
        // Scaling changes only the local copy, so the look-and-feel keeps its fractions for the
        // next paint. In a 200 by 100 component, (0.5, 1) becomes (100, 100).
        gradient.point1 = { gradient.point1.x * width, gradient.point1.y * height };
        gradient.point2 = { gradient.point2.x * width, gradient.point2.y * height };
        g.setGradientFill (gradient);
    }
    else
    {
        g.setColour (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId));
    }

    g.fillRect (area);

    const int borderId = CustomLookAndFeel::moduleBorderColor;
    // JUCE's findColour asserts in debug builds on an id that was never registered, so the id is
    // tested first.
    g.setColour (lookAndFeel.isColourSpecified (borderId) ? lookAndFeel.findColour (borderId) : juce::Colours::black);
    g.drawLine (0.0f, 0.0f, 0.0f, height, 1.0f);
    g.drawLine (width, 0.0f, width, height, 1.0f);
}

} // namespace zyo
