#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "services/LookAndFeelSlot.h"

namespace zyo
{
class IParameterControl;

// Stands in for a module panel whose class has not landed yet: the panel's look-and-feel,
// themed background and title, and the module commands over an empty control list. The editor
// lays it out and switches it exactly like the real panel.
class PanelPlaceholder : public juce::Component
{
public:
    PanelPlaceholder (const juce::String& title, LookAndFeelSlot lookAndFeelSlot);
    ~PanelPlaceholder() override;

    void paint (juce::Graphics&) override;

    // The module commands of a panel over its control list (empty unless a control is added).
    void randomizeModule();
    void setModuleLocked (bool locked);
    bool isModuleFullyLocked() const;
    bool isAnyControlLocked() const;
    std::vector<IParameterControl*> getControls() const { return controls; }
    void addControl (IParameterControl* control);

    // Live views of the real panels that the settings panel and the browser freeze.
    void showStaticImage (bool still) { staticImageShown = still; }
    bool isShowingStaticImage() const noexcept { return staticImageShown; }

    const juce::String title;

private:
    std::vector<IParameterControl*> controls;
    bool staticImageShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelPlaceholder)
};
} // namespace zyo
