#include "visuals/OpenGLTexturePad.h"

namespace zyo
{
namespace
{
// Un-distortion of the stage's pincushion (power 0.15), scaled so that the screen area inside a
// 0.01 border on each side spans the pad: f = (1 + 0.15 r^2) / 0.98.
constexpr float kCurvature = 0.15306123f;
constexpr float kScreenScale = 1.0204082f;
} // namespace

OpenGLTexturePad::OpenGLTexturePad() : OpenGLView ("OpenGLTexturePad", true, true)
{
    pad.onProbeMoved = [this] (int probe, juce::Point<float> position)
    {
        if (onProbeMoved)
            onProbeMoved (probe, position);
    };
    pad.onProbeGrabbed = [this] (int probe)
    {
        if (onProbeGrabbed)
            onProbeGrabbed (probe);
    };

    startRendering();
}

OpenGLTexturePad::~OpenGLTexturePad()
{
    stopRendering();
}

juce::Point<float> OpenGLTexturePad::mapToPad (juce::Point<int> position) const noexcept
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // y measured from the bottom, as on the screen quad.
    const auto ux = (float) position.x / w - 0.5f;
    const auto uy = (h - (float) position.y) / h - 0.5f;
    const auto f = kCurvature * (ux * ux + uy * uy) + kScreenScale;
    return { (f * ux + 0.5f) * w, (f * uy + 0.5f) * h };
}

juce::MouseEvent OpenGLTexturePad::mapped (const juce::MouseEvent& e) const
{
    if (! openGLEnabled)
        return e;
    return e.withNewPosition (mapToPad (e.getPosition()));
}

void OpenGLTexturePad::mouseDown (const juce::MouseEvent& e)
{
    pad.mouseDown (mapped (e));
}

void OpenGLTexturePad::mouseDrag (const juce::MouseEvent& e)
{
    pad.mouseDrag (mapped (e));
}

void OpenGLTexturePad::mouseUp (const juce::MouseEvent& e)
{
    // Ends the grab where it is; the position does not matter.
    pad.mouseUp (e);
}

void OpenGLTexturePad::resized()
{
    pad.setBounds (getLocalBounds());
    wantedWidth = getWidth();
    wantedHeight = getHeight();
    pictureStale = true;
    updateFrame();
}

void OpenGLTexturePad::paint (juce::Graphics& g)
{
    if (! openGLEnabled)
        pad.paintContent (g, getWidth(), getHeight());
}

void OpenGLTexturePad::onTick()
{
    if (! checkContext())
        return;

    if (openGLEnabled)
        updateFrame();
    // The pad is never a child, so its own repaints reach no screen: a frame shows its changes.
    requestFrameIfChanged (FrameSignature().add (pad.getContentVersion()));
}

void OpenGLTexturePad::softwareDrawingStarted()
{
    pad.flipVertically = false;
}

//==============================================================================
void OpenGLTexturePad::renderOpenGL()
{
    const auto w = wantedWidth.load(), h = wantedHeight.load();
    if (w < 1 || h < 1)
        return;

    if (pictureStale.exchange (false) || ! picture.isValid() || picture.getWidth() != w || picture.getHeight() != h)
        picture = juce::Image (juce::Image::ARGB, w, h, true, juce::NativeImageType());

    {
        // Not cleared between frames: the pad's texture covers the picture.
        juce::Graphics g (picture);
        pad.paintContent (g, w, h);
    }

    effect.draw (picture, frame.get());
    frameRendered();
}
} // namespace zyo
