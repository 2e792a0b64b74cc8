#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/MyToggleButton.h"
#include "common/DisplayData.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// The narrow column at the left of the module row: one round switch per voice (voice 0 at the
// top) that turns the voice on or off and lights up while the voice sounds, the shuffle switch
// and the caption "Voices". Not a module panel: no control list, randomising or menu.
class VoicesSelectorGUI : public juce::Component,
                          private juce::Timer
{
public:
    static constexpr int kNumVoices = DisplayData::kNumVoices;

    VoicesSelectorGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~VoicesSelectorGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The shuffle switch's icon: three filled shapes, two crossing arrows.
    static juce::Path createShuffleIcon();

    MyToggleButton& getVoiceButton (int voice) noexcept { return *voiceButtons[(size_t) voice]; }
    MyToggleButton& getShuffleButton() noexcept { return shuffleButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    // The poll of the voices' activity flags (the timer's tick), and its period in milliseconds.
    void pollVoiceActivity();
    int getPollInterval() const noexcept { return getTimerInterval(); }

private:
    void timerCallback() override { pollVoiceActivity(); }
    juce::Colour litColour (bool active);
    void applyOnColours (MyToggleButton& button, juce::Colour lit);

    SharedDataObject* sharedData;
    std::array<bool, kNumVoices> lastActive {};
    juce::Label titleLabel;
    std::array<std::unique_ptr<MyToggleButton>, kNumVoices> voiceButtons;
    MyToggleButton shuffleButton { {}, 6 };
    std::array<std::unique_ptr<ButtonParameterAttachment>, kNumVoices> voiceAttachments;
    std::unique_ptr<ButtonParameterAttachment> shuffleAttachment;

    juce::Colour off, offOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicesSelectorGUI)
};
} // namespace zyo
