#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/IGUIModule.h"
#include "services/LookAndFeelSlot.h"

namespace zyo
{
// Stands in for a module panel whose class has not landed yet: the panel's look-and-feel,
// themed background and title, and the module commands over its (empty) control list. The
// editor lays it out and switches it exactly like the real panel.
class PanelPlaceholder : public juce::Component,
                         public IGUIModule
{
public:
    PanelPlaceholder (const juce::String& title, LookAndFeelSlot lookAndFeelSlot);
    ~PanelPlaceholder() override;

    void paint (juce::Graphics&) override;

    // Tests hand a placeholder the controls its panel will have.
    using IGUIModule::addControl;

    // Live views of the real panels that the settings panel and the browser freeze.
    void showStaticImage (bool still) { staticImageShown = still; }
    bool isShowingStaticImage() const noexcept { return staticImageShown; }

    const juce::String title;

private:
    bool staticImageShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelPlaceholder)
};
} // namespace zyo
