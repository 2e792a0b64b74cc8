#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// Mix-in of controls whose component reaches beyond the area they visibly occupy, so that
// glows, rings and lock icons can be painted outside it. Panels place them by their visible
// rectangle with setExtendedBounds.
class Extender
{
public:
    Extender (int extensionXToUse, int extensionYToUse) noexcept
        : extensionX (extensionXToUse), extensionY (extensionYToUse) {}
    virtual ~Extender() = default;

    virtual juce::Component* getExtendedComponent() = 0;

    // Gives the component the visible rectangle grown by the extensions on every side.
    void setExtendedBounds (juce::Rectangle<int> visible);
    // The component's local bounds less the extensions (sizes not below 0).
    juce::Rectangle<int> getInnerBounds();

    const int extensionX;
    const int extensionY;
};
} // namespace zyo
