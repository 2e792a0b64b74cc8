/*
 * Maps points on the pad to pairs of values and back, and places the pad within its component.
 * Outside circle mode each axis is linear, with the Y maximum at the top. Circle mode stretches
 * the disc onto the full square of values, so that every pair of extremes can be reached, and
 * there the Y maximum is at the bottom. valuesToPosition undoes positionToValues, so changes to
 * one need the matching change in the other.
 */
#include "controls/XyPadMapping.h"

#include <cmath>

namespace zyo::xy_mapping
{
std::optional<juce::Point<double>> positionToValues (int areaMode, juce::Rectangle<float> area, const Ranges& r,
                                                     juce::Point<float> position)
{
    const double ax = area.getX(), ay = area.getY(), aw = area.getWidth(), ah = area.getHeight();
    // Written as a negated comparison so that a NaN size is refused too.
    if (! (aw > 0.0) || ! (ah > 0.0))
        return std::nullopt;

    juce::Point<double> values;
    if (areaMode != circleArea)
    {
        // Not clamped: with an area from 5 to 95 and a range of 0 to 1, position 50 gives 0.5 and
        // -4 gives -0.1.
        values = { r.xMin + (position.x - ax) * (r.xMax - r.xMin) / aw,
                   r.yMin + (ay + ah - position.y) * (r.yMax - r.yMin) / ah };
    }
    else
    {
        const auto radius = aw / 2.0;
        const auto dx = position.x - (ax + radius);
        const auto dy = position.y - (ay + ah / 2.0);
        const auto theta = std::atan2 (dy, dx);
        // Points beyond the rim count as lying on it, so distance stays within 0 to 1.
        const auto distance = juce::jmin (radius, std::sqrt (dx * dx + dy * dy)) / radius;
        const auto c = std::cos (theta), s = std::sin (theta);

        double nx, ny;
        // The longer axis takes the whole distance and the other keeps its ratio to it. With
        // radius 50, an offset of (40, 30) has distance 1 and gives (1, 0.75), which a range of 0
        // to 1 turns into 1 and 0.875.
        if (std::abs (c) > std::abs (s))
        {
            // tan is the same for opposite directions, so the sign has to come from the cosine:
            // (-40, -30) gives -1 and -0.75.
            const auto u = c >= 0.0 ? distance : -distance;
            nx = u;
            ny = u * std::tan (theta);
        }
        else
        {
            const auto u = s >= 0.0 ? distance : -distance;
            ny = u;
            nx = std::abs (c) >= 0.0001 ? u / std::tan (theta) : 0.0;
        }

        const auto toValue = [] (double n, double low, double high)
        {
            const auto q = juce::jlimit (0.0, 1.0, (n + 1.0) / 2.0);
            // The limits are sorted because a range may run from high to low.
            return juce::jlimit (juce::jmin (low, high), juce::jmax (low, high), low + q * (high - low));
        };
        values = { toValue (nx, r.xMin, r.xMax), toValue (ny, r.yMin, r.yMax) };
    }

    if (! std::isfinite (values.x) || ! std::isfinite (values.y))
        return std::nullopt;
    return values;
}

juce::Point<float> valuesToPosition (int areaMode, juce::Rectangle<float> area, const Ranges& r, double x, double y)
{
    const double ax = area.getX(), ay = area.getY(), aw = area.getWidth(), ah = area.getHeight();
    const auto xSpan = r.xMax - r.xMin, ySpan = r.yMax - r.yMin;
    // An empty range would divide by zero below.
    if (xSpan == 0.0 || ySpan == 0.0)
        return area.getCentre();

    if (areaMode != circleArea)
        return { (float) (ax + (x - r.xMin) * aw / xSpan), (float) (ay + (r.yMax - y) * ah / ySpan) };

    const auto nx = juce::jlimit (-1.0f, 1.0f, (float) (2.0 * (x - r.xMin) / xSpan - 1.0));
    const auto ny = juce::jlimit (-1.0f, 1.0f, (float) (2.0 * (y - r.yMin) / ySpan - 1.0));
    const auto theta = std::atan2 (ny, nx);
    // The larger coordinate becomes the distance from the centre, so (1, 0.75) returns to the rim
    // at offset (40, 30) for radius 50.
    const auto distance = juce::jmax (std::abs (nx), std::abs (ny));
    const auto radius = aw / 2.0;
    return { (float) (ax + aw / 2.0 + distance * radius * std::cos (theta)),
             (float) (ay + ah / 2.0 + distance * radius * std::sin (theta)) };
}

juce::Rectangle<float> padBoundsFor (int areaMode, int flags, float w, float h)
{
    if (areaMode != squareArea && areaMode != circleArea)
        return { 0.0f, 0.0f, w, h };

    // A 200 by 100 component gets a side of 100 and freeX of 100: flags 2 puts the pad at x = 100,
    // flags 4 at x = 50, and an unlisted value at the top left.
    const auto side = juce::jmin (w, h);
    const auto freeX = w - side, freeY = h - side;
    float x = 0.0f, y = 0.0f;
    switch (flags)
    {
        case 2: case 10: x = freeX; break;
        case 4: case 12: case 64: x = freeX / 2.0f; break;
        case 16: case 17: y = freeY; break;
        case 18: x = freeX; y = freeY; break;
        case 20: x = freeX / 2.0f; y = freeY; break;
        case 32: case 33: y = freeY / 2.0f; break;
        case 34: x = freeX; y = freeY / 2.0f; break;
        case 36: x = w / 2.0f - side / 2.0f; y = h / 2.0f - side / 2.0f; break;
        default: break;
    }
    return { x, y, side, side };
}
} // namespace zyo::xy_mapping
