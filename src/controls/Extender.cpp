/*
 * Converts between a control's visible rectangle and its larger component, in both directions;
 * without a component the setter does nothing and the getter returns an empty rectangle.
 */
#include "controls/Extender.h"

namespace zyo
{
// With both extensions 6, a visible (20, 30, 160, 100) becomes bounds (14, 24, 172, 112).
void Extender::setExtendedBounds (juce::Rectangle<int> visible)
{
    if (auto* component = getExtendedComponent())
        component->setBounds (visible.getX() - extensionX, visible.getY() - extensionY,
                              juce::jmax (0, visible.getWidth() + 2 * extensionX),
                              juce::jmax (0, visible.getHeight() + 2 * extensionY));
}

juce::Rectangle<int> Extender::getInnerBounds()
{
    auto* component = getExtendedComponent();
    if (component == nullptr)
        return {};

    return { extensionX, extensionY, juce::jmax (0, component->getWidth() - 2 * extensionX),
             juce::jmax (0, component->getHeight() - 2 * extensionY) };
}
} // namespace zyo
