#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include "common/ModuleTexts.h"
#include "editor/PanelPlaceholder.h"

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
    PanelPlaceholder mpeInputGui { "Inputs", LookAndFeelSlot::mpeInputLookAndFeel };
    PanelPlaceholder lfo1Gui { texts::lfo1Title, LookAndFeelSlot::lfoLookAndFeel };
    PanelPlaceholder lfo2Gui { texts::lfo2Title, LookAndFeelSlot::lfoLookAndFeel };
    PanelPlaceholder pim2Gui { texts::noiseFieldName + " " + texts::noiseFieldTitleRest, LookAndFeelSlot::pim2LookAndFeel };
    PanelPlaceholder dualSlopeGui { texts::dualSlopeName, LookAndFeelSlot::dualSlopeLookAndFeel };
    std::vector<IGUIModule*> sourceModules;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSourceRow)
};
} // namespace zyo
