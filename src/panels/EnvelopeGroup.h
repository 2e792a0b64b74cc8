#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/Extender.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyRotarySlider.h"
#include "panels/IGUIModule.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;

// Where an envelope group finds its parameters: prefix + suffix for each control.
struct EnvelopeGroupConfig
{
    juce::String prefix;
    juce::String title;
    int index = 0;  // 0 the plain layout, anything else mirrored
    juce::String attackSuffix { "ATTACK" };
    juce::String holdSuffix { "HOLD" };
    juce::String releaseSuffix { "RELEASE" };
    juce::String levelSuffix { "LEVEL" };
    juce::String curveSuffix { "CURVE" };
    juce::String loopSuffix { "LOOP" };
    juce::String modeSuffix { "MODE" };
};

// One envelope of the dual-slope modulator: rise, hold, fall, level and curve knobs and the
// "Loop" and "Hold" switches on a 3 x 3 grid, mirrored for the second envelope. Paints nothing:
// its panel draws the frame from the knobs' positions.
class EnvelopeGroup : public juce::Component,
                      public Extender,
                      public IGUIModule
{
public:
    static constexpr int kInset = 6;

    EnvelopeGroup (const EnvelopeGroupConfig& config, juce::AudioProcessorValueTreeState& apvts,
                   SharedDataObject* sharedData);
    ~EnvelopeGroup() override;

    void resized() override;
    juce::Component* getExtendedComponent() override { return this; }

    const EnvelopeGroupConfig& getConfig() const noexcept { return config; }
    MyRotarySlider& getAttackKnob() noexcept { return attackKnob; }
    MyRotarySlider& getHoldKnob() noexcept { return holdKnob; }
    MyRotarySlider& getReleaseKnob() noexcept { return releaseKnob; }
    MyRotarySlider& getLevelKnob() noexcept { return levelKnob; }
    MyRotarySlider& getCurveKnob() noexcept { return curveKnob; }
    LockableToggleButton& getLoopToggle() noexcept { return loopToggle; }
    LockableToggleButton& getHoldToggle() noexcept { return holdToggle; }

private:
    EnvelopeGroupConfig config;
    MyRotarySlider attackKnob, holdKnob, releaseKnob, levelKnob, curveKnob;
    LockableToggleButton loopToggle { "Loop", 10 };
    LockableToggleButton holdToggle { "Hold", 10 };
    std::array<std::unique_ptr<SliderParameterAttachment>, 5> knobAttachments;
    std::unique_ptr<ButtonParameterAttachment> loopAttachment, holdAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeGroup)
};
} // namespace zyo
