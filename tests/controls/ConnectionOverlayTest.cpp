/*
 * Tests the overlay that draws modulation connections as lines from the source buttons to the
 * controls they modulate, on real editor content. A typical test stores an amount in the
 * modulation system, requests a rebuild, picks a display mode (0 off, 1 smart, 2 full) and paints
 * the overlay into an image. Painting with the overlay on carries out the pending rebuild, so
 * routes and pixels are read after it. The checks sample alpha, colour and width on a line's first
 * piece, or walk the points of its path.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "editor/EditorConnectionOverlay.h"
#include "editor/EditorTestRig.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "support/TestDisplay.h"
#include "visuals/ChaosGraph.h"

#include <cmath>

namespace zyo::test
{
namespace
{
// Tests that put content on the desktop depend on this; without the DISPLAY variable they are
// skipped instead of failing.
bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// The real editor content on the (virtual) desktop, so that its controls are showing, with its
// real connection overlay.
struct OverlayRig : ContentRig
{
    // The display is prepared before the content becomes a window. The height decides how much
    // room there is below the selector row; the source panel test asks for a taller content.
    explicit OverlayRig (int height = 537) : ContentRig (height)
    {
        prepareDisplayForWindows();
        content.addToDesktop (0);
        content.setVisible (true);
    }

    // Runs before the base class destroys the content, so the window is gone while the content is
    // still whole.
    ~OverlayRig()
    {
        if (content.isOnDesktop())
            content.removeFromDesktop();
    }

    ModulationConnectionOverlay& overlay()
    {
        // The reference cast throws if the content holds another kind of overlay, so a wrong setup
        // fails at once.
        return dynamic_cast<EditorConnectionOverlay&> (*content.connectionOverlay).getOverlay();
    }

    ModulationSystem& system() { return *processor.sharedData.modulationSystem; }
    ModulationUIManager& manager() { return *processor.sharedData.modulationUIManager; }
    // at() throws for an index past the last button rather than reading beyond the row.
    ModulationSelectorButton& button (size_t i) { return *content.selectorRow.getButtons().at (i); }
    juce::String source (size_t i) { return button (i).getSourceId(); }

    // Stores the amount and asks for the rebuild directly, so a test can paint right away without
    // waiting for the system's change message to arrive.
    void connect (const juce::String& parameterId, size_t sourceIndex, float amount)
    {
        system().setConnectionAmount (parameterId, source (sourceIndex), amount);
        overlay().requestRebuild();
    }

    // Paints the overlay alone onto a transparent image, so any pixel with alpha comes from a
    // line. The overlay covers the whole content, which makes image coordinates and route
    // coordinates the same.
    juce::Image paintOverlay()
    {
        juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
        juce::Graphics g (image);
        overlay().paint (g);
        return image;
    }

    // Gives the first route to the target, or null. The pointer leads into the overlay's own list,
    // so it may not survive the next rebuild: tests that paint again copy the route or look it up
    // anew.
    const ConnectionRoute* routeTo (const juce::String& parameterId)
    {
        for (const auto& route : overlay().getRoutes())
            if (route.targetId == parameterId)
                return &route;
        return nullptr;
    }
};

int alphaAt (const juce::Image& image, juce::Point<float> p)
{
    // Pixel n covers n to n + 1 and has its centre at n + 0.5, so half a pixel is taken off before
    // rounding: 10.5 becomes pixel 10.
    return image.getPixelAt (juce::roundToInt (p.x - 0.5f), juce::roundToInt (p.y - 0.5f)).getAlpha();
}

// Declared here because onFirstPiece() needs it before its definition.
std::vector<juce::Point<float>> pathPoints (const juce::Path& path);

// A point on the line's first straight piece, out from the button (a kept path may start at an
// older anchor).
juce::Point<float> onFirstPiece (const ConnectionRoute& route)
{
    const auto points = pathPoints (route.path);
    // With fewer than two points there is no piece to halve, so the middle between the start and
    // the lead-out point is used.
    if (points.size() < 2)
        return route.start + (route.leadOut - route.start) * 0.5f;
    return points[0] + (points[1] - points[0]) * 0.5f;
}

// True when no pixel has any alpha; stops at the first one that does.
bool imageIsEmpty (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    // Takes the first coordinate pair of each path element. That is the corner itself for straight
    // lines; for a curve it would be a control point, so this suits paths made of straight pieces.
    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });
    return points;
}
} // namespace

// A macro and not a function, because GTEST_SKIP() returns from the function it stands in and has
// to leave the test itself. It comes before the rig, so no window is attempted without a display.
#define ZYO_OVERLAY_NEEDS_DISPLAY() \
    if (! haveDisplay())            \
        GTEST_SKIP() << "needs an X display (run under xvfb-run)"

TEST (ConnectionOverlay, IsTheTopmostChildAndTakesNoClicks)
{
    ContentRig rig;
    auto* made = dynamic_cast<EditorConnectionOverlay*> (rig.content.connectionOverlay.get());
    ASSERT_NE (made, nullptr);
    auto& overlay = made->getOverlay();
    // Children with a higher index are drawn in front, so each panel must have a lower index than
    // the overlay.
    for (juce::Component* below : std::initializer_list<juce::Component*> { &rig.content.zyoGui, &rig.content.ladderGui,
                                                                            &rig.content.selectorRow, &rig.content.sourceRow })
        EXPECT_LT (rig.content.getIndexOfChildComponent (below), rig.content.getIndexOfChildComponent (&overlay));
    EXPECT_NE (dynamic_cast<ConnectionOverlayLayer*> (&overlay), nullptr);
    EXPECT_EQ (overlay.getBounds(), rig.content.getLocalBounds());
    // Both start as true, so the check cannot pass just because the call left them unset.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_FALSE (overlay.isOpaque());
}

TEST (ConnectionOverlay, OffDrawsNothingAndSwitchingOnDrawsAtOnce)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 0.5f);
    // Gives pending change messages time to arrive: even then nothing may be drawn while the
    // overlay is off.
    pumpMessages (50);

    EXPECT_TRUE (imageIsEmpty (rig.paintOverlay()));
    EXPECT_TRUE (rig.overlay().getRoutes().empty());

    rig.content.setOverlayMode (2);   // Full
    // Painted straight after the switch with no messages pumped, so the lines must not depend on a
    // later callback.
    const auto image = rig.paintOverlay();
    const auto* route = rig.routeTo (ids::LADDER_FREQ);
    ASSERT_NE (route, nullptr);
    EXPECT_EQ (route->sourceId, rig.source (0));
    EXPECT_NEAR (alphaAt (image, onFirstPiece (*route)), 179, 2);   // 0.7 without emphasis

    rig.content.setOverlayMode (0);
    EXPECT_TRUE (imageIsEmpty (rig.paintOverlay()));
}

TEST (ConnectionOverlay, SmartShowsOnlyTheSelectedSourceAndFullShowsAll)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 0.5f);
    rig.connect (ids::LADDER_RES, 1, -0.5f);

    rig.content.setOverlayMode (1);   // Smart, nothing selected
    EXPECT_TRUE (imageIsEmpty (rig.paintOverlay()));

    rig.manager().setSelectedSource (rig.source (1));
    // Hands the manager's change message over directly instead of waiting for the message loop.
    rig.overlay().changeListenerCallback (&rig.manager());
    rig.paintOverlay();
    EXPECT_NE (rig.routeTo (ids::LADDER_RES), nullptr);
    EXPECT_EQ (rig.routeTo (ids::LADDER_FREQ), nullptr);
    // Not only the other tested target but every route has to belong to the selected source.
    for (const auto& route : rig.overlay().getRoutes())
        EXPECT_EQ (route.sourceId, rig.source (1));

    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    EXPECT_NE (rig.routeTo (ids::LADDER_FREQ), nullptr);
    EXPECT_NE (rig.routeTo (ids::LADDER_RES), nullptr);
}

TEST (ConnectionOverlay, HoverAndHighlightSetTheEmphasisAlphas)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 0.5f);
    rig.connect (ids::LADDER_RES, 1, 0.5f);
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    // Copies, because the loop below paints again and the overlay's list may change. The sampled
    // points stay the same, since emphasis alters alpha and not the path.
    const auto first = *rig.routeTo (ids::LADDER_FREQ);
    const auto second = *rig.routeTo (ids::LADDER_RES);

    auto* resKnob = dynamic_cast<MyRotarySlider*> (rig.content.ladderGui.findControl (ids::LADDER_RES));
    ASSERT_NE (resKnob, nullptr);

    // The rows build on each other: each emphasis is ended by the row after it, so they have to
    // stay in this order.
    struct Case { const char* what; std::function<void()> act; int firstAlpha, secondAlpha; };
    // 255 is full alpha for the emphasised line, 77 is about 0.3 of it for the others (76.5), and
    // 179 is the normal 0.7 (178.5). A source button emphasises by source, a knob by target.
    const std::vector<Case> cases {
        { "hover first source", [&] { rig.button (0).mouseEnter (mouseAt (rig.button (0), { 5, 5 })); }, 255, 77 },
        { "hover ends", [&] { rig.button (0).mouseExit (mouseAt (rig.button (0), { 5, 5 })); }, 179, 179 },
        { "highlight second target", [&] { resKnob->notifyHighlight (true); }, 77, 255 },
        { "highlight ends", [&] { resKnob->notifyHighlight (false); }, 179, 179 },
    };
    for (const auto& c : cases)
    {
        c.act();
        const auto image = rig.paintOverlay();
        EXPECT_NEAR (alphaAt (image, onFirstPiece (first)), c.firstAlpha, 2) << c.what;
        EXPECT_NEAR (alphaAt (image, onFirstPiece (second)), c.secondAlpha, 2) << c.what;
    }
}

TEST (ConnectionOverlay, HoveringASourceWithoutLinesKeepsTheNormalAlpha)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 0.5f);
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    const auto route = *rig.routeTo (ids::LADDER_FREQ);
    // Button 2 has no connection here. If any hover dimmed the lines that do not match, this one
    // would drop to 77 although nothing is emphasised in its place.
    rig.overlay().hoverStarted (&rig.button (2));
    EXPECT_NEAR (alphaAt (rig.paintOverlay(), onFirstPiece (route)), 179, 2);
}

TEST (ConnectionOverlay, WidthAndColourFollowTheAmount)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.content.setOverlayMode (2);
    // Both signs appear because width and brightness follow the size of the amount, not its
    // direction.
    for (const auto amount : { 1.0f, -1.0f, 0.25f, -0.5f })
    {
        rig.connect (ids::LADDER_FREQ, 0, amount);
        const auto image = rig.paintOverlay();
        const auto* route = rig.routeTo (ids::LADDER_FREQ);
        ASSERT_NE (route, nullptr);
        ASSERT_EQ (route->startSide, 0);   // leaves the top edge: the filter lies above the row

        // Across the vertical first piece, count the covered pixels of one row.
        const auto mid = onFirstPiece (*route);
        const auto y = juce::roundToInt (mid.y - 0.5f);
        int covered = 0;
        // Scans 21 pixels around the line, enough for the widest one of 6. The threshold of 128
        // lies below the line's alpha of about 179 and leaves out faint edge pixels.
        for (int x = juce::roundToInt (mid.x) - 10; x <= juce::roundToInt (mid.x) + 10; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                ++covered;
        // Amount 1 gives 6 pixels, 0.25 gives 3 and -0.5 gives 4. One pixel of tolerance allows
        // for lines that do not start on a pixel border.
        const auto width = 2.0f + 4.0f * std::abs (amount);
        EXPECT_NEAR ((float) covered, width, 1.0f) << amount;

        const auto drawn = image.getPixelAt (juce::roundToInt (mid.x - 0.5f), y);
        // Moves each channel towards 255, more so for larger amounts. With amount 1 the divisor is
        // 1.4, so a channel of 100 becomes 255 - 155 / 1.4 = 144; with -0.5 it is 1.2 and gives
        // 125.
        const auto lighten = [amount] (juce::uint8 c)
        { return (int) std::trunc (255.0f - (255.0f - (float) c) / (1.0f + 0.4f * std::abs (amount))); };
        const auto& source = route->colour;
        // The image holds premultiplied pixels at alpha 0.7: compare unpremultiplied.
        EXPECT_NEAR (drawn.getRed(), lighten (source.getRed()), 3) << amount;
        EXPECT_NEAR (drawn.getGreen(), lighten (source.getGreen()), 3) << amount;
        EXPECT_NEAR (drawn.getBlue(), lighten (source.getBlue()), 3) << amount;
    }
}

TEST (ConnectionOverlay, MutedSourceIsGrey)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 1.0f);
    rig.system().setSourceMuted (rig.source (0), true);
    rig.content.setOverlayMode (2);
    const auto image = rig.paintOverlay();
    const auto* route = rig.routeTo (ids::LADDER_FREQ);
    ASSERT_NE (route, nullptr);
    EXPECT_TRUE (route->muted);
    const auto mid = onFirstPiece (*route);
    const auto drawn = image.getPixelAt (juce::roundToInt (mid.x - 0.5f), juce::roundToInt (mid.y - 0.5f));
    // All three channels are 128 whatever the source's colour. The amount is 1, and the usual
    // lightening would have turned 128 into 164, so muted lines are not lightened.
    EXPECT_NEAR (drawn.getRed(), 0x80, 3);
    EXPECT_NEAR (drawn.getGreen(), 0x80, 3);
    EXPECT_NEAR (drawn.getBlue(), 0x80, 3);
}

TEST (ConnectionOverlay, AmountChangeKeepsThePath)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.connect (ids::LADDER_FREQ, 0, 0.3f);
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    const auto before = rig.routeTo (ids::LADDER_FREQ)->path.toString();
    // Makes sure there is a path with several pieces to compare; two nearly empty paths would
    // match too easily.
    ASSERT_GT (pathPoints (rig.routeTo (ids::LADDER_FREQ)->path).size(), 3u);

    rig.connect (ids::LADDER_FREQ, 0, -0.9f);
    rig.paintOverlay();
    const auto* after = rig.routeTo (ids::LADDER_FREQ);
    ASSERT_NE (after, nullptr);
    // Shows that the rebuild did take place and brought the new amount, so the equal path below
    // was kept and not merely left over from a skipped update.
    EXPECT_FLOAT_EQ (after->amount, -0.9f);
    EXPECT_EQ (after->path.toString(), before);
}

TEST (ConnectionOverlay, ChangeMessagesRebuildOnlyWhileEnabled)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.paintOverlay();
    rig.overlay().changeListenerCallback (&rig.system());
    rig.overlay().setDisplayMode (1);
    EXPECT_TRUE (rig.overlay().isRebuildPending());   // still the flag of construction
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    // Painting while enabled uses up the request. This cleared flag is the starting point for the
    // checks below.
    EXPECT_FALSE (rig.overlay().isRebuildPending());

    rig.content.setOverlayMode (0);
    // With the overlay off, neither broadcaster may raise the flag.
    rig.overlay().changeListenerCallback (&rig.system());
    EXPECT_FALSE (rig.overlay().isRebuildPending());
    rig.overlay().changeListenerCallback (&rig.manager());   // the system's messages arrive via the manager too
    EXPECT_FALSE (rig.overlay().isRebuildPending());
}

TEST (ConnectionOverlay, SearchedPathsStayOffTheChaosGraph)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    rig.setParameter (ids::OSC_TYPE_, 0.0f);
    // Reports the parameter and applies the type by hand, so the panel is switched before the next
    // line without going through the message loop.
    rig.content.parameterChanged (ids::OSC_TYPE_, 0.0f);
    rig.content.applyRequestedTypes();
    auto* graph = rig.content.zyoGui.getChaosGraph();
    ASSERT_NE (graph, nullptr) << "the main oscillator panel has no chaos graph";
    ASSERT_TRUE (graph->isShowing()) << "the chaos graph is hidden";
    // The graph's area in overlay coordinates, the same ones the route points use.
    const auto noGo = rig.overlay().getLocalArea (graph, graph->getLocalBounds().toFloat());

    const std::vector<juce::String> targets { ids::ZYOSC_CLIP_, ids::ZYOSC_BITDEPTH_, ids::ZYOSC_DOWNSAMPLE_, ids::ZYOSC_FREQ };
    for (size_t i = 0; i < targets.size(); ++i)
        rig.connect (targets[i], i % 3, 0.5f);
    rig.content.setOverlayMode (2);
    rig.paintOverlay();

    // Counts the paths that were really examined. Missing routes and short fallbacks are skipped,
    // and without this count the test could pass having looked at nothing.
    int checked = 0;
    for (const auto& target : targets)
    {
        const auto* route = rig.routeTo (target);
        if (route == nullptr)
            continue;
        const auto points = pathPoints (route->path);
        if (points.size() <= 4)
            continue;   // the straight fallback may cross
        ++checked;
        // Samples each piece in steps of a twentieth of its length, since a piece can cross the
        // area with both ends outside. Shrinking the area by half a pixel allows a line to run
        // along its edge.
        for (size_t k = 1; k < points.size(); ++k)
            for (float t = 0.0f; t <= 1.0f; t += 0.05f)
                EXPECT_FALSE (noGo.reduced (0.5f).contains (points[k - 1] + (points[k] - points[k - 1]) * t)) << target;
    }
    EXPECT_GT (checked, 0);
}

TEST (ConnectionOverlay, SourcePanelTargetsOnlyWhileExpanded)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig (960);
    rig.connect (ids::LFO1_RATE, 3, 0.5f);
    // The connection exists from the start, so the missing route below is due to the hidden panel
    // and not to a missing amount.
    ASSERT_FALSE (rig.system().getSourceConnections (rig.source (3)).empty());
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    EXPECT_EQ (rig.routeTo (ids::LFO1_RATE), nullptr);

    // Expands the panel by hand. The flag, the visibility and the layout have to be in place
    // before the next paint, which rebuilds the routes from the bounds it finds.
    rig.processor.sharedData.modulationControlsExpanded = true;
    rig.content.sourceRow.setVisible (true);
    rig.content.resized();
    rig.content.connectionOverlay->markRoutesDirty();
    rig.content.connectionOverlay->registerHighlightListeners();
    rig.paintOverlay();
    const auto* route = rig.routeTo (ids::LFO1_RATE);
    ASSERT_NE (route, nullptr);
    EXPECT_EQ (route->startSide, 2);   // leaves the bottom edge towards the source row
    const auto buttonBounds = rig.overlay().getLocalArea (&rig.button (3), rig.button (3).getLocalBounds().toFloat());
    // The button's bounds are converted to overlay coordinates first, because the line starts
    // exactly on its lower edge.
    EXPECT_FLOAT_EQ (route->start.y, buttonBounds.getBottom());
}

TEST (ConnectionOverlay, SubscriptionsFollowThePanelSwitch)
{
    ZYO_OVERLAY_NEEDS_DISPLAY();
    OverlayRig rig;
    // Starts from filter type 0 explicitly, so the later change to 1 is a real switch of panels.
    rig.setParameter (ids::FILTER_TYPE, 0.0f);
    rig.content.parameterChanged (ids::FILTER_TYPE, 0.0f);
    rig.content.applyRequestedTypes();
    rig.connect (ids::XPANDER_FREQ, 0, 0.5f);
    rig.connect (ids::VCA_AMOUNT, 1, 0.5f);
    rig.content.setOverlayMode (2);
    rig.paintOverlay();
    EXPECT_EQ (rig.routeTo (ids::XPANDER_FREQ), nullptr);   // the Xpander panel is not shown

    rig.setParameter (ids::FILTER_TYPE, 1.0f);
    rig.content.parameterChanged (ids::FILTER_TYPE, 1.0f);
    rig.content.applyRequestedTypes();
    // The panel brought in by the switch must still lie behind the overlay, or it would cover the
    // lines.
    EXPECT_LT (rig.content.getIndexOfChildComponent (&rig.content.xpanderFilterGui),
               rig.content.getIndexOfChildComponent (&rig.overlay()));
    rig.paintOverlay();
    const auto* route = rig.routeTo (ids::XPANDER_FREQ);
    ASSERT_NE (route, nullptr);
    // Copied because the highlight check below paints again.
    const auto first = *route;
    const auto other = *rig.routeTo (ids::VCA_AMOUNT);

    // The new panel's knob reaches the overlay: its line alone comes to the front.
    auto* knob = dynamic_cast<MyRotarySlider*> (rig.content.xpanderFilterGui.findControl (ids::XPANDER_FREQ));
    ASSERT_NE (knob, nullptr);
    // This has an effect only if the overlay listens to the knob of the panel that was just shown.
    // Its line then rises to 255, while the line to the unaffected VCA control falls to 77.
    knob->notifyHighlight (true);
    const auto image = rig.paintOverlay();
    EXPECT_NEAR (alphaAt (image, onFirstPiece (first)), 255, 2);
    EXPECT_NEAR (alphaAt (image, onFirstPiece (other)), 77, 2);
    knob->notifyHighlight (false);
}

TEST (ConnectionOverlay, DeletedContentLeavesNoListenerBehind)
{
    // Here the processor has to outlive the content, so the test creates the content itself in an
    // inner block instead of using the shared rig.
    ZYO_OVERLAY_NEEDS_DISPLAY();
    EditorRig editorRig;
    auto& processor = editorRig.processor;
    size_t shown = 0;
    {
        PluginEditorContent content { processor, nullptr };
        content.setSize (PluginEditorContent::kEditorWidth, 537);
        content.addToDesktop (0);
        content.setVisible (true);
        auto& overlay = dynamic_cast<EditorConnectionOverlay&> (*content.connectionOverlay).getOverlay();
        content.setOverlayMode (2);
        processor.sharedData.modulationSystem->setConnectionAmount (ids::LADDER_FREQ,
                                                                    content.selectorRow.getButtons().at (0)->getSourceId(), 0.5f);
        overlay.requestRebuild();
        juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
        juce::Graphics g (image);
        overlay.paint (g);
        ASSERT_FALSE (overlay.getRoutes().empty());
        // Kept for the end of the test, where a second content has to show the same number of
        // lines.
        shown = overlay.getRoutes().size();
        content.removeFromDesktop();
    }
    // Messages sent after the content is gone reach no dead overlay.
    processor.sharedData.modulationSystem->sendSynchronousChangeMessage();
    // Synchronous messages call the listeners inside this call, so one that was left registered
    // would be reached here. The pumping afterwards covers messages that were still queued.
    processor.sharedData.modulationUIManager->sendSynchronousChangeMessage();
    pumpMessages (20);

    // A fresh content gets a working overlay of its own.
    PluginEditorContent again { processor, nullptr };
    again.setSize (PluginEditorContent::kEditorWidth, 537);
    again.addToDesktop (0);
    again.setVisible (true);
    auto& overlay = dynamic_cast<EditorConnectionOverlay&> (*again.connectionOverlay).getOverlay();
    again.setOverlayMode (2);
    juce::Image image (juce::Image::ARGB, again.getWidth(), again.getHeight(), true);
    juce::Graphics g (image);
    overlay.paint (g);
    // No amount is set a second time: the connection lives in the processor's modulation system,
    // and the new overlay has to find it there.
    EXPECT_EQ (overlay.getRoutes().size(), shown);
    again.removeFromDesktop();
}
} // namespace zyo::test
