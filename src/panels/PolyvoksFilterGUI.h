/*
 * Holds one filter panel's controls by value, together with the attachments that tie them to the
 * parameter state. The getters lend references to these members, valid only as long as the panel
 * exists.
 */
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

// The Polyvoks filter's panel: cutoff, resonance, chaos, drive and key tracking, and the
// low-pass / band-pass selector. Its title menu switches to another filter model.
class PolyvoksFilterGUI : public ModulePanel
{
public:
    // Must equal this filter's index in the filter type list. As the panel's own type it makes
    // applyTypeMenuResult ignore result 13, since 13 - 10 = 3.
    static constexpr int kOwnFilterType = 3;

    PolyvoksFilterGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~PolyvoksFilterGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MyRotarySlider& getCutoffKnob() noexcept { return cutoffKnob; }
    MyRotarySlider& getResonanceKnob() noexcept { return resonanceKnob; }
    MyRotarySlider& getChaosKnob() noexcept { return chaosKnob; }
    MyRotarySlider& getDriveKnob() noexcept { return driveKnob; }
    MyRotarySlider& getKeyTrackKnob() noexcept { return keyTrackKnob; }
    MyComboBox& getModeSelector() noexcept { return modeSelector; }

private:
    // May be null; the constructor checks it before reading the undo manager.
    SharedDataObject* sharedData;
    juce::AudioProcessorValueTreeState& apvts;
    MyRotarySlider cutoffKnob, resonanceKnob, chaosKnob, driveKnob, keyTrackKnob;
    MyComboBox modeSelector;
    // Declared after the knobs and therefore destroyed before them, so each binding ends while its
    // knob still exists. The same holds for modeAttachment and the box.
    std::array<std::unique_ptr<SliderParameterAttachment>, 5> attachments;
    std::unique_ptr<ComboBoxChoiceAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyvoksFilterGUI)
};
} // namespace zyo
