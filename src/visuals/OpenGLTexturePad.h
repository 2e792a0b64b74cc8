#pragma once

#include "visuals/OpenGLView.h"
#include "visuals/PerlinTexturePad.h"

namespace zyo
{
// The survey map through the curved-screen post effect. Owns an OpenGL context and an embedded
// PerlinTexturePad (never a child): each frame paints the pad into an offscreen picture on the
// render thread and hands it to the stage. Mouse presses and drags are mapped back through the
// screen curvature before they reach the pad, so probes are grabbed where they are seen.
//
// A frame is requested on the 33 ms tick while the pad shows and what it shows has changed (a
// continuously repainting context has no display link on Linux and would spin the shared render
// thread). If the context never comes up, the pad is painted directly instead.
class OpenGLTexturePad : public OpenGLView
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

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    void renderOpenGL() override;

private:
    void onTick() override;
    void softwareDrawingStarted() override;
    juce::MouseEvent mapped (const juce::MouseEvent&) const;

    PerlinTexturePad pad;
    juce::Image picture;  // render thread only

    std::atomic<int> wantedWidth { 0 }, wantedHeight { 0 };
    std::atomic<bool> pictureStale { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLTexturePad)
};
} // namespace zyo
