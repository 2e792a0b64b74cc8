#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/IGUIModule.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// The Polyvoks filter's panel: cutoff, resonance, chaos, drive and key tracking, and the
// low-pass / band-pass selector. Its title menu switches to another filter model.
class PolyvoksFilterGUI : public juce::Component,
                          public IGUIModule
{
public:
    static constexpr int kOwnFilterType = 3;

    PolyvoksFilterGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~PolyvoksFilterGUI() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    ControlMenu buildPopupMenu() const;
    void handleMenuResult (int result);

    MyRotarySlider& getCutoffKnob() noexcept { return cutoffKnob; }
    MyRotarySlider& getResonanceKnob() noexcept { return resonanceKnob; }
    MyRotarySlider& getChaosKnob() noexcept { return chaosKnob; }
    MyRotarySlider& getDriveKnob() noexcept { return driveKnob; }
    MyRotarySlider& getKeyTrackKnob() noexcept { return keyTrackKnob; }
    MyComboBox& getModeSelector() noexcept { return modeSelector; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

private:
    void showPopupMenuCustom();

    SharedDataObject* sharedData;
    juce::AudioProcessorValueTreeState& apvts;
    MyRotarySlider cutoffKnob, resonanceKnob, chaosKnob, driveKnob, keyTrackKnob;
    MyComboBox modeSelector;
    juce::Label titleLabel;
    std::array<std::unique_ptr<SliderParameterAttachment>, 5> attachments;
    std::unique_ptr<ComboBoxChoiceAttachment> modeAttachment;
    juce::RangedAudioParameter* filterTypeParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyvoksFilterGUI)
};
} // namespace zyo
