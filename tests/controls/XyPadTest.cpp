/*
 * Checks an XyPad bound to two parameters: where its square or circular area lies, how positions
 * become values and back, and what presses, drags, locks and highlights do. Many tests build a
 * BoundPad, send it mouse events and read the rig's parameters, which start at 0.5. Where results
 * can arrive through the message loop, messages are pumped before they are read. The later tests
 * cover the popup, the per-axis adaptors xControl and yControl, and the call-out that borrows the
 * pad's knobs.
 */
#include <gtest/gtest.h>

#include "support/TestDisplay.h"

#include "controls/ControlsTestRig.h"
#include "controls/XyPad.h"

using namespace zyo;
using namespace zyo::test;
using zyo::XyPad;
namespace xy = zyo::xy_mapping;

namespace
{
struct BoundPad
{
    explicit BoundPad (int mode = xy::squareArea, int width = 200, int height = 150,
                       juce::Justification justification = juce::Justification::centredBottom)
    {
        pad.attachParameters ("UNIT", "UNIT2", rig.state, &rig.undoManager);
        pad.setAreaMode (mode, justification);
        pad.setSharedData (&rig.shared);
        pad.setSize (width, height);
    }

    ~BoundPad() = default;

    void press (juce::Point<float> at, juce::ModifierKeys mods = leftButton())
    {
        pad.mouseDown (mouseAt (pad, at, mods));
        pad.mouseUp (mouseAt (pad, at, mods));
        pumpMessages (20);
    }

    ParameterRig rig;
    XyPad pad;
};

// Logs each call with its parameter id, so that one listener on both axes also shows the order in
// which they report.
struct Highlights : zyo::IParameterControl::HighlightListener
{
    void highlightStarted (zyo::IParameterControl* c) override { log.add ("start " + c->getParameterID()); }
    void highlightEnded (zyo::IParameterControl* c) override { log.add ("end " + c->getParameterID()); }
    juce::StringArray log;
};
} // namespace

TEST (XyPad, SquareBodyPlacedByJustification)
{
    // The side is the shorter dimension, 150, which leaves 50 px of width to share out: 0 at the
    // left, 25 in the centre, 50 at the right.
    const std::vector<std::pair<int, juce::Rectangle<float>>> cases {
        { juce::Justification::centredBottom, { 25, 0, 150, 150 } }, { juce::Justification::centred, { 25, 0, 150, 150 } },
        { juce::Justification::topLeft, { 0, 0, 150, 150 } },        { juce::Justification::bottomRight, { 50, 0, 150, 150 } },
    };
    for (const auto& [flags, bounds] : cases)
        EXPECT_EQ (xy::padBoundsFor (xy::squareArea, flags, 200.0f, 150.0f), bounds) << flags;
    EXPECT_EQ (xy::padBoundsFor (3, juce::Justification::centred, 200.0f, 150.0f), juce::Rectangle<float> (0, 0, 200, 150));
    // A tall component has its spare room vertically: (300 - 100) / 2 puts the square at y = 100.
    EXPECT_EQ (xy::padBoundsFor (xy::squareArea, juce::Justification::centredRight, 100.0f, 300.0f),
               juce::Rectangle<float> (0, 100, 100, 100));

    BoundPad p;
    EXPECT_EQ (p.pad.getPadBounds(), juce::Rectangle<float> (25, 0, 150, 150));
    // The value area is the body less 5 px on each side. The lock icons keep 10 px from the body's
    // sides: X ends at 165 of 175, Y starts at 35.
    EXPECT_EQ (p.pad.getValueArea(), juce::Rectangle<float> (30, 5, 140, 140));
    EXPECT_EQ (p.pad.getXLockIcon().getBounds(), juce::Rectangle<int> (145, 120, 20, 30));
    EXPECT_EQ (p.pad.getYLockIcon().getBounds(), juce::Rectangle<int> (35, 0, 20, 30));
}

TEST (XyPad, PressesSetBothParametersInASquare)
{
    BoundPad p;
    // This is the top-left corner of the value area: X is at its minimum but Y at its maximum, as
    // Y grows upwards in the square.
    p.press ({ 30.0f, 5.0f });
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT"), 0.0f);
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT2"), 1.0f);

    p.press ({ 100.0f, 75.0f });
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT"), 0.5f);
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT2"), 0.5f);
    EXPECT_EQ (p.pad.getDotPosition(), juce::Point<float> (100.0f, 75.0f));

    p.press ({ 26.0f, 75.0f });   // left of the value area: the knob clamps to the range start
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT"), 0.0f);
}

TEST (XyPad, PressesInACircle)
{
    BoundPad p (xy::circleArea, 150, 150, juce::Justification::centredBottom);
    p.press ({ 75.0f, 75.0f });
    EXPECT_NEAR (p.rig.value ("UNIT"), 0.5f, 1e-6f);
    EXPECT_NEAR (p.rig.value ("UNIT2"), 0.5f, 1e-6f);

    // The centre is (75, 75) and the radius 70, so this point is the lower end of the vertical
    // axis. It gives 1 here, whereas in the square the top edge does.
    p.press ({ 75.0f, 145.0f });   // on the rim straight below
    EXPECT_NEAR (p.rig.value ("UNIT"), 0.5f, 1e-6f);
    EXPECT_NEAR (p.rig.value ("UNIT2"), 1.0f, 1e-6f);

    // Beyond the rim straight to the right (the circle's own hit test would keep the mouse away).
    p.pad.mouseDown (mouseAt (p.pad, { 149.0f, 75.0f }));
    // 125 px to the right of the centre is limited to the rim at 70 px, so X stops at 1 while Y
    // keeps 0.5.
    p.pad.mouseDrag (mouseAt (p.pad, { 200.0f, 75.0f }));
    p.pad.mouseUp (mouseAt (p.pad, { 200.0f, 75.0f }));
    pumpMessages (20);
    EXPECT_NEAR (p.rig.value ("UNIT"), 1.0f, 1e-6f);
    EXPECT_NEAR (p.rig.value ("UNIT2"), 0.5f, 1e-6f);
    EXPECT_FALSE (p.pad.hitTest (2, 2));
}

TEST (XyPad, ValuesAndPositionsRoundTripInBothAreas)
{
    const juce::Rectangle<float> area (30.0f, 5.0f, 140.0f, 140.0f);
    const xy::Ranges ranges { -1.0, 1.0, 25.0, 2000.0 };
    // The loops include corner pairs such as (-1, 25), so the circle has to map the whole square
    // of values. Clamping the corners to the rim would lose the way back.
    for (const auto mode : { xy::squareArea, xy::circleArea })
        for (const auto x : { -1.0, -0.5, 0.0, 0.3, 1.0 })
            for (const auto y : { 25.0, 100.0, 1012.5, 1900.0, 2000.0 })
            {
                const auto position = xy::valuesToPosition (mode, area, ranges, x, y);
                const auto back = xy::positionToValues (mode, area, ranges, position);
                ASSERT_TRUE (back.has_value());
                EXPECT_NEAR (back->x, x, 1e-4) << mode;
                // Y spans 1975 units against 2 for X, hence the wider tolerance: 0.2 is about 1e-4
                // of the range.
                EXPECT_NEAR (back->y, y, 0.2) << mode;
            }
}

TEST (XyPad, AValueAreaWithoutHeightIgnoresPressesAndNeverWritesNaN)
{
    // The body is 8 px high and loses 5 px on each side, so nothing is left for the value area.
    // Mapping a press would divide by zero; positionToValues() returns no value instead, and
    // neither the parameters nor the undo history change.
    BoundPad p (xy::squareArea, 200, 8);
    EXPECT_EQ (p.pad.getValueArea().getHeight(), 0.0f);
    EXPECT_FALSE (xy::positionToValues (xy::squareArea, p.pad.getValueArea(), {}, { 100.0f, 4.0f }).has_value());
    EXPECT_FALSE (xy::positionToValues (xy::circleArea, p.pad.getValueArea(), {}, { 100.0f, 4.0f }).has_value());

    p.press ({ 100.0f, 4.0f });
    p.pad.mouseDrag (mouseAt (p.pad, { 101.0f, 3.0f }));
    pumpMessages (20);
    EXPECT_EQ (p.rig.value ("UNIT"), 0.5f);
    EXPECT_EQ (p.rig.value ("UNIT2"), 0.5f);
    EXPECT_FALSE (p.rig.undoManager.canUndo());
}

TEST (XyPad, PressAndDragAreOneUndoStep)
{
    BoundPad p;
    // The press lands on the values already set, 0.5 each, and the drag takes both to 1. A single
    // undo() must therefore take back both parameters.
    p.pad.mouseDown (mouseAt (p.pad, { 100.0f, 75.0f }));
    p.pad.mouseDrag (mouseAt (p.pad, { 170.0f, 5.0f }));
    p.pad.mouseUp (mouseAt (p.pad, { 170.0f, 5.0f }));
    pumpMessages (20);
    flushParameterState();
    ASSERT_FLOAT_EQ (p.rig.value ("UNIT"), 1.0f);

    p.rig.undoManager.undo();
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT"), 0.5f);
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT2"), 0.5f);
}

TEST (XyPad, RightPressChangesNoValueAndOpensOneMenu)
{
    const ScopedPointerLock pointer;
    BoundPad p;
    juce::Component window;
    window.setBounds (0, 0, 300, 200);
    window.addAndMakeVisible (p.pad);
    window.addToDesktop (0);

    auto& desktop = juce::Desktop::getInstance();
    const auto before = desktop.getNumComponents();
    p.pad.mouseDown (mouseAt (p.pad, { 40.0f, 20.0f }, rightButton()));
    p.pad.mouseUp (mouseAt (p.pad, { 40.0f, 20.0f }, rightButton()));
    // This second right press comes while the first menu is still open, and the desktop must hold
    // just one component more than before.
    p.pad.mouseDown (mouseAt (p.pad, { 40.0f, 20.0f }, rightButton()));
    EXPECT_TRUE (p.pad.isMenuOpen());
    EXPECT_EQ (desktop.getNumComponents(), before + 1);

    juce::PopupMenu::dismissAllActiveMenus();
    // The menu reports its dismissal through the message loop, so isMenuOpen() is read after
    // pumping.
    pumpMessages (100);
    EXPECT_FALSE (p.pad.isMenuOpen());
    EXPECT_EQ (p.rig.value ("UNIT"), 0.5f);
    EXPECT_EQ (p.rig.value ("UNIT2"), 0.5f);
}

TEST (XyPad, HighlightStartsOnceInsideAndEndsOnceOnLeaving)
{
    BoundPad p;
    Highlights listener;
    p.pad.xControl.addHighlightListener (&listener);
    p.pad.yControl.addHighlightListener (&listener);

    p.pad.mouseEnter (mouseAt (p.pad, { 100.0f, 75.0f }, {}));
    p.pad.mouseMove (mouseAt (p.pad, { 110.0f, 70.0f }, {}));
    p.pad.mouseMove (mouseAt (p.pad, { 120.0f, 60.0f }, {}));
    // x = 199 is past the body, which ends at 175. The moves before it add nothing to the log, and
    // X is reported before Y.
    p.pad.mouseExit (mouseAt (p.pad, { 199.0f, 60.0f }, {}));
    EXPECT_EQ (listener.log, (juce::StringArray { "start UNIT", "start UNIT2", "end UNIT", "end UNIT2" }));
    EXPECT_FALSE (p.pad.arePopupsShown());
    EXPECT_FALSE (p.pad.getXPopup().isVisible());

    // The listener is destroyed before the pad, so it has to be taken off first.
    p.pad.xControl.removeHighlightListener (&listener);
    p.pad.yControl.removeHighlightListener (&listener);
}

TEST (XyPad, PopupTextsNameTheAxesAndTheirValues)
{
    BoundPad p;
    EXPECT_EQ (p.pad.getPopupText (true), "X: 0.5000000");
    p.pad.setAxisLabels ("Rate", {});
    EXPECT_EQ (p.pad.getPopupText (true), "Rate: 0.5000000");
    EXPECT_EQ (p.pad.getPopupText (false), "Y: 0.5000000");
}

TEST (XyPad, LockChangedElsewhereShowsWithinOneTimerTick)
{
    BoundPad p;
    p.pad.setVisible (true);
    EXPECT_TRUE (p.pad.isTimerOn());
    // The lock is set on the parameter and not through the pad. The tick is called by hand, so the
    // result does not depend on when the timer fires.
    static_cast<LockableRangeAudioParameter&> (p.rig.parameter ("UNIT")).setLocked (true);
    p.pad.timerCallback();

    juce::Image image (juce::Image::ARGB, 200, 150, true);
    juce::Graphics g (image);
    p.pad.paint (g);
    EXPECT_TRUE (p.pad.getXLockIcon().isLocked());
    EXPECT_FALSE (p.pad.getYLockIcon().isLocked());
}

TEST (XyPad, PopupThatDoesNotFitAboveFlipsBelowInsideTheScreen)
{
    zyo::CustomXyPadPopup popup;
    popup.setText ("X: 0.5\nsecond line");
    EXPECT_EQ (popup.getHeight(), juce::roundToInt (popup.contentHeight + 16.0f + popup.arrowSize));

    const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // There are just 2 px above the target, so placement 1 (above) has no room and becomes 2
    // (below), 5 px under the target's bottom edge.
    popup.targetArea = { user.getX() + 2, user.getY() + 2, 100, 100 };
    popup.placement = 1;
    popup.updatePosition();
    EXPECT_EQ (popup.placement, 2);
    EXPECT_TRUE (user.contains (popup.getBounds()));
    EXPECT_EQ (popup.getY(), user.getY() + 2 + 100 + 5);
}

TEST (XyPadAdaptor, AnchorsSitOnThePadEdgesPerAxis)
{
    BoundPad p;
    using P = juce::Point<float>;
    const auto x = p.pad.xControl.getAnchorPoints();
    // The anchors sit at quarters of the full 200 x 150 component, not of the 150 px body. X uses
    // the top and bottom edges, Y the left and right.
    EXPECT_EQ (x.top, (std::vector<P> { { 50, 0 }, { 100, 0 }, { 150, 0 } }));
    EXPECT_EQ (x.bottom, (std::vector<P> { { 50, 150 }, { 100, 150 }, { 150, 150 } }));
    EXPECT_TRUE (x.left.empty() && x.right.empty());

    const auto y = p.pad.yControl.getAnchorPoints();
    EXPECT_EQ (y.right, (std::vector<P> { { 200, 37.5f }, { 200, 75 }, { 200, 112.5f } }));
    EXPECT_EQ (y.left, (std::vector<P> { { 0, 37.5f }, { 0, 75 }, { 0, 112.5f } }));
    EXPECT_TRUE (y.top.empty() && y.bottom.empty());
}

TEST (XyPadAdaptor, ForwardsToItsAxisKnob)
{
    BoundPad p;
    EXPECT_EQ (p.pad.xControl.getParameterID(), "UNIT");
    EXPECT_EQ (p.pad.yControl.getParameterID(), "UNIT2");
    EXPECT_EQ (p.pad.xControl.getComponent(), &p.pad);
    EXPECT_EQ (p.pad.xControl.getConnectionAreas().front(), p.pad.getPadBounds());
    EXPECT_EQ (p.pad.yControl.getConnectionAreas().front(), p.pad.getPadBounds());

    p.pad.xControl.setLocked (true);
    EXPECT_TRUE (static_cast<LockableRangeAudioParameter&> (p.rig.parameter ("UNIT")).isLocked());
    EXPECT_FALSE (p.pad.yControl.isLocked());

    p.pad.yControl.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (p.rig.value ("UNIT2"), 0.25f);
    // 0.25 lies three quarters of the way down the value area: 5 + 105 = 110.
    EXPECT_NEAR (p.pad.getDotPosition().y, 5.0f + 0.75f * 140.0f, 1e-4f);

    Highlights listener;
    p.pad.xControl.addHighlightListener (&listener);
    // Adding the same listener twice registers it once, so one removal is enough to silence it.
    p.pad.xControl.addHighlightListener (&listener);
    p.pad.xControl.removeHighlightListener (&listener);
    p.pad.xControl.notifyHighlightStarted();
    EXPECT_TRUE (listener.log.isEmpty());
}

TEST (XyPadAdaptor, UnboundPadAnswersLikeAnUnboundKnob)
{
    // Nothing is attached, so the adaptors must answer with empty or null results instead of
    // reaching for a parameter.
    XyPad pad;
    EXPECT_TRUE (pad.xControl.getParameterID().isEmpty());
    EXPECT_EQ (pad.xControl.getParameter(), nullptr);
    EXPECT_FALSE (pad.yControl.isLocked());
    EXPECT_TRUE (pad.yControl.getModulatingSources().isEmpty());
}

TEST (XyPadCallOut, ShowsTheKnobsSideBySideAndGivesThemBack)
{
    BoundPad p;
    {
        // The inner scope ends the call-out's life before the last two checks: its destruction
        // must leave the knobs without a parent.
        XyPad::XyPadCallOut callOut (p.pad);
        callOut.setSize (120, 90);
        EXPECT_EQ (p.pad.xKnob.getParentComponent(), &callOut);
        // Each knob is 72 px wide and centred in one half of the 120 px: (60 - 72) / 2 = -6, and
        // 60 - 6 = 54 for the second.
        EXPECT_EQ (p.pad.xKnob.getBounds(), juce::Rectangle<int> (-6, 1, 72, 88));
        EXPECT_EQ (p.pad.yKnob.getBounds(), juce::Rectangle<int> (54, 1, 72, 88));
        EXPECT_TRUE (p.pad.xKnob.isVisible());
    }
    EXPECT_EQ (p.pad.xKnob.getParentComponent(), nullptr);
    EXPECT_EQ (p.pad.yKnob.getParentComponent(), nullptr);
}
