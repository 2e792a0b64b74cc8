/*
 * Keeps a list of a module's parameter controls and answers module-wide requests by walking it:
 * randomize, lock, query, find, and collect screen areas. The list does not own its controls, so
 * they must outlive its use. Area queries also need the module to be a juce::Component.
 */
#include "panels/IGUIModule.h"

#include "controls/IModulationVisualizable.h"
#include "controls/IParameterControl.h"

namespace zyo
{
IGUIModule::~IGUIModule() = default;

// Null is ignored, but a control added twice is stored twice.
void IGUIModule::addControl (IParameterControl* control)
{
    if (control != nullptr)
        controls.push_back (control);
}

void IGUIModule::randomizeModule()
{
    for (auto* control : controls)
        if (! control->isLocked())
            control->randomize();
}

void IGUIModule::setModuleLocked (bool locked)
{
    for (auto* control : controls)
        control->setLocked (locked);
}

// An empty list counts as fully locked, while isAnyControlLocked() returns false for it.
bool IGUIModule::isModuleFullyLocked() const
{
    for (auto* control : controls)
        if (! control->isLocked())
            return false;

    return true;
}

bool IGUIModule::isAnyControlLocked() const
{
    for (auto* control : controls)
        if (control->isLocked())
            return true;

    return false;
}

IParameterControl* IGUIModule::findControl (const juce::String& parameterId) const
{
    for (auto* control : controls)
        if (control->getParameterID() == parameterId)
            return control;

    return nullptr;
}

std::vector<IParameterControl*> IGUIModule::getControls() const
{
    return controls;
}

std::vector<juce::Rectangle<float>> IGUIModule::areasInPanel (IParameterControl& control, juce::Component& panel)
{
    // A control that is not itself a component may still supply one through
    // IModulationVisualizable; with neither, it contributes no areas.
    auto* owner = dynamic_cast<juce::Component*> (&control);

    if (owner == nullptr)
        if (auto* visualizable = dynamic_cast<IModulationVisualizable*> (&control))
            owner = visualizable->getComponent();

    std::vector<juce::Rectangle<float>> result;

    if (owner == nullptr)
        return result;

    // Areas are given relative to the owner, so they are converted unless the owner is the panel
    // itself.
    for (const auto& area : control.getConnectionAreas())
        result.push_back (owner == &panel ? area : panel.getLocalArea (owner, area));

    return result;
}

std::vector<juce::Rectangle<float>> IGUIModule::getAvoidanceAreas() const
{
    std::vector<juce::Rectangle<float>> result;
    // The cast reaches the component side of the concrete class; const is removed because
    // areasInPanel() takes a non-const panel.
    auto* panel = dynamic_cast<juce::Component*> (const_cast<IGUIModule*> (this));

    if (panel == nullptr)
        return result;

    for (auto* control : controls)
    {
        const auto areas = areasInPanel (*control, *panel);
        result.insert (result.end(), areas.begin(), areas.end());
    }

    return result;
}

std::vector<juce::Rectangle<float>> IGUIModule::getNoGoAreas() const
{
    return {};
}
} // namespace zyo
