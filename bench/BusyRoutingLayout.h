/*
 * Builds a fixed editor geometry and turns it into the list of connections that the routing
 * benchmarks time. The BusyLayout constructor fills three lists: rectangles the router has to
 * respect, source buttons, and controls that can be modulated. buildRoutes then walks the buttons,
 * picks controls by their index, has the anchor chooser settle both ends, and returns routes whose
 * path is still unset for the router to fill. Positions are hard-coded and nothing is random, so
 * each rebuild starts from the same input.
 */
#pragma once

#include "controls/routing/AnchorChooser.h"
#include "controls/routing/ConnectionRouter.h"

// A busy editor for the routing benchmark: 1670 x 960 with the source row expanded, every one of
// the 19 source outputs connected to three controls.
namespace zyo::bench
{
using Rect = juce::Rectangle<float>;

constexpr int editorWidth = 1670;
constexpr int editorHeight = 960;
constexpr float selectorRowTop = 422.0f;
constexpr float selectorRowHeight = 48.0f;
constexpr float sourceRowTop = selectorRowTop + selectorRowHeight;
constexpr int numSources = 19;
constexpr int connectionsPerSource = 3;
constexpr float buttonWidth = 80.0f;
constexpr float buttonHeight = 36.0f;

struct Knob
{
    AnchorTarget target;
    // addPad does not set this, so pads count as module row controls through the default.
    bool inModuleRow = true;
};

// The full editor with the source row expanded: knobs (square plus caption strip) in every
// panel, XY pads, toggles, the selector row, and the three live views lines must never cross.
struct BusyLayout
{
    // The order of the calls matters: buildRoutes picks targets by index in knobs, so adding,
    // removing or moving a grid sends connections to other controls and changes the measured work.
    // The calls give 86 targets, 0 to 49 in the module row and 50 to 85 in the source row.
    BusyLayout()
    {
        // Module row: main oscillator, filter, voice selector, amplifier, output.
        addKnobGrid (20.0f, 40.0f, 5, 2, 62.0f, 80.0f, true);
        addPad ({ 20.0f, 220.0f, 120.0f, 120.0f });
        addPad ({ 160.0f, 220.0f, 120.0f, 120.0f });
        addPad ({ 300.0f, 220.0f, 120.0f, 120.0f });
        areas.noGo.push_back ({ 340.0f, 30.0f, 200.0f, 170.0f });         // chaos graph
        addKnobGrid (580.0f, 40.0f, 5, 3, 80.0f, 110.0f, true);            // filter
        for (int i = 0; i < 8; ++i)                                          // voice toggles
            areas.avoid.push_back ({ 1010.0f + 20.0f * (float) i, 60.0f, 16.0f, 16.0f });
        addKnobGrid (1010.0f, 160.0f, 2, 2, 80.0f, 100.0f, true);          // voice panel knobs
        addKnobGrid (1200.0f, 40.0f, 3, 3, 70.0f, 110.0f, true);           // amplifier
        addKnobGrid (1420.0f, 40.0f, 3, 3, 75.0f, 110.0f, true);           // output

        areas.avoid.push_back ({ 0.0f, selectorRowTop, (float) editorWidth, selectorRowHeight });
        // The last button starts at 40 + 84 * 18 = 1552 and ends at 1632, inside the 1670 width; a
        // twentieth would end at 1716, beyond it.
        for (int i = 0; i < numSources; ++i)
            buttons.push_back ({ 40.0f + 84.0f * (float) i, selectorRowTop + 6.0f, buttonWidth, buttonHeight });

        // Source row: MPE, two LFOs, noise field, dual slope.
        addKnobGrid (20.0f, sourceRowTop + 40.0f, 4, 2, 70.0f, 110.0f, false);
        addKnobGrid (330.0f, sourceRowTop + 40.0f, 3, 2, 80.0f, 110.0f, false);
        areas.avoid.push_back ({ 560.0f, sourceRowTop + 300.0f, 40.0f, 20.0f });   // sync button
        addKnobGrid (630.0f, sourceRowTop + 40.0f, 3, 2, 80.0f, 110.0f, false);
        areas.avoid.push_back ({ 860.0f, sourceRowTop + 300.0f, 40.0f, 20.0f });
        areas.noGo.push_back ({ 950.0f, sourceRowTop + 30.0f, 240.0f, 240.0f });   // noise pad
        addKnobGrid (950.0f, sourceRowTop + 300.0f, 4, 1, 62.0f, 110.0f, false);
        addKnobGrid (1300.0f, sourceRowTop + 40.0f, 4, 3, 90.0f, 120.0f, false);
    }

    // Fills the grid row by row. dx and dy are the pitch from one knob's corner to the next, not
    // the gap: a pitch of 62 leaves 18 free beside a 44 wide knob.
    void addKnobGrid (float x0, float y0, int columns, int rows, float dx, float dy, bool moduleRow)
    {
        constexpr float size = 44.0f;
        constexpr float captionHeight = 14.0f;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const auto x = x0 + dx * (float) c;
                const auto y = y0 + dy * (float) r;
                Knob knob;
                knob.inModuleRow = moduleRow;
                // Six units of margin around knob and caption together: a knob at (20, 40) gets
                // bounds from (14, 34), 56 wide and 70 high. The obstacles added below have no
                // margin.
                knob.target.bounds = { x - 6.0f, y - 6.0f, size + 12.0f, size + captionHeight + 12.0f };
                knob.target.anchors[zyo::sideTop] = { { x + size / 4, y }, { x + size / 2, y }, { x + 3 * size / 4, y } };
                knob.target.anchors[zyo::sideRight] = { { x + size, y + size / 4 }, { x + size, y + size / 2 }, { x + size, y + 3 * size / 4 } };
                // These lie on the knob's own lower edge, where the caption strip begins, not
                // below the caption.
                knob.target.anchors[zyo::sideBottom] = { { x + size / 4, y + size }, { x + size / 2, y + size }, { x + 3 * size / 4, y + size } };
                knob.target.anchors[zyo::sideLeft] = { { x, y + size / 4 }, { x, y + size / 2 }, { x, y + 3 * size / 4 } };
                knobs.push_back (knob);
                areas.avoid.push_back ({ x, y, size, size });
                areas.avoid.push_back ({ x, y + size, size, captionHeight });
            }
    }

    // A pad becomes one obstacle and one target. Anchors are set for top and bottom only, at the
    // quarter points: a 120 wide pad at x = 20 has them at 50, 80 and 110.
    void addPad (Rect pad)
    {
        areas.avoid.push_back (pad);
        Knob axis;
        axis.target.bounds = pad;
        const auto w = pad.getWidth(), h = pad.getHeight();
        axis.target.anchors[zyo::sideTop] = { pad.getTopLeft() + juce::Point<float> (w / 4, 0), pad.getTopLeft() + juce::Point<float> (w / 2, 0),
                                              pad.getTopLeft() + juce::Point<float> (3 * w / 4, 0) };
        axis.target.anchors[zyo::sideBottom] = { pad.getTopLeft() + juce::Point<float> (w / 4, h), pad.getTopLeft() + juce::Point<float> (w / 2, h),
                                                 pad.getTopLeft() + juce::Point<float> (3 * w / 4, h) };
        knobs.push_back (axis);
    }

    // Every source output modulates three controls spread over both rows.
    std::vector<zyo::ConnectionRoute> buildRoutes (zyo::AnchorUseCounts& counts) const
    {
        // A caller may reuse one counts object for many builds; emptying it keeps an earlier build
        // from influencing this one.
        counts.clear();
        std::vector<zyo::ConnectionRoute> routes;
        const auto n = (int) knobs.size();
        for (int s = 0; s < numSources; ++s)
        {
            const auto& button = buttons[(size_t) s];
            for (int k = 0; k < connectionsPerSource; ++k)
            {
                // The modulo keeps the index in range and the steps spread the targets. With 86
                // knobs, source 0 gets 0, 17 and 34, and source 18 gets 40, 57 and 74; all 57
                // targets differ.
                const auto target = (s * 7 + k * 17) % n;
                const auto& knob = knobs[(size_t) target];
                // The candidate's point is relative to the button, so the next call adds the
                // button's corner to get editor coordinates.
                const auto candidate = zyo::chooseStartCandidate (counts, (int) button.getWidth(), (int) button.getHeight(), knob.inModuleRow);
                const auto choice = zyo::chooseEndAnchors (counts, candidate, button.getTopLeft() + candidate.point, button, &knob.target);

                zyo::ConnectionRoute route;
                // Built from indices alone, so a rebuild yields the same keys and a route can be
                // matched with its earlier self in a path cache.
                route.cacheKey = { "SRC" + juce::String (s), "TARGET" + juce::String (target) };
                route.sourceId = route.cacheKey.first;
                route.targetId = route.cacheKey.second;
                route.start = choice.start;
                route.end = choice.end;
                route.startSide = choice.startSide;
                route.endSide = choice.endSide;
                route.leadOut = zyo::leadOutPoint (choice.start, choice.startSide);
                route.leadIn = zyo::leadInPoint (choice.end, choice.endSide);
                routes.push_back (std::move (route));
            }
        }
        return routes;
    }

    zyo::RoutingAreas areas;
    std::vector<Rect> buttons;
    std::vector<Knob> knobs;
};

} // namespace zyo::bench
