#include "editor/PanelPlaceholder.h"

#include "controls/IParameterControl.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"
#include "themes/ThemedBackground.h"

#include <algorithm>

namespace zyo
{
PanelPlaceholder::PanelPlaceholder (const juce::String& titleText, LookAndFeelSlot lookAndFeelSlot) : title (titleText)
{
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lookAndFeel = singleton->getLookAndFeel (lookAndFeelSlot))
            setLookAndFeel (lookAndFeel);
}

PanelPlaceholder::~PanelPlaceholder()
{
    setLookAndFeel (nullptr);
}

void PanelPlaceholder::addControl (IParameterControl* control)
{
    if (control != nullptr)
        controls.push_back (control);
}

void PanelPlaceholder::randomizeModule()
{
    for (auto* control : controls)
        if (! control->isLocked())
            control->randomize();
}

void PanelPlaceholder::setModuleLocked (bool locked)
{
    for (auto* control : controls)
        control->setLocked (locked);
}

bool PanelPlaceholder::isModuleFullyLocked() const
{
    return std::all_of (controls.begin(), controls.end(), [] (auto* c) { return c->isLocked(); });
}

bool PanelPlaceholder::isAnyControlLocked() const
{
    return std::any_of (controls.begin(), controls.end(), [] (auto* c) { return c->isLocked(); });
}

void PanelPlaceholder::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
    g.setColour (getLookAndFeel().findColour (juce::Label::textColourId));
    g.setFont (FontResolver::makeFont ("default", 16.0f));
    g.drawText (title, getLocalBounds().withHeight (40).reduced (6, 0), juce::Justification::centredBottom, true);
}
} // namespace zyo
