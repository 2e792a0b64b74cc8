#pragma once

#include <juce_opengl/juce_opengl.h>

#include "controls/StaggeredTimer.h"
#include "visuals/ContextWatchdog.h"
#include "visuals/CrtPostEffect.h"
#include "visuals/FrameSignature.h"

#include <atomic>

namespace zyo
{
// What the three OpenGL views (the chaos graph, the Lissajous graph, the texture pad) share: a
// context of their own that asks for OpenGL 3.2 and draws only on request, the curved-screen
// stage built and released with that context, the frame geometry handed to the render thread,
// and the software path taken when OpenGL is off or the context never comes up.
//
// Lifetime. On Linux a context makes a child X window and registers with the window's peer for
// Expose repaints; it removes both only while its component still has that peer. A context that
// goes after the view has left its window (an ancestor removed from the window while the view
// showed) leaves a dangling listener in the peer, and the next Expose event calls it. So:
// - the context goes only while the view is still on its window: whenever the view or an
//   ancestor is hidden (the framework detaches it then), and first thing in the destructor of
//   each view, before the parts its render thread reads are destroyed (stopRendering);
// - owners hide a subtree that holds a view before they take it out of the window.
class OpenGLView : public juce::Component, public juce::OpenGLRenderer, public StaggeredTimer
{
public:
    ~OpenGLView() override;

    // Which way of drawing is in force: fixed at construction, cleared if the context never
    // comes up. Written only by the view, on the message thread.
    std::atomic<bool> openGLEnabled;

    bool isUsingOpenGL() const noexcept { return openGLEnabled.load(); }
    int getRenderedFrameCount() const noexcept { return renderedFrames.load(); }

    // Asks for one frame: a context repaint with OpenGL, a component repaint in software.
    void requestFrame();

    // Message thread: asks for a frame only when it would differ from the last one asked for
    // this way: when `content` (what the view draws) or the view's frame and size changed, or
    // when something invalidated the picture. A picture that goes on changing by itself once its
    // inputs stop (fading traces) gets `settleFrames` frames in all. True if a frame was asked for.
    bool requestFrameIfChanged (FrameSignature content, int settleFrames = 1);

    // Message thread: the next requestFrameIfChanged asks for a frame whatever it is given.
    void invalidatePicture() noexcept { pictureInvalid = true; }

    // Render thread: the stage is built and released with the context.
    void newOpenGLContextCreated() final;
    void openGLContextClosing() final;

    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;

    juce::OpenGLContext openGLContext;

protected:
    // The prefix names the view in the stage's log; logSourcesOnFailure adds the shader texts to
    // a failed compile's log.
    OpenGLView (const juce::String& prefixForLog, bool logSourcesOnFailure, bool useOpenGL);

    // The end of a view's constructor, once everything its render thread reads exists: marks
    // the view opaque and attaches the context (with OpenGL only).
    void startRendering();

    // The start of a view's destructor: stops the ticks and detaches the context, so the render
    // thread has finished with the view's own parts before they are destroyed.
    void stopRendering();

    // Message thread, on every tick: gives up on a context that has not come up after the
    // watchdog's grace time and draws in software from then on. True while the view shows at a
    // size above zero; a view that shows again after it did not gets a fresh picture.
    bool checkContext();

    // Called once when the view falls back to software drawing, before its repaint.
    virtual void softwareDrawingStarted() {}

    // Message thread: the view's current background and place, for the next frames.
    void updateFrame();

    // Render thread.
    void frameRendered() noexcept { ++renderedFrames; }

    CrtPostEffect effect;
    RenderHandOver<CrtViewFrame> frame;

private:
    void fallBackToSoftware();

    const juce::String logPrefix;
    const bool logShaderSources;
    ContextWatchdog watchdog;
    std::atomic<bool> contextLive { false };
    std::atomic<int> renderedFrames { 0 };

    // Message thread: what the last frame asked for through requestFrameIfChanged shows.
    CrtViewFrame gatheredFrame;
    std::uint64_t lastSignature = 0;
    int settleFramesLeft = 0;
    bool wasShowing = false;
    bool pictureInvalid = true;
    // Set by the render thread when a context comes up: its first picture is still to be drawn.
    std::atomic<bool> contextNeedsPicture { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLView)
};
} // namespace zyo
