#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CollapseButton.h"
#include "controls/ModulationSelectorButton.h"

#include <memory>
#include <vector>

namespace zyo
{
class SharedDataObject;
// The strip of modulation-source buttons below the module row, with the collapse button at its
// right end. A click on a button selects its source (a click on the selected one clears the
// selection); knobs and pads then edit that source's amounts.
class ModulationSelectorRow : public juce::Component,
                              public juce::ChangeListener
{
public:
    ModulationSelectorRow (SharedDataObject* shared, CollapseButton::Host* editor);
    ~ModulationSelectorRow() override;

    void createSourceButtons();
    void updateButtonStates();

    const std::vector<std::unique_ptr<ModulationSelectorButton>>& getButtons() const noexcept { return buttons; }
    const std::vector<juce::String>& getSourceIds() const noexcept { return sourceIds; }
    CollapseButton& getCollapseButton() noexcept { return *collapseButton; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void handleClick (const juce::String& id);

    SharedDataObject* sharedData;
    std::vector<std::unique_ptr<ModulationSelectorButton>> buttons;
    std::vector<juce::String> sourceIds;
    CollapseButton::Host* editor;
    std::unique_ptr<CollapseButton> collapseButton;
    juce::ChangeBroadcaster* listenedManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSelectorRow)
};
} // namespace zyo
