#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The West Coast channel's panel: the wavefolder's fold, symmetry, tone and mirror in a framed
// left column; the low-pass gate's mode, poles and strike boxes and its control, vactrol and
// span knobs inside one outline; captions joined by an arrow for the signal flow.
class WestCoastFilterGUI : public ModulePanel
{
public:
    static constexpr int kFilterType = 2;

    WestCoastFilterGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~WestCoastFilterGUI() override;

    // The vactrol knob's text: the profile's name for 0 to 4, else the rounded number.
    static juce::String vactrolText (double value);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<float> getSectionFrame() const noexcept { return sectionFrame; }
    const juce::Path& getFlowOutline() const noexcept { return flowOutline; }

private:
    struct Bands
    {
        int innerWidth, titleBottom, rest, captionBand;
    };
    Bands computeBands() const;
    void buildFlowOutline();

    MyRotarySlider fold, symmetry;
    MyComboBox tone, gateMode, poles;
    MyRotarySlider control, vactrol, span;
    MyComboBox strike;
    LockableToggleButton mirror { {}, 0 };

    std::unique_ptr<SliderParameterAttachment> foldAttachment, symmetryAttachment;
    std::unique_ptr<ComboBoxChoiceAttachment> toneAttachment, gateModeAttachment, polesAttachment;
    std::unique_ptr<SliderParameterAttachment> controlAttachment, vactrolAttachment, spanAttachment;
    std::unique_ptr<ComboBoxChoiceAttachment> strikeAttachment;
    std::unique_ptr<ButtonParameterAttachment> mirrorAttachment;

    juce::Path flowOutline;
    juce::Rectangle<float> sectionFrame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WestCoastFilterGUI)
};
} // namespace zyo
