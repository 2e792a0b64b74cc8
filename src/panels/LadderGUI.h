#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/LockableToggleButton.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The ladder filter's panel: cutoff, emphasis, drive and tracking, the contour envelope's
// amount, attack, decay and sustain, and the filter's on/off switch in a 3 x 3 grid under the
// title. A right-click on the title opens the module menu with the filter-type submenu.
class LadderGUI : public ModulePanel
{
public:
    static constexpr int kFilterType = 0;

    LadderGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~LadderGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MyRotarySlider cutoff, emphasis, drive, tracking, contourAmount, attack, decay, sustain;
    LockableToggleButton active { "Active", 10 };

    std::unique_ptr<SliderParameterAttachment> cutoffAttachment, emphasisAttachment, driveAttachment,
        trackingAttachment, contourAmountAttachment, attackAttachment, decayAttachment, sustainAttachment;
    std::unique_ptr<ButtonParameterAttachment> activeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LadderGUI)
};
} // namespace zyo
