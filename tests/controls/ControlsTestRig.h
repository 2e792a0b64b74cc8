#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/MessageLoop.h"
#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/SharedDataObject.h"
#include "support/HeadlessProcessor.h"

#include <memory>

namespace zyo::test
{
// A synthetic mouse event on a component, at a position in its own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1, juce::Point<float> downPosition = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    if (downPosition.x < 0.0f)
        downPosition = position;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, downPosition, now, clicks, false);
}

inline juce::ModifierKeys leftButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
}

// The parameter state records changes into its undo manager from its own timer (20 to 500 ms):
// run the message loop past it so the next transaction starts after the recorded changes.
inline void flushParameterState()
{
    pumpMessages (600);
}

// A parameter state with a few lockable parameters of known ranges, its undo manager and a
// shared data object that hands the undo manager to the controls.
struct ParameterRig
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "UNIT", 0 }, "Unit",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "UNIT2", 0 }, "Unit 2",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "BIPOLAR", 0 }, "Bipolar",
                                                         juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "SKEWED", 0 }, "Skewed",
                                                         juce::NormalisableRange<float> (40.0f, 16000.0f, 0.01f, 0.25f),
                                                         1000.0f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "PLAIN", 0 }, "Plain",
                                                            juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
        l.add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { "RETRIG", 0 }, "Retrig",
                                                               juce::StringArray { "None", "Reset", "Rand", "Dummy" }, 0));
        l.add (std::make_unique<LockableAudioParameterBool> (juce::ParameterID { "SWITCH", 0 }, "Switch", false));
        return l;
    }

    ParameterRig() { shared.undoManager = &undoManager; }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }
    float value (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void set (const juce::String& id, float v) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); }

    HeadlessProcessor processor;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state { processor, &undoManager, "PARAMETERS", layout() };
    SharedDataObject shared { 16 };
};
} // namespace zyo::test
