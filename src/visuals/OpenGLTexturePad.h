#pragma once

#include <juce_opengl/juce_opengl.h>

#include "controls/StaggeredTimer.h"
#include "visuals/ContextWatchdog.h"
#include "visuals/CrtPostEffect.h"
#include "visuals/PerlinTexturePad.h"

#include <atomic>

namespace zyo
{
// The survey map through the curved-screen post effect. Owns an OpenGL context and an embedded
// PerlinTexturePad (never a child): each frame paints the pad into an offscreen picture on the
// render thread and hands it to the stage. Mouse presses and drags are mapped back through the
// screen curvature before they reach the pad, so probes are grabbed where they are seen.
//
// Frames are requested on the 33 ms tick while the pad shows (a continuously repainting
// context has no display link on Linux and would spin the shared render thread). If the
// context never comes up, the pad is painted directly instead.
class OpenGLTexturePad : public juce::Component, public juce::OpenGLRenderer, private StaggeredTimer
{
public:
    OpenGLTexturePad();
    ~OpenGLTexturePad() override;

    // Forwarded from the embedded pad.
    std::function<void (int probe, juce::Point<float> position)> onProbeMoved;
    std::function<void (int probe)> onProbeGrabbed;

    // The embedded pad, for setProbePosition, selectProbe and generateTexture.
    PerlinTexturePad& getPad() noexcept { return pad; }

    // Where a press at a position of this component lands on the embedded pad.
    juce::Point<float> mapToPad (juce::Point<int> position) const noexcept;

    bool isUsingOpenGL() const noexcept { return openGLInUse; }
    int getRenderedFrameCount() const noexcept { return renderedFrames.load(); }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

private:
    void onTick() override;
    juce::MouseEvent mapped (const juce::MouseEvent&) const;
    void fallBackToSoftware();

    juce::OpenGLContext openGLContext;
    PerlinTexturePad pad;
    juce::Image picture;  // render thread only
    CrtPostEffect effect;

    RenderHandOver<CrtViewFrame> frame;
    std::atomic<int> wantedWidth { 0 }, wantedHeight { 0 };
    std::atomic<bool> pictureStale { true };
    std::atomic<bool> contextLive { false };
    std::atomic<bool> openGLInUse { true };
    std::atomic<int> renderedFrames { 0 };
    ContextWatchdog watchdog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLTexturePad)
};
} // namespace zyo
