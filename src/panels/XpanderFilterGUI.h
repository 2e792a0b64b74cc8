#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The Xpander filter's panel: cutoff, resonance, drive, tracking, the left and right channels'
// cutoff and resonance offsets, and the mode box whose list includes the custom filter banks'
// modes. A right-click on the title opens the module menu with the filter-type submenu.
class XpanderFilterGUI : public ModulePanel
{
public:
    static constexpr int kFilterType = 1;

    XpanderFilterGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~XpanderFilterGUI() override;

    // The mode names the box lists (with the trailing placeholder): the singleton's mode list
    // when it has one, else the built-in modes.
    static juce::StringArray getModeItems();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MyRotarySlider cutoff, resonance, drive, tracking, leftFreqOffset, rightFreqOffset, leftResOffset, rightResOffset;
    MyComboBox mode;

    std::unique_ptr<SliderParameterAttachment> cutoffAttachment, resonanceAttachment, driveAttachment,
        trackingAttachment, leftFreqOffsetAttachment, rightFreqOffsetAttachment, leftResOffsetAttachment,
        rightResOffsetAttachment;
    std::unique_ptr<ComboBoxChoiceAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XpanderFilterGUI)
};
} // namespace zyo
