/*
 * Carries out the set-up steps that panels would otherwise repeat for titles, knobs, mode boxes
 * and switches. The caller owns the controls and passes them by reference; the helpers configure
 * them and, apart from styleSwitch, add them to the panel. Attachments are left in the caller's
 * unique_ptr, so a binding lasts as long as the panel keeps that pointer.
 */
#include "panels/PanelParts.h"

#include "controls/ComboBoxChoiceAttachment.h"
#include "controls/ModulationEditing.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "controls/MyToggleButton.h"
#include "services/ZYOSingleton.h"

namespace zyo
{
juce::LookAndFeel* getPanelLookAndFeel (LookAndFeelSlot slot)
{
    auto* singleton = ZYOSingleton::getInstance();
    // A null result can go straight to setLookAndFeel, which then makes the component inherit its
    // parent's look.
    return singleton != nullptr ? singleton->getLookAndFeel (slot) : nullptr;
}

void setUpPanelTitle (juce::Label& title, juce::Component& panel, const juce::String& text, float fontHeight)
{
    title.setText (text, juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredBottom);
    title.setFont (juce::Font (fontHeight, juce::Font::plain));
    title.setBorderSize ({});   // the title band is as high as the font: the text takes all of it
    // Without this the label would swallow presses on the title. The events reach the panel in the
    // label's own coordinates, and the false leaves out events from children of the label.
    title.addMouseListener (&panel, false);
    panel.addAndMakeVisible (title);
}

void setUpKnob (MyRotarySlider& knob, std::unique_ptr<SliderParameterAttachment>& attachment,
                const juce::String& parameterID, juce::AudioProcessorValueTreeState& state, SharedDataObject* shared,
                float maxDiameter, juce::Component& panel)
{
    knob.attachToParameter (attachment, parameterID, state, getUndoManager (shared));
    knob.setMaxDiameter (maxDiameter);
    knob.setSharedData (shared);
    panel.addAndMakeVisible (knob);
}

void setUpCaptionlessBox (MyComboBox& box, const juce::StringArray& items,
                          std::unique_ptr<ComboBoxChoiceAttachment>& attachment, const juce::String& parameterID,
                          juce::AudioProcessorValueTreeState& state, SharedDataObject* shared, juce::Component& panel)
{
    {
        // The binding captions the box; this caption leaves the panel again when it goes.
        juce::Label throwaway;
        box.attachToParameter (items, throwaway, attachment, panel, parameterID, state, getUndoManager (shared));
    }

    // The height equals the one placeModeBox enforces after a grid layout.
    box.setSize (130, 25);
    box.getProperties().set ("HIDE_ARROW", true);
    panel.addAndMakeVisible (box);
}

void styleSwitch (MyToggleButton& toggle, juce::LookAndFeel& lookAndFeel)
{
    // The ratio is that of the path below, 85 / 50 = 1.7, so change the two together.
    toggle.setShapeAspectRatio (1.7f);

    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, 85.0f, 50.0f, 13.0f, 13.0f, true, true, true, true);
    toggle.getShapeButton().setShape (shape);

    toggle.setStandardColours (lookAndFeel);
    toggle.setCaptionMode (1);
}
} // namespace zyo
