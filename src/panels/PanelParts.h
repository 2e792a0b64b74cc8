#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "services/LookAndFeelSlot.h"

#include <memory>

namespace zyo
{
class ButtonParameterAttachment;
class ComboBoxChoiceAttachment;
class MyComboBox;
class MyRotarySlider;
class MyToggleButton;
class SharedDataObject;
class SliderParameterAttachment;

// Set-up steps that the module panels share. Message thread only.

// The singleton's look-and-feel of a panel kind; null before the set is built.
juce::LookAndFeel* getPanelLookAndFeel (LookAndFeelSlot slot);

// A panel title: text (no notification), centred at the bottom, plain font of the given height,
// the panel listening to the label's own mouse events; added visible.
void setUpPanelTitle (juce::Label& title, juce::Component& panel, const juce::String& text, float fontHeight = 16.0f);

// A knob bound to its parameter with the shared undo manager, its maximum diameter, following the
// shared modulation selection, added visible to the panel. Tick marks go on after this.
void setUpKnob (MyRotarySlider& knob, std::unique_ptr<SliderParameterAttachment>& attachment,
                const juce::String& parameterID, juce::AudioProcessorValueTreeState& state, SharedDataObject* shared,
                float maxDiameter, juce::Component& panel);

// A box without caption or arrow, 130 x 25: bound to the choice list (its placeholder dropped)
// through a caption label that is thrown away again.
void setUpCaptionlessBox (MyComboBox& box, const juce::StringArray& items,
                          std::unique_ptr<ComboBoxChoiceAttachment>& attachment, const juce::String& parameterID,
                          juce::AudioProcessorValueTreeState& state, SharedDataObject* shared, juce::Component& panel);

// The switch look of the panels' on/off toggles: a rounded 85 x 50 rectangle (corner 13) at
// aspect 1.7 in the look-and-feel's button colours, caption below.
void styleSwitch (MyToggleButton& toggle, juce::LookAndFeel& lookAndFeel);
} // namespace zyo
