#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace zyo
{
class ZYOAudioProcessor;

// The editor lives in a layer above the processor: the editor side installs its window's
// constructor here once at start-up. Until then the processor shows JUCE's generic editor.
// Message thread only.
using EditorFactory = std::function<juce::AudioProcessorEditor* (ZYOAudioProcessor&)>;
EditorFactory& editorFactory();
} // namespace zyo
