#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "panels/PanelParts.h"

#include <memory>

namespace zyo
{
class LockableToggleButton;
class MyToggleButton;

// A switch in the panels' look with its own face: proportions and shape, the look-and-feel's
// button colours, clicks toggle, caption below the face centred at the top.
void styleSwitch (MyToggleButton& toggle, juce::LookAndFeel& lookAndFeel, float aspectRatio, const juce::Path& shape);

// Binds a switch and captions it with the panel's own text (the binding would show the
// parameter's name).
void bindSwitch (LockableToggleButton& toggle, const juce::String& caption,
                 std::unique_ptr<ButtonParameterAttachment>& attachment, const juce::String& parameterID,
                 juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager);

// A rounded rectangle at (0, 0) with equal corner size on both axes.
juce::Path makeRoundedShape (float width, float height, float corner);
} // namespace zyo
