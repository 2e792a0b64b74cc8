#include "visuals/OpenGLView.h"

#include "controls/ShowingOnScreen.h"

namespace zyo
{
OpenGLView::OpenGLView (const juce::String& prefixForLog, bool logSourcesOnFailure, bool useOpenGL)
    : openGLEnabled (useOpenGL), logPrefix (prefixForLog), logShaderSources (logSourcesOnFailure)
{
}

OpenGLView::~OpenGLView()
{
    // The views call stopRendering first; this only covers a view that never attached.
    jassert (! openGLContext.isAttached());
    stopRendering();
}

void OpenGLView::startRendering()
{
    updateFrame();
    if (! openGLEnabled)
        return;

    setOpaque (true);
    openGLContext.setRenderer (this);
    openGLContext.setContinuousRepainting (false);
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // The component draws nothing over the picture; painting it into the context would only
    // cost a texture and the message thread's lock on every frame.
    openGLContext.setComponentPaintingEnabled (false);
    openGLContext.attachTo (*this);
}

void OpenGLView::stopRendering()
{
    stopTimer();
    // Runs openGLContextClosing on the render thread and waits for it.
    openGLContext.detach();
}

void OpenGLView::parentHierarchyChanged()
{
    // The view has left its window while its context lived: that context cannot unregister from
    // the window any more (see the class comment). Hide the subtree before removing it.
    jassert (getPeer() != nullptr || ! contextLive.load());
    juce::Component::parentHierarchyChanged();
}

void OpenGLView::visibilityChanged()
{
    invalidatePicture();
    juce::Component::visibilityChanged();
}

void OpenGLView::lookAndFeelChanged()
{
    // A new theme may change what no colour of the signature shows, such as a font.
    invalidatePicture();
    juce::Component::lookAndFeelChanged();
}

void OpenGLView::requestFrame()
{
    if (openGLEnabled)
        openGLContext.triggerRepaint();
    else
        repaint();
}

bool OpenGLView::requestFrameIfChanged (FrameSignature content, int settleFrames)
{
    content.add (getWidth()).add (getHeight()).add (openGLEnabled.load());
    content.add (gatheredFrame.background).add (gatheredFrame.gradientColour1).add (gatheredFrame.gradientColour2);
    content.add (gatheredFrame.hasGradient).add (gatheredFrame.componentYPos).add (gatheredFrame.componentHeight);
    content.add (gatheredFrame.parentHeight);

    const auto signature = content.value();
    if (contextNeedsPicture.exchange (false))
        pictureInvalid = true;

    if (pictureInvalid || signature != lastSignature)
        settleFramesLeft = juce::jmax (1, settleFrames);
    else if (settleFramesLeft <= 0)
        return false;

    pictureInvalid = false;
    lastSignature = signature;
    --settleFramesLeft;
    requestFrame();
    return true;
}

bool OpenGLView::checkContext()
{
    const auto showing = isShowingOnScreen (*this) && getWidth() > 0 && getHeight() > 0;
    if (showing && ! wasShowing)
        invalidatePicture();
    wasShowing = showing;

    if (openGLEnabled && watchdog.contextHasFailed (showing, contextLive, juce::Time::getMillisecondCounterHiRes()))
        fallBackToSoftware();
    return showing;
}

void OpenGLView::updateFrame()
{
    gatheredFrame = CrtViewFrame::fromView (*this);
    frame.set (gatheredFrame);
}

void OpenGLView::fallBackToSoftware()
{
    juce::Logger::outputDebugString (logPrefix + ": no OpenGL context, drawing in software");
    openGLContext.detach();
    openGLEnabled = false;
    softwareDrawingStarted();
    invalidatePicture();
    repaint();
}

//==============================================================================
void OpenGLView::newOpenGLContextCreated()
{
    effect.create (openGLContext, logPrefix, logShaderSources);
    contextLive = true;
    contextNeedsPicture = true;
}

void OpenGLView::openGLContextClosing()
{
    effect.release();
    contextLive = false;
}
} // namespace zyo
