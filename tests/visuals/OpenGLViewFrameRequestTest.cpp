/*
 * Pins down when a view asks for a new frame: on new content, after a change to its own look or
 * size, and for a set number of settle frames, but not when the same content is offered again. A
 * small software-drawn view takes the requests, and numbers turned into signatures play the part
 * of pictures. The last test checks the signature itself, on which those decisions rest.
 */
#include <gtest/gtest.h>

#include "visuals/OpenGLView.h"

namespace zyo
{
namespace
{
// A view drawn in software, so a frame request is a repaint and needs no display.
class SoftwareView : public OpenGLView
{
public:
    SoftwareView() : OpenGLView ("SoftwareView", false, false)
    {
        setSize (100, 80);
        startRendering();
    }

    // Stops rendering while this class is still whole; once the base destructor runs, calls to
    // renderOpenGL and onTick no longer reach these overrides.
    ~SoftwareView() override { stopRendering(); }

    void renderOpenGL() override {}
    void onTick() override {}
    using OpenGLView::updateFrame;
};

FrameSignature content (int value)
{
    return FrameSignature().add (value);
}

TEST (OpenGLViewFrameRequests, OnlyWhenWhatTheViewShowsChanges)
{
    SoftwareView view;
    EXPECT_TRUE (view.requestFrameIfChanged (content (1))) << "the first picture";
    EXPECT_FALSE (view.requestFrameIfChanged (content (1)));
    EXPECT_TRUE (view.requestFrameIfChanged (content (2))) << "new content";
    EXPECT_FALSE (view.requestFrameIfChanged (content (2)));

    // The same content, with the view's frame or picture changed.
    const struct
    {
        const char* change;
        std::function<void (SoftwareView&)> apply;
    } changes[] {
        { "size", [] (SoftwareView& v) { v.setSize (120, 80); } },
        { "panel colour", [] (SoftwareView& v) { v.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::red); v.updateFrame(); } },
        { "invalidated", [] (SoftwareView& v) { v.invalidatePicture(); } },
        { "hidden and shown", [] (SoftwareView& v) { v.setVisible (false); v.setVisible (true); } },
        { "new look-and-feel", [] (SoftwareView& v) { v.sendLookAndFeelChange(); } },
    };
    // All cases share one view and keep content 2, so a granted request can come from the change
    // alone. The refused second request shows that each change counts once and leaves the view
    // settled for the next case.
    for (const auto& c : changes)
    {
        c.apply (view);
        EXPECT_TRUE (view.requestFrameIfChanged (content (2))) << c.change;
        EXPECT_FALSE (view.requestFrameIfChanged (content (2))) << c.change << ", asked again";
    }
}

TEST (OpenGLViewFrameRequests, AFadingPictureGetsItsSettleFramesAndAChangeStartsThemAgain)
{
    SoftwareView view;
    ASSERT_TRUE (view.requestFrameIfChanged (content (1), 3));
    EXPECT_TRUE (view.requestFrameIfChanged (content (1), 3));
    // Content 1 has used two of its three frames here. The new content still gets three of its
    // own, this one included, before the refusal.
    EXPECT_TRUE (view.requestFrameIfChanged (content (2), 3));
    EXPECT_TRUE (view.requestFrameIfChanged (content (2), 3));
    EXPECT_TRUE (view.requestFrameIfChanged (content (2), 3));
    EXPECT_FALSE (view.requestFrameIfChanged (content (2), 3));
}

TEST (FrameSignatureTest, EachValueAndItsOrderCount)
{
    const auto of = [] (float a, float b) { return FrameSignature().add (a).add (b).value(); };
    EXPECT_EQ (of (1.0f, 2.0f), of (1.0f, 2.0f));
    EXPECT_NE (of (1.0f, 2.0f), of (2.0f, 1.0f));
    // Zero equals minus zero in C++, and a NaN does not equal itself, yet the signature answers
    // the other way in both cases: it goes by the stored bits, not by float comparison.
    EXPECT_NE (of (0.0f, 0.0f), of (-0.0f, 0.0f));
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (of (nan, 1.0f), of (nan, 1.0f)) << "a NaN level must not redraw forever";
    EXPECT_NE (FrameSignature().add (juce::Colour (0xff102030)).value(), FrameSignature().add (juce::Colour (0xfe102030)).value());
    EXPECT_NE (FrameSignature().add (7u).value(), FrameSignature().add (8u).value());
}
} // namespace
} // namespace zyo
