/*
 * Checks the small helpers that tie pixel positions to the 5 px routing grid: snapping and
 * clamping a coordinate, placing the lead points beside an anchor, and converting between points
 * and cells.
 */
#include <gtest/gtest.h>

#include "controls/routing/RoutingGrid.h"

namespace zyo
{
namespace
{
TEST (RoutingGrid, SnapMovesACoordinateToTheCentreOfItsCell)
{
    struct Case
    {
        float in, out;
    };
    // Exact cell edges round away from zero: 0 goes to the cell left of it, 5 to the one right.
    const Case cases[] = { { 2.5f, 2.5f }, { 4.9f, 2.5f }, { 5.0f, 7.5f }, { 7.0f, 7.5f },
                           { 12.4f, 12.5f }, { 0.0f, -2.5f }, { -1.0f, -2.5f }, { -5.0f, -7.5f },
                           { 836.0f, 837.5f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (snapToCellCentre (c.in), c.out) << c.in;
}

TEST (RoutingGrid, ClampKeepsAValueInsideTheSpan)
{
    EXPECT_EQ (clampToSpan (5.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_EQ (clampToSpan (15.0f, 10.0f, 20.0f), 15.0f);
    EXPECT_EQ (clampToSpan (25.0f, 10.0f, 20.0f), 20.0f);
    // With the end below the start, the start wins.
    EXPECT_EQ (clampToSpan (5.0f, 10.0f, 0.0f), 10.0f);
}

TEST (RoutingGrid, LeadPointsSitTwoCellsOutFromTheStartAndOneFromTheEnd)
{
    struct Case
    {
        juce::Point<float> anchor;
        int side;
        juce::Point<float> leadOut, leadIn;
    };
    // The anchor is snapped first and then moved by whole cells: for the left side 10 snaps to
    // 12.5, and two cells out is 2.5. Moving first would give 0, which snaps to -2.5. The other
    // coordinate is kept as it is, and an unknown side gives the origin.
    const Case cases[] = {
        { { 117.5f, 422.0f }, sideTop, { 117.5f, 412.5f }, { 117.5f, 417.5f } },
        { { 117.5f, 462.0f }, sideBottom, { 117.5f, 472.5f }, { 117.5f, 467.5f } },
        { { 50.0f, 30.0f }, sideRight, { 62.5f, 30.0f }, { 57.5f, 30.0f } },
        { { 10.0f, 40.0f }, sideLeft, { 2.5f, 40.0f }, { 7.5f, 40.0f } },
        { { 10.0f, 40.0f }, 4, { 0.0f, 0.0f }, { 0.0f, 0.0f } },
        { { 10.0f, 40.0f }, -1, { 0.0f, 0.0f }, { 0.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (leadOutPoint (c.anchor, c.side), c.leadOut) << c.side;
        EXPECT_EQ (leadInPoint (c.anchor, c.side), c.leadIn) << c.side;
    }
}

TEST (RoutingGrid, CellsAndTheirCentres)
{
    EXPECT_EQ (cellContaining ({ 0.0f, 4.99f }), (RoutingCell { 0, 0 }));
    EXPECT_EQ (cellContaining ({ 5.0f, 12.5f }), (RoutingCell { 1, 2 }));
    // Rounds down and not towards zero, so -0.1 already belongs to cell -1.
    EXPECT_EQ (cellContaining ({ -0.1f, -5.0f }), (RoutingCell { -1, -1 }));
    EXPECT_EQ (cellCentre ({ 3, -2 }), juce::Point<float> (17.5f, -7.5f));
}
} // namespace
} // namespace zyo
