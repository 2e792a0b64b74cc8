#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/Extender.h"
#include "controls/SeparableGlowEffect.h"

namespace zyo
{
class LockableAudioParameterBool;
class ControlMenu;
class LockIcon;
class LockableToggleButton;

// A clickable vector shape whose colours follow its state, with a glow while it is on and,
// when a lockable switch stands behind it, a right-click menu with "Randomize" and "Lock".
class internalShapeButtonExtended : public juce::Button,
                                    public juce::Button::Listener,
                                    public Extender
{
public:
    internalShapeButtonExtended (const juce::String& name, int glowSize);
    ~internalShapeButtonExtended() override;

    // Takes the path moved to (0, 0) and sizes the button to it, keeping its position.
    void setShape (const juce::Path& path);
    void setColours (juce::Colour normal, juce::Colour over, juce::Colour down);
    void setOnColours (juce::Colour normal, juce::Colour over, juce::Colour down);
    void setGlowColours (juce::Colour down, juce::Colour over, juce::Colour normal);
    void shouldUseOnColours (bool useThem) { useOnColours = useThem; }

    // The menu's rows (empty without a lockable parameter), the handler of a chosen id, and
    // both on the desktop. No menu opens without a lockable parameter.
    ControlMenu buildPopupMenu() const;
    void handleMenuResult (int result);
    void showPopupMenuCustom();
    bool isMenuOpen() const noexcept { return menuOpen; }

    // Gives the toggle a random state, unless the parameter is locked (or there is none).
    void randomizeState();
    bool isParameterLocked() const;

    juce::Component* getExtendedComponent() override { return this; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonClicked (juce::Button*) override;

    // The fill and glow colours for a state, as paintButton picks them.
    std::pair<juce::Colour, juce::Colour> coloursFor (bool highlighted, bool down) const;
    bool isGlowShowing() const noexcept { return getComponentEffect() != nullptr; }

    LockableAudioParameterBool* lockableParameter = nullptr;
    LockIcon* lockIcon = nullptr;
    LockableToggleButton* ownerControl = nullptr;

private:
    juce::Colour normalColour, overColour, downColour;
    juce::Colour normalColourOn, overColourOn, downColourOn;
    juce::Colour glowColourDown, glowColourOver, glowColourNormal;
    bool useOnColours = false;
    juce::Path shape;
    int glowRadius;
    SeparableGlowEffect glow;
    bool maintainProportions = false;
    bool glowEnabled;
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (internalShapeButtonExtended)
};
} // namespace zyo
