#include "visuals/OpenGLView.h"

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

void OpenGLView::requestFrame()
{
    if (openGLEnabled)
        openGLContext.triggerRepaint();
    else
        repaint();
}

bool OpenGLView::checkContext()
{
    const auto showing = isShowing() && getWidth() > 0 && getHeight() > 0;
    if (openGLEnabled && watchdog.contextHasFailed (showing, contextLive, juce::Time::getMillisecondCounterHiRes()))
        fallBackToSoftware();
    return showing;
}

void OpenGLView::updateFrame()
{
    frame.set (CrtViewFrame::fromView (*this));
}

void OpenGLView::fallBackToSoftware()
{
    juce::Logger::outputDebugString (logPrefix + ": no OpenGL context, drawing in software");
    openGLContext.detach();
    openGLEnabled = false;
    softwareDrawingStarted();
    repaint();
}

//==============================================================================
void OpenGLView::newOpenGLContextCreated()
{
    effect.create (openGLContext, logPrefix, logShaderSources);
    contextLive = true;
}

void OpenGLView::openGLContextClosing()
{
    effect.release();
    contextLive = false;
}
} // namespace zyo
