#pragma once

#include "visuals/FramePacer.h"
#include "visuals/LissajousTrace.h"
#include "visuals/OpenGLView.h"

#include <atomic>

namespace zyo
{
// The Lissajous modulator panel's display window when OpenGL is on: the figure's formula, or
// (after a click) its trace as a fading cloud of dots from the display ring, always through the
// curved-screen post effect. Uses the VPS oscillator's look-and-feel. If its context never
// comes up it paints the same pictures in software.
class LissajouGraphOpenGL : public OpenGLView
{
public:
    explicit LissajouGraphOpenGL (SharedDataObject& sharedData);
    ~LissajouGraphOpenGL() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    void renderOpenGL() override;

    void onTick() override;

    // 0: the formula; 1: the trace.
    int getShowTrace() const noexcept { return showTrace.load(); }
    double getFrameInterval() const noexcept { return pacer.getInterval(); }

private:
    // Message thread: the style of the next frame, with the formula for the current size.
    LissajousStyle currentStyle();
    void drawPicture (juce::Image&, const LissajousStyle&) const;

    juce::Image canvas;   // upright drawing; render thread only once the context runs
    juce::Image picture;  // its upside-down copy for the stage
    juce::Image paintedCanvas;  // message thread: software frames and still images
    TextMask formulaMask;       // message thread: the last formula and what it was made for
    juce::Point<int> formulaSize;
    juce::Colour formulaColour;
    const DisplayRing* ring;
    std::atomic<int> showTrace { 0 };
    FramePacer pacer;

    RenderHandOver<LissajousStyle> style;
    std::atomic<int> currentWidth { 0 }, currentHeight { 0 };
    std::atomic<int> pictureWidth { 1 }, pictureHeight { 1 };
    std::atomic<bool> pictureStale { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LissajouGraphOpenGL)
};
} // namespace zyo
