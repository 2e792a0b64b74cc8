#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/LockableToggleButton.h"
#include "controls/MyRotarySlider.h"
#include "panels/ModulePanel.h"

#include <memory>

namespace zyo
{
class ControlMenu;
class LissajouGraph;
class LissajouGraphOpenGL;
class SharedDataObject;

// The Lissajous modulator's panel: frequency φ, ratio ρ, phase δ and tracking knobs, the "LFO"
// and "Retrig" switches, and a live picture of the figure (the OpenGL view, or the software plot
// when OpenGL is off). The picture can be frozen into a still while something covers it.
class LissajouModUI : public ModulePanel,
                      public juce::Button::Listener
{
public:
    LissajouModUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared);
    ~LissajouModUI() override;

    // true shows a snapshot in the live view's place (and hides the view); false shows the view.
    void showStaticImage (bool freeze);
    bool isFrozen() const noexcept { return frozen; }

    // The live view's bounds while it or the still in its place shows.
    std::vector<juce::Rectangle<float>> getNoGoAreas() const override;

    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Component* getLiveView() noexcept { return liveView.get(); }
    LissajouGraph* getSoftwarePlot() noexcept { return softwarePlot; }
    juce::Component* getStaticPicture() noexcept;
    const juce::Image& getSnapshot() const noexcept { return snapshot; }

private:
    class StaticImageComponent;

    void showPopupMenuCustom() override;

    bool frozen = false;
    juce::Image snapshot;
    std::unique_ptr<StaticImageComponent> staticPicture;
    std::unique_ptr<juce::Component> liveView;
    LissajouGraph* softwarePlot = nullptr;
    LissajouGraphOpenGL* openGLView = nullptr;

    MyRotarySlider frequency, ratio, phase, tracking;
    LockableToggleButton lfo { "LFO", 10 }, retrig { "Retrig", 10 };

    std::unique_ptr<SliderParameterAttachment> frequencyAttachment, ratioAttachment, phaseAttachment,
        trackingAttachment;
    std::unique_ptr<ButtonParameterAttachment> lfoAttachment, retrigAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LissajouModUI)
};
} // namespace zyo
