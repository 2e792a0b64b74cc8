#pragma once

#include "controls/ControlsTestRig.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "processor/ProcessorTestRig.h"

namespace zyo::test
{
// A real processor at its layout defaults with no connection and an empty undo history: the
// modulation system, UI manager, undo manager and parameter state that the controls bind to.
struct ProcessorRig
{
    ProcessorRig()
    {
        startFromLayoutDefaults (processor);
        flushParameterState();
        processor.undoManager.clearUndoHistory();
    }

    ModulationSystem& system() { return *processor.modulationSystem; }
    ModulationUIManager& uiManager() { return *processor.sharedData.modulationUIManager; }
    SharedDataObject* shared() { return &processor.sharedData; }
    juce::UndoManager& undo() { return processor.undoManager; }
    juce::AudioProcessorValueTreeState& state() { return processor.parameters; }
    float amount (const juce::String& parameterID, const juce::String& source)
    {
        return system().getConnectionAmount (parameterID, source, 0);
    }
    void select (const juce::String& source) { uiManager().selectedSourceId = source; }

    ZYOAudioProcessor processor;
};

inline const juce::String lfo1 { "MLFO1@0#0" };
inline const juce::String lfo2 { "MLFO2@0#0" };
inline const juce::String dualSlope { "DSLOPE1@0#0" };
} // namespace zyo::test
