/*
 * Checks the mapping between a control's travel and its value when ticks claim part of the travel
 * as detents. A tick's weight is the share of travel that stays on its value, and the rest is
 * spread over the range in proportion. The tests add ticks first, then convert in both directions
 * or read back the stored ticks.
 */
#include <gtest/gtest.h>

#include "controls/TickMarks.h"

using zyo::TickMarks;

namespace
{
const juce::NormalisableRange<double> bipolar (-1.0, 1.0);
} // namespace

TEST (TickMarks, MainTickAtZeroHoldsTenPercentOfTheTravel)
{
    TickMarks ticks;
    ticks.add (bipolar, 0.0, true, 0.1);

    // The tick leaves 0.9 of the travel for other values, so its detent starts at 0.5 * 0.9 = 0.45
    // and ends at 0.55; converting the value gives the upper end.
    EXPECT_DOUBLE_EQ (ticks.valueToTravel (bipolar, 0.0), 0.55);
    EXPECT_DOUBLE_EQ (ticks.valueToTravel (bipolar, -1.0), 0.0);
    EXPECT_DOUBLE_EQ (ticks.valueToTravel (bipolar, 1.0), 1.0);
    EXPECT_FLOAT_EQ (ticks.getMainTickProportion(), 0.5f);

    // Sweep the travel in small steps: the value stays exactly 0 over a tenth of it.
    int atZero = 0;
    const int steps = 10000;
    for (int i = 0; i <= steps; ++i)
        if (ticks.travelToValue (bipolar, (double) i / steps) == 0.0)
            ++atZero;
    EXPECT_NEAR ((double) atZero / steps, 0.1, 0.001);

    EXPECT_DOUBLE_EQ (ticks.travelToValue (bipolar, 0.45), 0.0);
    EXPECT_DOUBLE_EQ (ticks.travelToValue (bipolar, 0.55), 0.0);
    EXPECT_NEAR (ticks.travelToValue (bipolar, 0.0), -1.0, 1e-12);
    EXPECT_NEAR (ticks.travelToValue (bipolar, 1.0), 1.0, 1e-12);
}

TEST (TickMarks, TravelAndValueRoundTripOutsideTheDetents)
{
    TickMarks ticks;
    const juce::NormalisableRange<double> range (0.0, 1.0);
    ticks.add (range, 0.5, false, 0.1);
    ticks.add (range, 1.0, true, 0.1);

    // Both ticks together take 0.2 of the travel: 0.51 goes to 0.51 * 0.8 + 0.1 = 0.508, just past
    // the detent from 0.4 to 0.5.
    for (const auto value : { 0.0, 0.1, 0.3, 0.49, 0.51, 0.8, 0.99 })
        EXPECT_NEAR (ticks.travelToValue (range, ticks.valueToTravel (range, value)), value, 1e-9) << value;
}

TEST (TickMarks, ReplacingATickKeepsOneRecordButAddsItsWeight)
{
    TickMarks ticks;
    ticks.add (bipolar, 0.0, true, 0.1);
    ticks.add (bipolar, 0.0, false, 0.2);

    ASSERT_EQ (ticks.getTicks().size(), 1u);
    EXPECT_DOUBLE_EQ (ticks.getTicks().front().weight, 0.2);
    // The total is a running sum, 0.1 + 0.2, and keeps the replaced tick's weight.
    EXPECT_NEAR (ticks.getTotalWeight(), 0.3, 1e-12);
}

TEST (TickMarks, TicksAreKeptSortedByValue)
{
    TickMarks ticks;
    for (const auto value : { 0.5, -0.5, 0.0, 1.0 })
        ticks.add (bipolar, value, false, 0.05);

    std::vector<double> values;
    for (const auto& tick : ticks.getTicks())
        values.push_back (tick.value);
    EXPECT_EQ (values, (std::vector<double> { -0.5, 0.0, 0.5, 1.0 }));
}

TEST (TickMarks, WeightsOfOneOrMoreFallBackToThePlainMapping)
{
    for (const auto weight : { 1.0, 1.5 })
    {
        TickMarks ticks;
        ticks.add (bipolar, 0.0, true, weight);
        // A weight of 1 would leave no travel for other values and 1.5 less than none, so the
        // ticks drop out of the mapping.
        EXPECT_FALSE (ticks.isActive());

        for (const auto travel : { 0.0, 0.25, 0.5, 1.0 })
        {
            const auto value = ticks.travelToValue (bipolar, travel);
            EXPECT_TRUE (std::isfinite (value));
            EXPECT_NEAR (value, bipolar.convertFrom0to1 (travel), 1e-12);
        }
        EXPECT_NEAR (ticks.valueToTravel (bipolar, 0.5), 0.75, 1e-12);
    }
}
