/*
 * Picks both ends of a connection line in two steps that read and add to use counts, so that lines
 * spread over the anchors instead of piling up on one. chooseStartCandidate works in the button's
 * own coordinates. Its point has to be converted to overlay coordinates before chooseEndAnchors
 * can measure distances to the target's anchors. Because each choice adds to the counts, the
 * result for a line depends on the lines chosen before it.
 */
#include "controls/routing/AnchorChooser.h"

#include <cmath>
#include <limits>

namespace zyo
{
namespace
{
// One sixth to five sixths, in single precision.
constexpr float startFractions[] = { 0.16666667f, 0.33333334f, 0.5f, 0.6666667f, 0.8333334f };
constexpr float costPerUse = 50.0f;
} // namespace

StartCandidate chooseStartCandidate (AnchorUseCounts& counts, int buttonWidth, int buttonHeight,
                                     bool moduleRowTarget)
{
    const auto side = moduleRowTarget ? sideTop : sideBottom;
    const auto y = moduleRowTarget ? 0.0f : (float) buttonHeight;

    StartCandidate best { {}, side };
    auto bestCount = std::numeric_limits<int>::max();
    for (const auto fraction : startFractions)
    {
        // Truncation gives whole pixels: a width of 100 yields x = 16, 33, 50, 66 and 83.
        const juce::Point<float> point { std::trunc ((float) buttonWidth * fraction), y };
        const auto count = counts.countOf (point);
        if (count < bestCount)
        {
            bestCount = count;
            best.point = point;
        }
    }

    counts.addUse (best.point);
    return best;
}

AnchorChoice chooseEndAnchors (AnchorUseCounts& counts, const StartCandidate& candidate,
                               juce::Point<float> startInOverlay, juce::Rectangle<float> buttonBounds,
                               const AnchorTarget* target)
{
    AnchorChoice choice;
    choice.startSide = candidate.side;
    if (target == nullptr)
        return choice;

    const auto& area = target->bounds;
    auto bestCost = std::numeric_limits<float>::infinity();
    for (int side = sideTop; side <= sideLeft; ++side)
    {
        for (auto q : target->anchors[(size_t) side])
        {
            if (side == sideTop || side == sideBottom)
                q.x = clampToSpan (snapToCellCentre (q.x), area.getX(), area.getX() + area.getWidth());
            else
                q.y = clampToSpan (snapToCellCentre (q.y), area.getY(), area.getY() + area.getHeight());

            // An anchor 120 px away with one earlier use costs 170, so an unused one 160 px away
            // beats it. The count is looked up for the snapped point because that is the form
            // addUse records below.
            const auto cost = std::hypot (startInOverlay.x - q.x, startInOverlay.y - q.y)
                            + costPerUse * (float) counts.countOf (q);
            if (cost < bestCost)
            {
                bestCost = cost;
                choice.endSide = side;
                choice.end = q;
            }
        }
    }

    // Only x is snapped, so the start stays on the button's edge.
    choice.start = { clampToSpan (snapToCellCentre (startInOverlay.x), buttonBounds.getX(),
                                  buttonBounds.getX() + buttonBounds.getWidth()),
                     startInOverlay.y };

    counts.addUse (choice.start);
    counts.addUse (choice.end);
    return choice;
}
} // namespace zyo
