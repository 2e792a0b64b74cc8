#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The noise oscillator's panel: its level knob under the title. A right-click on the title
// opens the module menu with the oscillator-type submenu.
class NoiseOscUI : public ModulePanel
{
public:
    static constexpr int kOscillatorType = 2;

    NoiseOscUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~NoiseOscUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MyRotarySlider level;
    std::unique_ptr<SliderParameterAttachment> levelAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseOscUI)
};
} // namespace zyo
