#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// The "Inputs" panel: the MPE envelope's attack and release, the smoothing of pressure, bend,
// slide and mod wheel, portamento, the voice octave switch and the voice-stealing mode.
class MPEInputGUI : public ModulePanel
{
public:
    static constexpr int kNumKnobs = 8;

    MPEInputGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~MPEInputGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Knobs 0 to 7 in the order attack, release, pressure, bend, slide, mod wheel, portamento, octave.
    MyRotarySlider& getKnob (int index);
    MyComboBox& getVoiceStealingBox() noexcept { return voiceStealingBox; }
    juce::Label& getVoiceStealingCaption() noexcept { return voiceStealingCaption; }

private:
    SharedDataObject* sharedData;
    std::array<MyRotarySlider, 6> inputKnobs;
    MyComboBox voiceStealingBox;
    juce::Label voiceStealingCaption;
    MyRotarySlider portamentoKnob, octaveKnob;
    std::array<std::unique_ptr<SliderParameterAttachment>, kNumKnobs> attachments;
    std::unique_ptr<ComboBoxChoiceAttachment> voiceStealingAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPEInputGUI)
};
} // namespace zyo
