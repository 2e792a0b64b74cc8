#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/MyRotarySlider.h"
#include "panels/IGUIModule.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The noise oscillator's panel: its level knob under the title. A right-click on the title
// opens the module menu with the oscillator-type submenu.
class NoiseOscUI : public juce::Component,
                   public IGUIModule
{
public:
    static constexpr int kOscillatorType = 2;

    NoiseOscUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~NoiseOscUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    ControlMenu buildPopupMenu() const;
    void handleMenuResult (int result);

    juce::Label& getTitleLabel() noexcept { return title; }

private:
    void showPopupMenuCustom();

    MyRotarySlider level;
    juce::Label title;
    std::unique_ptr<SliderParameterAttachment> levelAttachment;
    juce::RangedAudioParameter* oscillatorType = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseOscUI)
};
} // namespace zyo
