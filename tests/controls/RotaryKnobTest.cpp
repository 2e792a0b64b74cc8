/*
 * Drives rotary knobs with synthetic mouse and wheel events and checks their values, undo steps,
 * layout, locking and randomising. BoundKnob joins a rig, a knob and an attachment: a gesture
 * enters the inner slider, passes through the attachment to the parameter and ends in the undo
 * manager. The last stage is not immediate, so tests flush the parameter state or pump messages
 * before reading the history. UNIT rests at 0.5 between 0 and 1, BIPOLAR at 0 between -1 and 1,
 * and the expected numbers build on that.
 */
#include <gtest/gtest.h>

#include "controls/ControlsTestRig.h"
#include "controls/MyRotarySlider.h"
#include "controls/MyRotarySliderFilledTracks.h"

using namespace zyo;
using namespace zyo::test;
using zyo::MyRotarySlider;

namespace
{
// A knob bound to one of the rig's parameters and laid out in a 100 x 120 component.
struct BoundKnob
{
    // Attaching fills the attachment member; the size comes last, so the layout runs on a bound
    // knob.
    explicit BoundKnob (const juce::String& id)
    {
        knob.attachToParameter (attachment, id, rig.state, &rig.undoManager);
        knob.setSharedData (&rig.shared);
        knob.setSize (100, 120);
    }

    ~BoundKnob() { attachment.reset(); }

    MyRotarySlider::CustomGlowSlider& slider() { return knob.getSlider(); }
    juce::Point<float> body() { return slider().getKnobSquare().getCentre(); }

    // Performs one press, one move and one release. A positive dy drags upwards, which raises the
    // value, so it is subtracted from y.
    void drag (float dy, juce::ModifierKeys mods = leftButton())
    {
        const auto start = body();
        slider().mouseDown (mouseAt (slider(), start, mods));
        slider().mouseDrag (mouseAt (slider(), start.translated (0.0f, -dy), mods));
        slider().mouseUp (mouseAt (slider(), start.translated (0.0f, -dy), mods));
    }

    // Declared first so that it is destroyed last: the knob and the attachment refer to its state
    // and undo manager.
    ParameterRig rig;
    MyRotarySlider knob;
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
};

struct WheelRecorder : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// Value-initialising clears the other fields, so the event carries a vertical movement and nothing
// else.
juce::MouseWheelDetails wheelBy (float deltaY)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    return wheel;
}
} // namespace

struct DragCase
{
    int modifiers;
    float pixels;
    double expected;
};

class KnobDragSensitivity : public ::testing::TestWithParam<DragCase> {};

TEST_P (KnobDragSensitivity, PixelsPerSweepFollowTheModifiers)
{
    BoundKnob k ("UNIT");
    // UNIT rests at 0.5, so starting from 0 makes the expected value a plain fraction of the
    // sweep.
    k.knob.setValue (0.0, juce::sendNotificationSync);
    k.drag (GetParam().pixels, leftButton (GetParam().modifiers));
    EXPECT_NEAR (k.slider().getValue(), GetParam().expected, 1e-6);
}

// A full sweep takes 250 pixels plain, 2500 with ctrl, 25000 with shift and 250000 with both, so
// 25 / 250 and 250 / 2500 both give 0.1. The last case drags down from 0 and must stop at the
// range's end.
INSTANTIATE_TEST_SUITE_P (Divisors, KnobDragSensitivity,
                          ::testing::Values (DragCase { 0, 25.0f, 0.1 }, DragCase { 0, 250.0f, 1.0 },
                                             DragCase { juce::ModifierKeys::ctrlModifier, 250.0f, 0.1 },
                                             DragCase { juce::ModifierKeys::ctrlModifier, 2500.0f, 1.0 },
                                             DragCase { juce::ModifierKeys::shiftModifier, 2500.0f, 0.1 },
                                             DragCase { juce::ModifierKeys::shiftModifier, 25000.0f, 1.0 },
                                             DragCase { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier,
                                                        25000.0f, 0.1 },
                                             DragCase { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier,
                                                        250000.0f, 1.0 },
                                             DragCase { 0, -100.0f, 0.0 }),
                          [] (const ::testing::TestParamInfo<DragCase>& param)
                          { return "Case" + std::to_string (param.index); });

// A modifier change in mid-drag has to go on from the value already reached. Rescaling the whole
// 50 pixels would give 50 / 25000 = 0.002 instead of 0.101.
TEST (RotaryKnob, ShiftPressedMidDragDoesNotJumpAndIsAHundredTimesFiner)
{
    BoundKnob k ("UNIT");
    k.knob.setValue (0.0, juce::sendNotificationSync);
    auto& s = k.slider();
    const auto start = k.body();

    s.mouseDown (mouseAt (s, start));
    s.mouseDrag (mouseAt (s, start.translated (0.0f, -25.0f)));
    EXPECT_NEAR (s.getValue(), 0.1, 1e-6);

    const auto shift = leftButton (juce::ModifierKeys::shiftModifier);
    s.mouseDrag (mouseAt (s, start.translated (0.0f, -25.0f), shift));
    EXPECT_NEAR (s.getValue(), 0.1, 1e-6);

    // 25 more pixels at 25000 per sweep add 0.001 to the 0.1 already reached.
    s.mouseDrag (mouseAt (s, start.translated (0.0f, -50.0f), shift));
    EXPECT_NEAR (s.getValue(), 0.101, 1e-6);

    // Sideways movement changes nothing.
    s.mouseDrag (mouseAt (s, start.translated (80.0f, -50.0f), shift));
    EXPECT_NEAR (s.getValue(), 0.101, 1e-6);
    s.mouseUp (mouseAt (s, start.translated (80.0f, -50.0f), shift));
}

TEST (RotaryKnob, DragReachesTheParameter)
{
    BoundKnob k ("UNIT");
    k.knob.setValue (0.0, juce::sendNotificationSync);
    k.drag (50.0f);
    pumpMessages (50);
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.2f, 1e-5f);
}

TEST (RotaryKnob, MainTickHoldsTheValueAtZeroWhileDraggingThroughTheMiddle)
{
    BoundKnob k ("BIPOLAR");
    k.knob.addTickMark (0.0f, true, 0.1);
    auto& s = k.slider();
    // The tick's zone is a tenth of the sweep wide, from 0.45 to 0.55, and all of it means 0. The
    // reverse mapping has to pick one place and returns the upper edge.
    EXPECT_NEAR (s.valueToProportionOfLength (0.0), 0.55, 1e-9);
    EXPECT_NEAR (s.valueToProportionOfLength (-1.0), 0.0, 1e-9);

    // From -1, 0.45 to 0.55 of the 250-pixel sweep stay exactly at 0.
    for (const auto pixels : { 112.5f, 120.0f, 130.0f, 137.5f })
    {
        // A drag is relative to the value it begins with, so each pass goes back to -1. The first
        // and last distances hit the zone's edges: 112.5 / 250 = 0.45 and 137.5 / 250 = 0.55.
        k.knob.setValue (-1.0, juce::sendNotificationSync);
        k.drag (pixels);
        EXPECT_EQ (s.getValue(), 0.0) << pixels;
    }
    // 100 / 250 = 0.4 falls short of the zone, so the value must still be negative.
    k.knob.setValue (-1.0, juce::sendNotificationSync);
    k.drag (100.0f);
    EXPECT_LT (s.getValue(), 0.0);
}

TEST (RotaryKnob, WheelStepsInValueUnits)
{
    BoundKnob k ("BIPOLAR");
    auto& s = k.slider();
    const auto at = k.body();

    // A wheel movement of 0.25 is worth a hundredth of the range: 0.02 here, where the range is 2
    // wide, and 0.01 on UNIT.
    s.mouseWheelMove (mouseAt (s, at, {}), wheelBy (0.25f));
    EXPECT_NEAR (s.getValue(), 0.02, 1e-6);

    // Ctrl makes the step ten times finer: 0.02 - 0.002 = 0.018.
    s.mouseWheelMove (mouseAt (s, at, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)), wheelBy (-0.25f));
    EXPECT_NEAR (s.getValue(), 0.018, 1e-6);

    s.mouseWheelMove (mouseAt (s, at, {}), wheelBy (100.0f));
    EXPECT_EQ (s.getValue(), 1.0);
}

TEST (RotaryKnob, WheelStepsLessThanHalfASecondApartAreOneUndoStep)
{
    BoundKnob k ("UNIT");
    double now = 1000.0;
    // The slider reads its time from this variable, so the test sets the gaps between wheel steps
    // without waiting.
    k.slider().setMillisecondClock ([&now] { return now; });
    auto& s = k.slider();
    const auto at = k.body();

    const auto wheelAt = [&] (double time)
    {
        now = time;
        s.mouseWheelMove (mouseAt (s, at, {}), wheelBy (0.25f));
        flushParameterState();
    };

    // The second step comes 400 ms after the first and joins it; the third comes 600 ms after the
    // second and opens a new undo step. Undoing therefore goes from 0.53 to 0.52 and then to 0.5.
    wheelAt (1000.0);
    wheelAt (1400.0);
    wheelAt (2000.0);
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.53f, 1e-5f);
    EXPECT_EQ (k.rig.undoManager.getUndoDescription(), "Wheel");

    k.rig.undoManager.undo();
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.52f, 1e-5f);
    k.rig.undoManager.undo();
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.5f, 1e-5f);
}

TEST (RotaryKnob, WheelAfterAnotherNamedStepStartsItsOwn)
{
    BoundKnob k ("UNIT");
    double now = 1000.0;
    k.slider().setMillisecondClock ([&now] { return now; });
    auto& s = k.slider();

    s.mouseWheelMove (mouseAt (s, k.body(), {}), wheelBy (0.25f));
    flushParameterState();

    k.rig.undoManager.beginNewTransaction ("Other");
    k.rig.set ("UNIT", 0.9f);
    flushParameterState();

    // Only 100 ms have passed since the first wheel step, but another transaction lies between. If
    // this step joined that one, a single undo would take back the 0.9 as well.
    now = 1100.0;
    s.mouseWheelMove (mouseAt (s, k.body(), {}), wheelBy (0.25f));
    flushParameterState();

    k.rig.undoManager.undo();
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.9f, 1e-5f);
}

TEST (RotaryKnob, WheelGoesToTheParentWhenDisabled)
{
    // One pass switches off the slider's wheel and the other disables the whole knob; both must
    // hand the event on once and keep the value.
    for (const auto disableKnob : { false, true })
    {
        BoundKnob k ("UNIT");
        WheelRecorder parent;
        parent.addAndMakeVisible (k.knob);
        if (disableKnob)
            k.knob.setEnabled (false);
        else
            k.slider().setScrollWheelEnabled (false);

        k.slider().mouseWheelMove (mouseAt (k.slider(), k.body(), {}), wheelBy (0.25f));
        EXPECT_EQ (parent.wheels, 1) << disableKnob;
        EXPECT_EQ (k.slider().getValue(), 0.5) << disableKnob;
    }
}

TEST (RotaryKnob, DoubleClickOnTheBodyReturnsToTheDefaultAsOneUndoStep)
{
    BoundKnob k ("UNIT");
    // Gives the 0.8 a transaction of its own, so that the undo below takes back the double-click
    // and not this change too.
    k.rig.undoManager.beginNewTransaction ("Setup");
    k.rig.set ("UNIT", 0.8f);
    flushParameterState();
    ASSERT_NEAR (k.slider().getValue(), 0.8, 1e-6);

    auto& s = k.slider();
    s.mouseDoubleClick (mouseAt (s, k.body(), leftButton(), 2));
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.5f, 1e-6f);
    flushParameterState();

    k.rig.undoManager.undo();
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.8f, 1e-6f);
}

TEST (RotaryKnob, ValueDragIsOneUndoStep)
{
    BoundKnob k ("UNIT");
    auto& s = k.slider();
    const auto start = k.body();
    s.mouseDown (mouseAt (s, start));
    for (int dy = 5; dy <= 50; dy += 5)
    {
        s.mouseDrag (mouseAt (s, start.translated (0.0f, (float) -dy)));
        // Pumping between moves lets the parameter state's timer write values from the middle of
        // the drag, and these must still form one undo step.
        pumpMessages (30);
    }
    s.mouseUp (mouseAt (s, start.translated (0.0f, -50.0f)));
    flushParameterState();
    ASSERT_NEAR (k.rig.value ("UNIT"), 0.7f, 1e-5f);

    k.rig.undoManager.undo();
    EXPECT_NEAR (k.rig.value ("UNIT"), 0.5f, 1e-5f);
}

TEST (RotaryKnob, LayoutOfAHundredByHundredTwentyKnobWithCaption)
{
    BoundKnob k ("UNIT");
    k.knob.getCaption().setFont (juce::Font (12.0f));
    // The constructor sized the knob with the default font, so the layout is run again for the
    // larger caption.
    k.knob.resized();

    auto& s = k.slider();
    // The diameter is min(88, 108, 108 - 2 * 12) = 84. The caption's height is taken off twice,
    // which keeps the square centred on (50, 60).
    EXPECT_EQ (s.getKnobSquare(), juce::Rectangle<float> (8.0f, 18.0f, 84.0f, 84.0f));
    EXPECT_EQ (s.getKnobDiameter(), 84.0f);
    EXPECT_EQ (s.getSliderCentre(), juce::Point<float> (50.0f, 60.0f));
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (0, 0, 100, 120));
    // The caption spans the knob's whole width, extensions included.
    EXPECT_EQ (k.knob.getCaption().getBounds(), juce::Rectangle<int> (0, 102, 100, 12));
    EXPECT_EQ (s.getLockIcon().getBounds(), juce::Rectangle<int> (66, 68, 20, 30));
    EXPECT_EQ (s.getTrackPainter().getBounds(), juce::Rectangle<int> (8, 18, 84, 84));

    const auto areas = k.knob.getConnectionAreas();
    ASSERT_EQ (areas.size(), 2u);
    EXPECT_EQ (areas[1], juce::Rectangle<float> (8.0f, 102.0f, 84.0f, 12.0f));
}

TEST (RotaryKnob, MaximumDiameterWithoutCaptionCentresTheSquare)
{
    MyRotarySlider knob;
    knob.setCaptionPosition (MyRotarySlider::noCaption);
    knob.setMaxDiameter (95.0f);
    knob.setSize (150, 150);

    auto& s = knob.getSlider();
    // The limit of 95 applies, and (150 - 95) / 2 = 27.5 gives a half-pixel origin. The track
    // painter has integer bounds, so its origin is rounded to 28.
    EXPECT_EQ (s.getKnobSquare(), juce::Rectangle<float> (27.5f, 27.5f, 95.0f, 95.0f));
    EXPECT_EQ (s.getTrackPainter().getBounds(), juce::Rectangle<int> (28, 28, 95, 95));
}

TEST (RotaryKnob, CaptionAboveAndTwoLineCaption)
{
    MyRotarySlider knob;
    knob.getCaption().setFont (juce::Font (10.0f));
    knob.getCaption().setText ("Amount of\nContour", juce::dontSendNotification);
    knob.setCaptionPosition (MyRotarySlider::captionAbove);
    knob.setSize (100, 120);

    // Two lines: 20 high; d = min(88, 108, 108 - 40) = 68 around the centre (50, 60).
    EXPECT_EQ (knob.getSlider().getKnobDiameter(), 68.0f);
    // The square's top is at 60 - 34 = 26, and the 20-pixel caption ends there.
    EXPECT_EQ (knob.getCaption().getBounds(), juce::Rectangle<int> (0, 6, 100, 20));
}

TEST (RotaryKnob, MouseReachesTheSliderOnlyInsideTheKnobSquare)
{
    BoundKnob k ("UNIT");
    auto& s = k.slider();
    // Default caption font 10: the square is (6, 16, 88, 88).
    ASSERT_EQ (s.getKnobSquare(), juce::Rectangle<float> (6.0f, 16.0f, 88.0f, 88.0f));
    // The far edges do not count: x runs from 6 up to but not including 94, so pixel 93 is inside
    // and 94 is not.
    EXPECT_TRUE (s.hitTest (6, 16));
    EXPECT_TRUE (s.hitTest (93, 103));
    EXPECT_FALSE (s.hitTest (94, 60));
    EXPECT_FALSE (s.hitTest (50, 104));
    EXPECT_FALSE (s.hitTest (5, 60));
}

TEST (RotaryKnob, AnchorPointsSitOnTheKnobSquare)
{
    MyRotarySlider knob;
    knob.getSlider().setKnobGeometry ({ 10.0f, 20.0f, 40.0f, 40.0f }, 40.0f, { 30.0f, 40.0f });
    const auto points = knob.getAnchorPoints();

    using P = juce::Point<float>;
    // The points lie at a quarter, a half and three quarters of each edge; along the top that is
    // 10 + 10, 10 + 20 and 10 + 30.
    EXPECT_EQ (points.top, (std::vector<P> { { 20, 20 }, { 30, 20 }, { 40, 20 } }));
    EXPECT_EQ (points.right, (std::vector<P> { { 50, 30 }, { 50, 40 }, { 50, 50 } }));
    EXPECT_EQ (points.bottom, (std::vector<P> { { 20, 60 }, { 30, 60 }, { 40, 60 } }));
    EXPECT_EQ (points.left, (std::vector<P> { { 10, 30 }, { 10, 40 }, { 10, 50 } }));

    MyRotarySlider fresh;
    for (const auto& p : fresh.getAnchorPoints().right)
        EXPECT_EQ (p, P());
}

TEST (RotaryKnob, ValueTextOfASkewedParameterIsTheParametersOwnText)
{
    BoundKnob k ("SKEWED");
    k.knob.setValue (1000.0, juce::sendNotificationSync);
    EXPECT_EQ (k.knob.getValueText(), "1000.00");
    // The parameter makes its text from a normalised value, so 1000 is converted first. A bound
    // knob must show that text and not the three decimals an unbound knob uses.
    EXPECT_EQ (k.knob.getValueText(), k.rig.parameter ("SKEWED").getText (k.rig.parameter ("SKEWED").convertTo0to1 (1000.0f), 1024));
}

TEST (RotaryKnob, UnboundKnobAnswersSafely)
{
    MyRotarySlider knob;
    EXPECT_EQ (knob.getParameter(), nullptr);
    EXPECT_TRUE (knob.getParameterID().isEmpty());
    EXPECT_FALSE (knob.isLocked());
    knob.setValue (2.5, juce::sendNotificationSync);
    EXPECT_EQ (knob.getValueText(), "2.500");

    // With no parameter behind the knob, the lock does not take hold and randomising leaves the
    // value alone.
    knob.setLocked (true);
    knob.randomize();
    EXPECT_FALSE (knob.isLocked());
    EXPECT_EQ (knob.getValue(), 2.5);
    EXPECT_TRUE (knob.getModulatingSources().isEmpty());
    EXPECT_FALSE (knob.hasActiveModulation());
}

TEST (RotaryKnob, UnknownParameterIdLeavesTheKnobUnbound)
{
    ParameterRig rig;
    MyRotarySlider knob;
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
    knob.attachToParameter (attachment, "NO_SUCH_ID", rig.state, &rig.undoManager);
    // A failed binding shows as a pointer that is still null, so a caller can test for it.
    EXPECT_EQ (attachment, nullptr);
    EXPECT_TRUE (knob.getParameterID().isEmpty());
    EXPECT_TRUE (knob.getCaption().getText().isEmpty());
}

TEST (RotaryKnob, NonLockableParameterBindsButCannotLock)
{
    BoundKnob k ("PLAIN");
    EXPECT_EQ (k.knob.getParameterID(), "PLAIN");
    // Null does not mean unbound here: the ID and caption are set, but getParameter() gives
    // nothing for this parameter, which cannot be locked.
    EXPECT_EQ (k.knob.getParameter(), nullptr);
    EXPECT_EQ (k.knob.getCaption().getText(), "Plain");
    k.knob.setLocked (true);
    EXPECT_FALSE (k.knob.isLocked());
}

TEST (RotaryKnob, LockedKnobIgnoresRandomiseAndUnlockHidesTheIcon)
{
    BoundKnob k ("UNIT");
    k.knob.setLocked (true);
    EXPECT_TRUE (k.knob.isLocked());
    // The lock shows in the knob, the parameter and the icon, and the three must agree.
    EXPECT_TRUE (static_cast<LockableRangeAudioParameter&> (k.rig.parameter ("UNIT")).isLocked());
    EXPECT_TRUE (k.slider().getLockIcon().isLocked());

    for (int i = 0; i < 20; ++i)
        k.knob.randomize();
    EXPECT_EQ (k.slider().getValue(), 0.5);

    k.knob.setLocked (false);
    EXPECT_FALSE (k.slider().getLockIcon().isLocked());
}

TEST (RotaryKnob, RandomisingStaysInsideTheRandomisationRange)
{
    BoundKnob k ("UNIT");
    k.slider().setRandomisationRange (0.0f, 0.5f);
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 200; ++i)
    {
        k.knob.randomize();
        lowest = juce::jmin (lowest, k.slider().getValue());
        highest = juce::jmax (highest, k.slider().getValue());
    }
    EXPECT_LE (highest, 0.5);
    EXPECT_GE (lowest, 0.0);
    // Catches a randomiser that keeps to the range merely by returning nearly the same value.
    EXPECT_GT (highest - lowest, 0.1);
}

TEST (RotaryKnob, NonFiniteValuesNeverReachTheParameter)
{
    BoundKnob k ("UNIT");
    // NaN fails every ordered comparison, so plain clamping may let it through, and infinity must
    // be ignored instead of becoming the maximum of 1. The value therefore has to stay at exactly
    // 0.5.
    k.knob.setValue (std::numeric_limits<double>::quiet_NaN(), juce::sendNotificationSync);
    k.knob.setValue (std::numeric_limits<double>::infinity(), juce::sendNotificationSync);
    k.slider().mouseWheelMove (mouseAt (k.slider(), k.body(), {}), wheelBy (std::numeric_limits<float>::quiet_NaN()));
    pumpMessages (20);
    EXPECT_TRUE (std::isfinite (k.rig.value ("UNIT")));
    EXPECT_EQ (k.rig.value ("UNIT"), 0.5f);
}
