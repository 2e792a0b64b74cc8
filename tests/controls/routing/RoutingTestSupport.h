#pragma once

#include "controls/routing/RoutingCostMap.h"

#include <string>
#include <vector>

namespace zyo::test
{
// A small routing grid drawn as text, one string per row of 5 px cells:
// '.' plain, '~' avoidance area, '#' no-go area, 'S' start cell, 'G' goal cell.
struct CellSketch
{
    explicit CellSketch (std::vector<std::string> rowsIn) : rows (std::move (rowsIn))
    {
        for (int r = 0; r < (int) rows.size(); ++r)
            for (int c = 0; c < (int) rows[(size_t) r].size(); ++c)
            {
                const auto ch = rows[(size_t) r][(size_t) c];
                // Areas sit inside their cell, so each one touches exactly that cell.
                const juce::Rectangle<float> area ((float) c * 5.0f + 1.0f, (float) r * 5.0f + 1.0f, 3.0f, 3.0f);
                if (ch == '~')
                    areas.avoid.push_back (area);
                else if (ch == '#')
                    areas.noGo.push_back (area);
                else if (ch == 'S')
                    start = { c, r };
                else if (ch == 'G')
                    goal = { c, r };
            }
    }

    int width() const { return (int) rows.front().size() * 5; }
    int height() const { return (int) rows.size() * 5; }

    char at (RoutingCell cell) const
    {
        if (cell.row < 0 || cell.row >= (int) rows.size() || cell.column < 0
            || cell.column >= (int) rows[(size_t) cell.row].size())
            return '.';
        return rows[(size_t) cell.row][(size_t) cell.column];
    }

    RoutingCostMap costMap() const
    {
        RoutingCostMap map;
        map.rebuild (width(), height(), areas.avoid, areas.noGo);
        return map;
    }

    std::vector<std::string> rows;
    struct
    {
        std::vector<juce::Rectangle<float>> avoid, noGo;
    } areas;
    RoutingCell start, goal;
};

// The vertices of a path made of straight segments, in order.
inline std::vector<juce::Point<float>> pathVertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (i.x1, i.y1);
    return points;
}

// True when some point of the segment a-b lies strictly inside the rectangle.
inline bool segmentEntersArea (juce::Point<float> a, juce::Point<float> b, juce::Rectangle<float> area)
{
    const auto steps = 1 + (int) (a.getDistanceFrom (b) * 20.0f);
    for (int i = 0; i <= steps; ++i)
    {
        const auto p = a + (b - a) * ((float) i / (float) steps);
        if (p.x > area.getX() && p.x < area.getRight() && p.y > area.getY() && p.y < area.getBottom())
            return true;
    }
    return false;
}
} // namespace zyo::test
