#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include "common/ModuleTexts.h"
#include "panels/DualSlopeGUI.h"
#include "panels/LFOGUI.h"
#include "panels/MPEInputGUI.h"
#include "panels/PIM2GUI.h"

namespace zyo
{
class SharedDataObject;

// The lower row of the editor, shown while the modulation controls are expanded: the MPE
// inputs, the two LFOs, the noise field and the dual slope, laid out from left to right.
class ModulationSourceRow : public juce::Component
{
public:
    static constexpr int kMpeInputsWidth = 170;
    static constexpr int kLfoWidth = 170;
    static constexpr int kNoiseFieldWidth = 740;

    ModulationSourceRow (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~ModulationSourceRow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    SharedDataObject* sharedData;
    MPEInputGUI mpeInputGui;
    LFOGUI lfo1Gui;
    LFOGUI lfo2Gui;
    PIM2GUI pim2Gui;
    DualSlopeGUI dualSlopeGui;
    std::vector<IGUIModule*> sourceModules;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSourceRow)
};
} // namespace zyo
