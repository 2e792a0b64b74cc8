#include "visuals/LissajouGraphOpenGL.h"

#include "services/ZYOSingleton.h"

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
    : ring (displayRingOf (sharedData)), pacer (refreshRateSetting())
{
    if (auto* laf = vpsLookAndFeel())
        setLookAndFeel (laf);

    style.set (LissajousStyle::fromView (*this));
    frame.set (CrtViewFrame::fromView (*this));

    // Made before the render thread can run.
    picture = blackPicture (1, 1);

    setOpaque (true);
    openGLContext.setRenderer (this);
    openGLContext.setContinuousRepainting (false);
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    openGLContext.setComponentPaintingEnabled (false);
    openGLContext.attachTo (*this);
}

LissajouGraphOpenGL::~LissajouGraphOpenGL()
{
    stopTimer();
    openGLContext.detach();
    setLookAndFeel (nullptr);
}

void LissajouGraphOpenGL::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight())
        showTrace = (showTrace.load() + 1) % 2;
}

void LissajouGraphOpenGL::resized()
{
    currentWidth = getWidth();
    currentHeight = getHeight();
    frame.set (CrtViewFrame::fromView (*this));

    // An empty size keeps the old picture.
    if (getWidth() > 0 && getHeight() > 0)
    {
        pictureWidth = getWidth();
        pictureHeight = getHeight();
        pictureStale = true;
    }
}

void LissajouGraphOpenGL::onTick()
{
    if (openGLInUse)
    {
        const auto showing = isShowing() && getWidth() > 0 && getHeight() > 0;
        if (watchdog.contextHasFailed (showing, contextLive, juce::Time::getMillisecondCounterHiRes()))
            fallBackToSoftware();
    }

    style.set (LissajousStyle::fromView (*this));
    frame.set (CrtViewFrame::fromView (*this));

    pacer.tick ([] { return juce::Time::getMillisecondCounterHiRes(); },
                [this]
                {
                    if (openGLInUse)
                        openGLContext.triggerRepaint();
                    else
                        repaint();
                });
}

void LissajouGraphOpenGL::fallBackToSoftware()
{
    juce::Logger::outputDebugString ("LissajouGraphOpenGL: no OpenGL context, drawing in software");
    openGLContext.detach();
    openGLInUse = false;
    repaint();
}

void LissajouGraphOpenGL::drawPicture (juce::Graphics& g, float w, float h, const LissajousStyle& current) const
{
    if (showTrace.load() != 0)
        LissajousTrace::drawTrace (g, w, h, ring, current);
    else
        LissajousTrace::drawFormula (g, w, h, current);
}

void LissajouGraphOpenGL::paint (juce::Graphics& g)
{
    // With a live context the component part draws nothing.
    if (openGLInUse)
        return;

    const auto current = LissajousStyle::fromView (*this);
    g.fillAll (juce::Colours::black);
    g.fillAll (current.graphBackground);
    drawPicture (g, (float) getWidth(), (float) getHeight(), current);
}

//==============================================================================
void LissajouGraphOpenGL::newOpenGLContextCreated()
{
    effect.create (openGLContext, "LissajouGraphOpenGL", true);
    contextLive = true;
}

void LissajouGraphOpenGL::openGLContextClosing()
{
    effect.release();
    contextLive = false;
}

void LissajouGraphOpenGL::renderOpenGL()
{
    const auto currentFrame = frame.get();
    effect.clear (currentFrame);

    if (currentWidth.load() < 1 || currentHeight.load() < 1)
        return;

    if (pictureStale.exchange (false))
        picture = blackPicture (pictureWidth.load(), pictureHeight.load());

    const auto current = style.get();
    const auto w = (float) picture.getWidth(), h = (float) picture.getHeight();
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::black);
        g.fillAll (current.graphBackground);
        g.addTransform (juce::AffineTransform::verticalFlip (h));
        drawPicture (g, w, h, current);
    }

    effect.draw (picture, currentFrame, false);
    ++renderedFrames;
}
} // namespace zyo
