#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/LockableRangeAudioParameter.h"

#include <vector>

namespace zyo
{
// The view of a parameter-bound control that panels and the connection overlay work with:
// knobs, combo boxes, lockable toggles and each axis of an XY pad. Message thread only.
class IParameterControl
{
public:
    // Told when the pointer enters or leaves a control.
    class HighlightListener
    {
    public:
        virtual ~HighlightListener() = default;
        virtual void highlightStarted (IParameterControl* control) = 0;
        virtual void highlightEnded (IParameterControl* control) = 0;
    };

    virtual ~IParameterControl() = default;

    // Null and duplicates are ignored; removing an unknown listener does nothing.
    virtual void addHighlightListener (HighlightListener* listener) = 0;
    virtual void removeHighlightListener (HighlightListener* listener) = 0;

    // Empty before binding.
    virtual juce::String getParameterID() const = 0;
    // Null before binding or when the bound parameter is not lockable.
    virtual LockableRangeAudioParameter* getParameter() = 0;

    // In the control's own units: knob value, choice index, or 1 / 0 for a toggle.
    virtual double getValue() const = 0;
    virtual void setValue (double value, juce::NotificationType notification) = 0;
    virtual juce::String getValueText() const = 0;

    // Does nothing while locked or unbound.
    virtual void randomize() = 0;
    virtual void setLocked (bool shouldBeLocked) = 0;
    virtual bool isLocked() const = 0;

    // What the control occupies, in the coordinates of its own component (or, for a control
    // that is no component, of the one its getComponent returns).
    virtual std::vector<juce::Rectangle<float>> getConnectionAreas() const = 0;
};
} // namespace zyo
