#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/GainSlider.h"
#include "controls/LockableToggleButton.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class SharedDataObject;

// The output stage's panel, titled "Out": drive, balance, the soft-clip switch and the main
// level. The level knob takes no part in modulation, and randomising the module leaves both
// gain knobs alone.
class OutGUI : public ModulePanel
{
public:
    OutGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~OutGUI() override;

    void randomizeModule() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    GainSlider& getDriveKnob() noexcept { return driveKnob; }
    MyRotarySlider& getBalanceKnob() noexcept { return balanceKnob; }
    GainSlider& getLevelKnob() noexcept { return levelKnob; }
    LockableToggleButton& getSoftClipToggle() noexcept { return softClipToggle; }

private:
    SharedDataObject* sharedData;
    GainSlider driveKnob;
    MyRotarySlider balanceKnob;
    GainSlider levelKnob;
    LockableToggleButton softClipToggle { "Soft Clip", 10 };
    std::unique_ptr<SliderParameterAttachment> driveAttachment, balanceAttachment, levelAttachment;
    std::unique_ptr<ButtonParameterAttachment> softClipAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutGUI)
};

// Narrows a gain knob's own randomising to the travel below unity (value 0 of its range).
void updateUnityProportion (GainSlider& knob);
} // namespace zyo
