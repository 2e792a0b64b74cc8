/*
 * Checks how a line between a source button and a control gets its two end points.
 * chooseStartCandidate() picks a spot on the button's edge, then chooseEndAnchors() takes the
 * target's cheapest anchor and snaps both ends along their edges to the centres of 5 px cells.
 * Both steps read and add to the same AnchorUseCounts, so a result depends on the calls made
 * before it, and later lines spread out.
 */
#include <gtest/gtest.h>

#include "controls/routing/AnchorChooser.h"

namespace zyo
{
namespace
{
// A knob square at (x, y, w, h) in overlay coordinates, with three anchors per side.
AnchorTarget knobAt (float x, float y, float w, float h)
{
    AnchorTarget target;
    target.bounds = { x, y, w, h };
    target.anchors[sideTop] = { { x + w / 4, y }, { x + w / 2, y }, { x + 3 * w / 4, y } };
    target.anchors[sideRight] = { { x + w, y + h / 4 }, { x + w, y + h / 2 }, { x + w, y + 3 * h / 4 } };
    target.anchors[sideBottom] = { { x + w / 4, y + h }, { x + w / 2, y + h }, { x + 3 * w / 4, y + h } };
    target.anchors[sideLeft] = { { x, y + h / 4 }, { x, y + h / 2 }, { x, y + 3 * h / 4 } };
    return target;
}

// A source button placed in the overlay, as the overlay sees it.
struct Button
{
    juce::Rectangle<float> bounds;

    // The candidate comes first and is in button coordinates, so the button's top-left is added to
    // get the start in the overlay.
    AnchorChoice choose (AnchorUseCounts& counts, const AnchorTarget* target, bool moduleRow) const
    {
        const auto candidate = chooseStartCandidate (counts, (int) bounds.getWidth(), (int) bounds.getHeight(), moduleRow);
        return chooseEndAnchors (counts, candidate, bounds.getTopLeft() + candidate.point, bounds, target);
    }
};

TEST (AnchorChooser, StartCandidatesAreCountedPerPositionOnTheButton)
{
    // Two lines of one source, then the first line of another source with an equal-width
    // button: the counts are shared, so the third line starts at the half.
    AnchorUseCounts counts;
    const Button first { { 100.0f, 422.0f, 90.0f, 40.0f } };
    const Button second { { 190.0f, 422.0f, 90.0f, 40.0f } };
    const auto knob = knobAt (300.0f, 100.0f, 40.0f, 40.0f);

    // A 90 px button has candidates every 15 px. The first two lines take 15 and 30, and since the
    // counts use button coordinates, the second button goes on with 45. Snapping then moves 115 to
    // 117.5, the centre of the cell from 115 to 120.
    const auto a = first.choose (counts, &knob, true);
    const auto b = first.choose (counts, &knob, true);
    const auto c = second.choose (counts, &knob, true);

    EXPECT_EQ (a.startSide, sideTop);
    EXPECT_EQ (a.start, juce::Point<float> (117.5f, 422.0f));   // 100 + 15, snapped
    EXPECT_EQ (b.start, juce::Point<float> (132.5f, 422.0f));   // 100 + 30, snapped
    EXPECT_EQ (c.start, juce::Point<float> (237.5f, 422.0f));   // 190 + 45, snapped
}

TEST (AnchorChooser, FiveCandidatesFromOneSixthToFiveSixthsThenTheLeastUsed)
{
    AnchorUseCounts counts;
    std::vector<float> xs;
    // The candidates are 60 / 6 = 10 px apart. chooseStartCandidate() counts each pick itself;
    // once the five have one use each, the choice begins again at the first.
    for (int i = 0; i < 7; ++i)
        xs.push_back (chooseStartCandidate (counts, 60, 20, true).point.x);
    EXPECT_EQ (xs, (std::vector<float> { 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 10.0f, 20.0f }));
}

TEST (AnchorChooser, SourceRowTargetsLeaveTheBottomEdge)
{
    AnchorUseCounts counts;
    const Button button { { 100.0f, 422.0f, 90.0f, 40.0f } };
    const auto knob = knobAt (120.0f, 600.0f, 40.0f, 40.0f);
    const auto choice = button.choose (counts, &knob, false);
    EXPECT_EQ (choice.startSide, sideBottom);
    EXPECT_EQ (choice.start, juce::Point<float> (117.5f, 462.0f));
    // Straight below the start, the knob's top edge is nearest; its anchors snap to cell centres.
    EXPECT_EQ (choice.endSide, sideTop);
    // The top anchors at 130, 140 and 150 snap to 132.5, 142.5 and 152.5, and the first of them is
    // nearest to the start at 115.
    EXPECT_EQ (choice.end, juce::Point<float> (132.5f, 600.0f));
}

TEST (AnchorChooser, AUsedEndAnchorCostsFiftyPixelsMore)
{
    // Two sources on one knob: the second line's nearest anchor is the one the first line took,
    // so it takes the next one along, a few pixels further.
    AnchorUseCounts counts;
    const Button first { { 200.0f, 422.0f, 60.0f, 40.0f } };
    const Button second { { 150.0f, 422.0f, 60.0f, 40.0f } };
    const auto knob = knobAt (200.0f, 200.0f, 40.0f, 40.0f);

    const auto a = first.choose (counts, &knob, true);
    // From the start at x = 170 the anchor at 212.5 is about 187 px away and costs 237 after one
    // use. The one at 222.5 is about 189 px away and unused, so it wins.
    const auto b = second.choose (counts, &knob, true);
    EXPECT_EQ (a.endSide, sideBottom);
    EXPECT_EQ (a.end, juce::Point<float> (212.5f, 240.0f));
    EXPECT_EQ (b.endSide, sideBottom);
    EXPECT_EQ (b.end, juce::Point<float> (222.5f, 240.0f));
}

TEST (AnchorChooser, AUsedEndAnchorStillWinsWhenTheOthersAreFiftyPixelsFurther)
{
    AnchorTarget tall;
    tall.bounds = { 200.0f, 200.0f, 40.0f, 100.0f };
    tall.anchors[sideTop] = { { 212.5f, 200.0f } };
    tall.anchors[sideBottom] = { { 212.5f, 300.0f } };
    const StartCandidate candidate { { 0.0f, 0.0f }, sideTop };
    const juce::Rectangle<float> button { 200.0f, 310.0f, 40.0f, 20.0f };

    AnchorUseCounts counts;
    counts.addUse ({ 212.5f, 300.0f });
    // This choice adds a second use to the bottom anchor, which is why the next call charges it
    // 100 and goes to the top. Swapping the two calls would change the numbers.
    EXPECT_EQ (chooseEndAnchors (counts, candidate, { 212.5f, 310.0f }, button, &tall).endSide, sideBottom);   // 10 + 50 < 110
    EXPECT_EQ (chooseEndAnchors (counts, candidate, { 212.5f, 270.0f }, button, &tall).endSide, sideTop);      // 30 + 100 > 70
}

TEST (AnchorChooser, EndAnchorsSnapAlongTheirSideAndStayOnTheControl)
{
    AnchorTarget target;
    target.bounds = { 10.0f, 100.0f, 40.0f, 40.0f };
    target.anchors[sideTop] = { { 51.0f, 100.0f } };   // just past the right edge
    AnchorUseCounts counts;
    auto choice = chooseEndAnchors (counts, { { 0.0f, 0.0f }, sideTop }, { 60.0f, 300.0f },
                                    { 50.0f, 300.0f, 20.0f, 10.0f }, &target);
    // 51 snaps to 52.5, which is past the control's right edge at 50, so the point is held at 50.
    EXPECT_EQ (choice.end, juce::Point<float> (50.0f, 100.0f));

    target.anchors[sideTop].clear();
    target.anchors[sideLeft] = { { 10.0f, 121.0f } };
    choice = chooseEndAnchors (counts, { { 0.0f, 0.0f }, sideTop }, { 60.0f, 300.0f },
                               { 50.0f, 300.0f, 20.0f, 10.0f }, &target);
    EXPECT_EQ (choice.endSide, sideLeft);
    // On a vertical side it is y that snaps, 121 to 122.5, while x stays on the edge.
    EXPECT_EQ (choice.end, juce::Point<float> (10.0f, 122.5f));
}

TEST (AnchorChooser, OnEqualCostTheEarlierAnchorStays)
{
    // Snapped to 92.5 and 107.5: both 7.5 px to the side of a start at x = 100.
    for (const bool lowFirst : { true, false })
    {
        AnchorTarget target;
        target.bounds = { 80.0f, 100.0f, 40.0f, 40.0f };
        target.anchors[sideBottom] = lowFirst ? std::vector<juce::Point<float>> { { 92.0f, 140.0f }, { 107.0f, 140.0f } }
                                              : std::vector<juce::Point<float>> { { 107.0f, 140.0f }, { 92.0f, 140.0f } };
        AnchorUseCounts counts;
        // Costs are measured from the unsnapped start; from 102.5 the anchor at 107.5 would win
        // both times. A later anchor has to be strictly cheaper to replace an earlier one.
        const auto choice = chooseEndAnchors (counts, { { 0.0f, 0.0f }, sideTop }, { 100.0f, 300.0f },
                                              { 80.0f, 300.0f, 40.0f, 20.0f }, &target);
        EXPECT_EQ (choice.end.x, lowFirst ? 92.5f : 107.5f);
    }
}

TEST (AnchorChooser, StartSnapsAlongTheButtonEdgeAndStaysOnIt)
{
    AnchorUseCounts counts;
    const auto knob = knobAt (0.0f, 0.0f, 40.0f, 40.0f);
    // Start candidates at 3 and 1 px into buttons at x = 101 and x = 104.
    auto choice = chooseEndAnchors (counts, { { 1.0f, 0.0f }, sideTop }, { 102.0f, 422.0f },
                                    { 101.0f, 422.0f, 6.0f, 40.0f }, &knob);
    EXPECT_EQ (choice.start, juce::Point<float> (102.5f, 422.0f));
    choice = chooseEndAnchors (counts, { { 1.0f, 0.0f }, sideTop }, { 105.1f, 422.0f },
                               { 104.0f, 422.0f, 1.0f, 40.0f }, &knob);
    // 105.1 would snap to 107.5, but the button ends at 104 + 1 = 105.
    EXPECT_EQ (choice.start, juce::Point<float> (105.0f, 422.0f));
}

TEST (AnchorChooser, UsesAreCountedForTheStartThenTheEnd)
{
    AnchorUseCounts counts;
    const Button button { { 100.0f, 422.0f, 90.0f, 40.0f } };
    const auto knob = knobAt (100.0f, 300.0f, 40.0f, 40.0f);
    const auto choice = button.choose (counts, &knob, true);
    // One table holds button and overlay coordinates side by side: the candidate at 90 / 6 = 15 is
    // counted besides the two snapped points.
    EXPECT_EQ (counts.countOf ({ 15.0f, 0.0f }), 1);   // the candidate, in button coordinates
    EXPECT_EQ (counts.countOf (choice.start), 1);
    EXPECT_EQ (counts.countOf (choice.end), 1);
}

TEST (AnchorChooser, WithoutAComponentBothPointsAreAtTheOrigin)
{
    AnchorUseCounts counts;
    const Button button { { 100.0f, 422.0f, 90.0f, 40.0f } };
    const auto choice = button.choose (counts, nullptr, false);
    EXPECT_EQ (choice.startSide, sideBottom);
    EXPECT_EQ (choice.endSide, sideTop);
    // Without a target the sides are still filled in, but neither point is snapped or counted.
    EXPECT_EQ (choice.start, juce::Point<float>());
    EXPECT_EQ (choice.end, juce::Point<float>());
    // Only the start candidate was counted.
    EXPECT_EQ (counts.countOf ({ 15.0f, 40.0f }), 1);
    EXPECT_EQ (counts.countOf ({ 0.0f, 0.0f }), 0);
    EXPECT_EQ (counts.countOf ({ 117.5f, 462.0f }), 0);
}

TEST (AnchorChooser, ATargetWithoutAnchorPointsEndsAtTheOriginOnTheTopSide)
{
    AnchorUseCounts counts;
    AnchorTarget target;
    target.bounds = { 10.0f, 10.0f, 40.0f, 40.0f };
    const auto choice = chooseEndAnchors (counts, { { 15.0f, 0.0f }, sideTop }, { 115.0f, 422.0f },
                                          { 100.0f, 422.0f, 90.0f, 40.0f }, &target);
    EXPECT_EQ (choice.endSide, sideTop);
    EXPECT_EQ (choice.end, juce::Point<float>());
    EXPECT_EQ (choice.start, juce::Point<float> (117.5f, 422.0f));
    // Unlike a null target, an empty one still gets a snapped start, and its end at the origin
    // counts as a use.
    EXPECT_EQ (counts.countOf ({ 0.0f, 0.0f }), 1);
}

TEST (AnchorUseCounts, PointsWithinFloatToleranceShareACount)
{
    AnchorUseCounts counts;
    counts.addUse ({ 1000.0f, -200.0f });
    // Each coordinate is the neighbouring float of the one above, a single rounding step away.
    counts.addUse ({ 1000.00006f, -200.00001f });
    EXPECT_EQ (counts.countOf ({ 1000.0f, -200.0f }), 2);
    EXPECT_EQ (counts.countOf ({ 1000.01f, -200.0f }), 0);
    EXPECT_EQ (counts.countOf ({ 1000.0f, 200.0f }), 0);

    counts.addUse ({ 0.0f, 0.0f });
    // 1e-39 is below the smallest normal float and matches zero, as does -0. 1e-6 does not,
    // although around 1000 a larger difference of about 6e-5 is accepted: the tolerance scales
    // with the value.
    EXPECT_EQ (counts.countOf ({ 1.0e-39f, -0.0f }), 1);
    EXPECT_EQ (counts.countOf ({ 1.0e-6f, 0.0f }), 0);

    counts.clear();
    EXPECT_EQ (counts.countOf ({ 1000.0f, -200.0f }), 0);
}
} // namespace
} // namespace zyo
