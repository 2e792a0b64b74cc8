/*
 * Shows the formula or the trace, with work split between two threads. The message thread gathers
 * colours, settings and the formula mask into a style and asks for a frame when the content
 * changed; the render thread copies that style, draws into its own canvas, flips it and passes it
 * to the screen effect. The size travels in atomics, the style through a locked hand-over.
 * Software painting uses the same drawPicture on a separate image.
 */
#include "visuals/LissajouGraphOpenGL.h"

#include "services/ZYOSingleton.h"
#include "visuals/ViewTheme.h"

namespace zyo
{
namespace
{
int refreshRateSetting()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->config.chaosGraphRefreshRate : ConfigFile::Defaults::chaosGraphRefreshRate;
}

juce::LookAndFeel* vpsLookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->getLookAndFeel (LookAndFeelSlot::vpsLookAndFeel) : nullptr;
}

juce::Image blackPicture (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::NativeImageType());
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}
} // namespace

LissajouGraphOpenGL::LissajouGraphOpenGL (SharedDataObject& sharedData)
    : OpenGLView ("LissajouGraphOpenGL", true, true), ring (displayRingOf (sharedData)), pacer (refreshRateSetting())
{
    viewtheme::prepareFonts();
    if (auto* laf = vpsLookAndFeel())
        setLookAndFeel (laf);

    // Must follow setLookAndFeel, because the style's colours are looked up through it.
    style.set (currentStyle());

    // Made before the render thread can run.
    canvas = blackPicture (1, 1);
    startRendering();
}

LissajouGraphOpenGL::~LissajouGraphOpenGL()
{
    // Comes first, while the members that renderOpenGL uses still exist.
    stopRendering();
    setLookAndFeel (nullptr);
}

void LissajouGraphOpenGL::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Switches between 0 and 1. Loading and storing separately is enough because this is the only
    // place that writes it.
    if (p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight())
        showTrace = (showTrace.load() + 1) % 2;
}

void LissajouGraphOpenGL::resized()
{
    currentWidth = getWidth();
    currentHeight = getHeight();
    style.set (currentStyle());
    updateFrame();

    // An empty size keeps the old picture.
    if (getWidth() > 0 && getHeight() > 0)
    {
        // The sizes are stored before the flag, so a render thread that sees the flag also sees
        // these sizes or newer ones.
        pictureWidth = getWidth();
        pictureHeight = getHeight();
        pictureStale = true;
    }
}

void LissajouGraphOpenGL::onTick()
{
    if (! checkContext())
        return;

    const auto current = currentStyle();
    style.set (current);
    updateFrame();

    // Every frame is drawn whole, so an unchanged one needs no second drawing.
    const auto trace = showTrace.load();
    FrameSignature content;
    // The push count enters only while the trace shows; with the formula on screen, new samples
    // leave the signature as it was.
    content.add (trace).add (trace != 0 && ring != nullptr ? ring->getPushCount() : 0u);
    content.add (current.graphColour).add (current.graphBackground).add (current.formulaColour);
    content.add (current.arraySize).add (current.alpha);

    // The pacer decides first whether this tick is on time; on a late tick the signature is not
    // compared at all.
    pacer.tick ([] { return juce::Time::getMillisecondCounterHiRes(); }, [&] { requestFrameIfChanged (content); });
}

LissajousStyle LissajouGraphOpenGL::currentStyle()
{
    auto next = LissajousStyle::fromView (*this);
    // The text is rendered again only for a new size or colour, as this runs on every tick and
    // software paint.
    if (formulaSize != juce::Point<int> (getWidth(), getHeight()) || formulaColour != next.formulaColour)
    {
        formulaSize = { getWidth(), getHeight() };
        formulaColour = next.formulaColour;
        formulaMask = LissajousTrace::renderFormula (getWidth(), getHeight(), formulaColour);
    }
    next.formula = formulaMask;
    return next;
}

void LissajouGraphOpenGL::drawPicture (juce::Image& target, const LissajousStyle& current) const
{
    // Wipes the previous frame and puts opaque black under a background colour that may be
    // translucent.
    target.clear (target.getBounds(), juce::Colours::black);
    {
        // The block ends the Graphics before drawTrace opens the same image's pixels directly.
        juce::Graphics g (target);
        g.fillAll (current.graphBackground);
        if (showTrace.load() == 0)
            LissajousTrace::drawFormula (g, current);
    }
    if (showTrace.load() != 0)
        LissajousTrace::drawTrace (target, ring, current);
}

void LissajouGraphOpenGL::paint (juce::Graphics& g)
{
    // With a live context the window never asks for this (the context draws); it runs for the
    // software path and when the panel takes a still image with paintEntireComponent. Its own
    // image, because the render thread owns the other one.
    if (getWidth() < 1 || getHeight() < 1)
        return;
    if (! paintedCanvas.isValid() || paintedCanvas.getWidth() != getWidth() || paintedCanvas.getHeight() != getHeight())
        paintedCanvas = blackPicture (getWidth(), getHeight());
    drawPicture (paintedCanvas, currentStyle());
    g.drawImageAt (paintedCanvas, 0, 0);
}

//==============================================================================
void LissajouGraphOpenGL::renderOpenGL()
{
    const auto currentFrame = frame.get();
    // Runs even for an empty view, so the stage is cleared before the early return.
    effect.clear (currentFrame);

    if (currentWidth.load() < 1 || currentHeight.load() < 1)
        return;

    // The flag is taken down before the sizes are read. A resize in between raises it again, and
    // the next frame makes the canvas anew.
    if (pictureStale.exchange (false))
        canvas = blackPicture (pictureWidth.load(), pictureHeight.load());

    drawPicture (canvas, style.get());
    // The stage shows the picture's first row at the bottom.
    CrtPostEffect::copyUpsideDown (canvas, picture);
    effect.draw (picture, currentFrame, false);
    frameRendered();
}
} // namespace zyo
