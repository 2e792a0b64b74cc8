#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "controls/XyPad.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class SharedDataObject;

// The vector-phase-shaping oscillator's panel: the inflection point and the Lissajous depths on
// two XY pads, tuning, spread, mix, size and sub-mode knobs, the retrigger box and the
// anti-aliasing switch. A right-click on the title opens the module menu with the
// oscillator-type submenu.
class VPSUI : public ModulePanel
{
public:
    static constexpr int kOscillatorType = 1;

    VPSUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~VPSUI() override;

    // The sub-mode knob's text: "{ X ; Y }" with the offsets of sub mode trunc(value).
    static juce::String subModeText (double value);

    void paint (juce::Graphics&) override;
    void resized() override;

    XyPad& getVectorPad() noexcept { return vectorPad; }
    XyPad& getModulationPad() noexcept { return modulationPad; }

private:
    MyComboBox retrigger;
    XyPad vectorPad, modulationPad;
    MyRotarySlider tuning, spread, mix, size, subMode;
    LockableToggleButton antiAliasing { "AA", 10 };
    juce::Label retriggerCaption;

    std::unique_ptr<ComboBoxChoiceAttachment> retriggerAttachment;
    std::unique_ptr<SliderParameterAttachment> tuningAttachment, spreadAttachment, mixAttachment, sizeAttachment,
        subModeAttachment;
    std::unique_ptr<ButtonParameterAttachment> antiAliasingAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VPSUI)
};
} // namespace zyo
