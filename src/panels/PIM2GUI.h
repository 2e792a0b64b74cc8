#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyRotarySlider.h"
#include "controls/StaggeredTimer.h"
#include "controls/XyPad.h"
#include "panels/ModulePanel.h"
#include "processor/ParameterChangeHub.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace zyo
{
class SharedDataObject;
class OpenGLTexturePad;
class PerlinTexturePad;
class StaticImageComponent;

// The noise-field modulator's panel, "RID² Topographic Surface Surveyor": the surface's speed,
// scale, drift direction, octaves and contrast on the left, the survey map with the four
// draggable probes in the middle, and per probe its output's gain and "Bipolar" on the right.
//
// The probe positions are parameters without controls: dragging a probe writes them under one
// undo step per grab, and a change from elsewhere (automation, presets, undo) moves the probe.
// Such a change only marks the probe (its follower is told on the message thread, whichever
// thread changed it); the 33 ms tick moves it.
class PIM2GUI : public ModulePanel,
               public StaggeredTimer
{
public:
    static constexpr int kNumProbes = 4;
    enum MenuIds { newSurveyId = 4 };

    PIM2GUI (juce::AudioProcessorValueTreeState& parameters, SharedDataObject* sharedData);
    ~PIM2GUI() override;

    void randomizeModule() override;
    std::vector<juce::Rectangle<float>> getNoGoAreas() const override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void onTick() override;

    // Swaps the live map for a still placeholder while the editor is covered, and back.
    void showStaticImage (bool shown);

    ControlMenu buildPopupMenu() const override;
    void handleMenuResult (int result) override;

    // Pad callbacks.
    void probeMoved (int probe, juce::Point<float> position);
    void probeGrabbed (int probe);

    // The pad that draws the map (the one inside the OpenGL view when that is used).
    PerlinTexturePad& getActivePad();
    juce::Component* getTexturePad() noexcept { return texturePad.get(); }
    OpenGLTexturePad* getOpenGLPad() noexcept { return glPad; }
    StaticImageComponent* getStaticImageComponent() noexcept { return staticImageComponent.get(); }
    bool isStaticImageShown() const noexcept { return staticImageShown; }
    bool isProbeDirty (int probe) const { return probeDirty[(size_t) probe].load(); }

    MyRotarySlider& getSpeedKnob() noexcept { return speedKnob; }
    MyRotarySlider& getScaleKnob() noexcept { return scaleKnob; }
    XyPad& getDirectionPad() noexcept { return directionPad; }
    MyRotarySlider& getOctavesKnob() noexcept { return octavesKnob; }
    MyRotarySlider& getContrastKnob() noexcept { return contrastKnob; }
    MyRotarySlider& getGainKnob (int probe) { return gainKnobs[(size_t) probe]; }
    LockableToggleButton& getBipolarToggle (int probe) { return *bipolarToggles[(size_t) probe]; }
    juce::Label& getProbeLabel (int probe) { return probeLabels[(size_t) probe]; }
    juce::Rectangle<int> getProbeSectionArea (int probe) const { return probeSectionAreas[(size_t) probe]; }

    static juce::String positionID (int probe, bool isX);

private:
    void pressReseed();
    void applyProbePosition (int probe);

    SharedDataObject* sharedData;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<juce::Component> texturePad;
    OpenGLTexturePad* glPad = nullptr;
    PerlinTexturePad* softPad = nullptr;
    MyRotarySlider speedKnob, scaleKnob;
    XyPad directionPad;
    MyRotarySlider octavesKnob, contrastKnob;
    std::array<MyRotarySlider, kNumProbes> gainKnobs;
    std::array<std::unique_ptr<LockableToggleButton>, kNumProbes> bipolarToggles;
    std::array<juce::Label, kNumProbes> probeLabels;
    std::array<std::unique_ptr<SliderParameterAttachment>, 8> sliderAttachments;
    std::array<std::unique_ptr<ButtonParameterAttachment>, kNumProbes> buttonAttachments;
    std::array<juce::Rectangle<int>, kNumProbes> probeSectionAreas;
    bool staticImageShown = false;
    juce::Image staticImage;
    std::unique_ptr<StaticImageComponent> staticImageComponent;

    std::array<std::atomic<bool>, kNumProbes> probeDirty {};
    // The probes' position parameters, followed through the processor's hub.
    std::vector<std::unique_ptr<ParameterFollower>> positionFollowers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PIM2GUI)
};
} // namespace zyo
