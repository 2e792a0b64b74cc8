#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// The voice amplifier's panel, titled "Envelope": offset, velocity amount, envelope amount and
// curve, and the attack, decay, sustain and release times, on a 2 x 4 grid.
class VCAGUI : public ModulePanel
{
public:
    static constexpr int kNumKnobs = 8;

    VCAGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~VCAGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The title menu's rows and the handler of a chosen id.

    MyRotarySlider& getKnob (int index) { return knobs[(size_t) index]; }

private:
    SharedDataObject* sharedData;
    std::array<MyRotarySlider, kNumKnobs> knobs;
    std::array<std::unique_ptr<SliderParameterAttachment>, kNumKnobs> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VCAGUI)
};
} // namespace zyo
