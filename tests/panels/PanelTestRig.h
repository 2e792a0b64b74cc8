#pragma once

#include "controls/ControlMenu.h"
#include "controls/CustomPopupMenu.h"
#include "controls/ProcessorRig.h"
#include "support/TestDisplay.h"
#include "themes/ThemeSystem.h"

#include <memory>

namespace zyo::test
{
// A real processor at its layout defaults, built after the theme system is installed, so the
// singleton holds the look-and-feels the panels take.
struct PanelRig
{
    static bool installThemes()
    {
        installThemeSystem();
        return true;
    }

    float value (const juce::String& id)
    {
        auto* p = state().getParameter (id);
        return p != nullptr ? p->convertFrom0to1 (p->getValue()) : std::nanf ("");
    }
    void set (const juce::String& id, float v)
    {
        if (auto* p = state().getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    juce::AudioProcessorValueTreeState& state() { return rig.state(); }
    SharedDataObject* shared() { return rig.shared(); }

    bool themesInstalled = installThemes();
    ProcessorRig rig;
};

// The program's popup menu that is open on the desktop, if any.
inline CustomPopupMenu* findOpenPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* menu = dynamic_cast<CustomPopupMenu*> (desktop.getComponent (i)))
            return menu;
    return nullptr;
}

// Closes every open popup menu (the program's and the framework's) without a choice.
inline void closePopupMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();

    while (auto* menu = findOpenPopupMenu())
    {
        juce::Component::SafePointer<CustomPopupMenu> watch (menu);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        for (int i = 0; i < 50 && watch != nullptr; ++i)
            pumpMessages (5);
        if (watch != nullptr)
            delete menu;
    }
}

// A press delivered to a panel's mouseDown as it arrives from a child the panel listens to.
inline juce::MouseEvent pressOn (juce::Component& pressed, juce::Point<float> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &pressed, &pressed, now,
                             position, now, 1, false);
}

// The ids and enabled states of a menu's rows (submenus by their children), for comparisons.
inline std::vector<std::pair<juce::String, bool>> rowTexts (const ControlMenu& menu)
{
    std::vector<std::pair<juce::String, bool>> rows;
    for (const auto& item : menu.getItems())
    {
        if (item.kind == ControlMenu::Item::Kind::separator)
            rows.emplace_back ("-", true);
        else if (item.kind == ControlMenu::Item::Kind::subMenu)
            for (const auto& child : item.children)
                rows.emplace_back (item.text + " > " + child.text, child.enabled);
        else
            rows.emplace_back (item.text, item.enabled);
    }
    return rows;
}

// The component of the control bound to this parameter ID.
template <typename Module>
juce::Component& componentOf (Module& panel, const juce::String& id)
{
    return *dynamic_cast<juce::Component*> (panel.findControl (id));
}

// Parameter IDs of a panel's control list, in order.
template <typename Module>
juce::StringArray controlIds (const Module& module)
{
    juce::StringArray ids;
    for (auto* control : module.getControls())
        ids.add (control->getParameterID());
    return ids;
}
} // namespace zyo::test
