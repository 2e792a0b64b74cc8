#pragma once

#include "visuals/ChaosScenes.h"
#include "visuals/FramePacer.h"
#include "visuals/OpenGLView.h"

#include <atomic>

namespace zyo
{
// The main oscillator's display window: the monitored voice's oscillator state drawn from the
// display ring in seven scenes (a click steps to the next), either through its own OpenGL
// context and the curved-screen post effect, or painted in software when OpenGL is off or its
// context cannot be made. The owner gives it the main oscillator's look-and-feel.
class ChaosGraph : public OpenGLView
{
public:
    explicit ChaosGraph (SharedDataObject& sharedData);
    ~ChaosGraph() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void renderOpenGL() override;

    void onTick() override;

    // The scene in force, 0..6 (6 is the title card).
    int getMode() const noexcept { return mode.load(); }

    double getFrameInterval() const noexcept { return pacer.getInterval(); }

    // Set by the settings page and the preset browser while they cover the graph (they hide it
    // as well); stops the ticks and the render passes.
    std::atomic<bool> renderingPaused { false };

private:
    // Message thread: the style of the next frame, its texts laid out for the current size.
    ChaosSceneStyle currentStyle();

    void softwareDrawingStarted() override;

    // Frames a change takes to show in full over a background of this colour.
    int settleFrames (juce::Colour background) noexcept;

    const DisplayRing* ring;
    const std::atomic<float>* level;
    std::atomic<int> mode { ChaosScenes::kTitleMode };
    FramePacer pacer;

    // Message thread: the software path's scenes and its drawing, and the texts of every frame.
    // Render thread: the rest below.
    ChaosScenes paintedScenes;
    juce::Image paintedCanvas;
    ChaosScenes renderedScenes;
    juce::Image canvas;   // upright; keeps the previous frames under a translucent background
    juce::Image picture;  // its upside-down copy for the stage

    // Handed from the message thread to the render thread.
    RenderHandOver<ChaosSceneStyle> style;
    std::atomic<int> wantedWidth { 0 }, wantedHeight { 0 };
    std::atomic<bool> pictureStale { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChaosGraph)
};
} // namespace zyo
