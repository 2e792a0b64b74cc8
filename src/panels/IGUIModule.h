#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zyo
{
class IParameterControl;

// The side of a module panel that the editor and the connection overlay work with: randomise,
// lock and unlock its parameter-bound controls as one module, find a control by parameter ID,
// and collect the areas that connection lines route around. The panel (a juce::Component,
// its first base) owns every control; this base only lists them, in the order the panel adds
// them, and never frees them. Message thread only.
class IGUIModule
{
public:
    IGUIModule() = default;
    virtual ~IGUIModule();

    // Randomises every control that is not locked, in list order.
    virtual void randomizeModule();
    // Locks or unlocks every control.
    virtual void setModuleLocked (bool locked);
    // True when every control is locked (also for an empty list).
    virtual bool isModuleFullyLocked() const;
    // True when at least one control is locked.
    virtual bool isAnyControlLocked() const;
    // The first control bound to exactly this ID (case-sensitive); null when none is.
    virtual IParameterControl* findControl (const juce::String& parameterId) const;
    // A copy of the control list.
    virtual std::vector<IParameterControl*> getControls() const;
    // Each control's connection areas, in list order, converted into the panel's coordinates.
    virtual std::vector<juce::Rectangle<float>> getAvoidanceAreas() const;
    // Areas that connection lines must not cross, in the panel's coordinates; none by default.
    virtual std::vector<juce::Rectangle<float>> getNoGoAreas() const;

protected:
    // Panels fill the list in their constructors; nothing removes entries. Null is ignored.
    void addControl (IParameterControl* control);

    // The areas of one control in the coordinates of the given panel component.
    static std::vector<juce::Rectangle<float>> areasInPanel (IParameterControl& control, juce::Component& panel);

private:
    std::vector<IParameterControl*> controls;

    JUCE_DECLARE_NON_COPYABLE (IGUIModule)
};
} // namespace zyo
