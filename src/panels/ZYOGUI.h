#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "controls/XyPad.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ChaosGraph;
class ControlMenu;
class SharedDataObject;

// The main oscillator's panel: its vertical Japanese title, the retrigger and bucket boxes, the
// clip, bit-depth, frequency and downsample knobs, three XY pads for the six quaternion rotation
// rates, and the chaos graph of the monitored voice. A right-click on the title opens the module
// menu with the oscillator-type submenu.
class ZYOGUI : public ModulePanel
{
public:
    static constexpr int kOscillatorType = 0;

    ZYOGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~ZYOGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The oscillator display; the editor hides it while its settings cover it. Null without
    // shared data.
    ChaosGraph* getChaosGraph() noexcept { return chaosGraph.get(); }
    juce::TextEditor& getTitleEditor() noexcept { return title; }
    juce::Label& getRetriggerCaption() noexcept { return retriggerCaption; }
    juce::Label& getBucketCaption() noexcept { return bucketCaption; }
    XyPad& getPad (int index) noexcept { return index == 0 ? iPad : index == 1 ? jPad : kPad; }

private:
    void applyTitleColour();

    std::unique_ptr<ChaosGraph> chaosGraph;
    MyComboBox retrigger, bucket;
    XyPad iPad, jPad, kPad;
    MyRotarySlider clip, bitDepth, frequency, downsample;
    juce::Label retriggerCaption, bucketCaption;
    juce::TextEditor title;

    std::unique_ptr<ComboBoxChoiceAttachment> retriggerAttachment, bucketAttachment;
    std::unique_ptr<SliderParameterAttachment> clipAttachment, bitDepthAttachment, frequencyAttachment,
        downsampleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOGUI)
};
} // namespace zyo
