#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/GenericSyncDrawer.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyRotarySlider.h"
#include "controls/SyncButton.h"
#include "panels/ModulePanel.h"
#include "panels/TriggerPulse.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// Which of the two morphing LFOs a panel edits: 0 the first, any other value the second.
enum class LFOType : int
{
    lfo1 = 0,
    lfo2 = 1
};

// One morphing LFO's panel: rate, depth, morph, symmetry, spices, the second output's phase and
// depth, "Bipolar", and a "SYNC" button that opens the tempo-sync drawer. Its title menu adds
// "Retrigger".
class LFOGUI : public ModulePanel,
               public juce::Button::Listener
{
public:
    static constexpr int kNumKnobs = 7;
    enum MenuIds { retriggerId = 4 };

    LFOGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData, LFOType type);
    ~LFOGUI() override;

    void randomizeModule() override;
    void setModuleLocked (bool locked) override;
    bool isModuleFullyLocked() const override;
    bool isAnyControlLocked() const override;
    std::vector<juce::Rectangle<float>> getAvoidanceAreas() const override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    ControlMenu buildPopupMenu() const override;
    void handleMenuResult (int result) override;

    // "LFO1_" for type 0, "LFO2_" otherwise.
    juce::String getPrefix() const;

    MyRotarySlider& getKnob (int index) { return knobs[(size_t) index]; }
    LockableToggleButton& getBipolarButton() noexcept { return bipolarButton; }
    SyncButton& getSyncButton() noexcept { return syncButton; }
    GenericSyncDrawer* getSyncDrawer() noexcept { return syncDrawer.get(); }

private:
    static void lfoMenuCallback (int result, LFOGUI* panel);
    void updateSyncButton();

    SharedDataObject* sharedData;
    LFOType lfoType;
    juce::AudioProcessorValueTreeState& apvts;
    std::array<MyRotarySlider, kNumKnobs> knobs;
    LockableToggleButton bipolarButton { "Bipolar", 4 };
    SyncButton syncButton;
    std::unique_ptr<GenericSyncDrawer> syncDrawer;
    std::array<std::unique_ptr<SliderParameterAttachment>, kNumKnobs> attachments;
    std::unique_ptr<ButtonParameterAttachment> bipolarAttachment;
    TriggerPulse retrigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOGUI)
};
} // namespace zyo
