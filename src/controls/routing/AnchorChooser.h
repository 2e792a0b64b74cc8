#pragma once

#include "controls/routing/AnchorUseCounts.h"
#include "controls/routing/RoutingGrid.h"

#include <array>
#include <vector>

namespace zyo
{
/** Where a connection line leaves its source button and enters its target control. */
struct AnchorChoice
{
    int endSide = sideTop;
    int startSide = sideTop;
    juce::Point<float> end;
    juce::Point<float> start;
};

/** A start point on the source button, in the button's own coordinates. */
struct StartCandidate
{
    juce::Point<float> point;
    int side = sideTop;
};

/** The target control as the anchor choice sees it, in overlay coordinates: the bounds of its
    component and its anchor points by side (top, right, bottom, left). */
struct AnchorTarget
{
    juce::Rectangle<float> bounds;
    std::array<std::vector<juce::Point<float>>, 4> anchors;
};

/** Picks the least-used of five points along the button's top edge (targets in the module row,
    which lies above the selector row) or bottom edge (targets in the modulation-source row below
    it), at one sixth to five sixths of its width; the earlier point wins on equal counts. Counts
    are kept per position relative to the button, so equal-sized buttons share them. Adds one use. */
StartCandidate chooseStartCandidate (AnchorUseCounts& counts, int buttonWidth, int buttonHeight,
                                     bool moduleRowTarget);

/** Completes the choice once the start candidate is known in overlay coordinates (startInOverlay)
    and the button's bounds too. Each target anchor is snapped to the cell centres along its side
    and kept inside the target's bounds; the one closest to the start wins, each earlier use adding
    50 px to its distance. The start is snapped along the button's edge. Adds one use to the start
    and one to the end. Without a target (no component) both points are (0, 0) on side 0 and no
    use is added. */
AnchorChoice chooseEndAnchors (AnchorUseCounts& counts, const StartCandidate& candidate,
                               juce::Point<float> startInOverlay, juce::Rectangle<float> buttonBounds,
                               const AnchorTarget* target);
} // namespace zyo
