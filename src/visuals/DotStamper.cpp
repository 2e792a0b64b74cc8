#include "visuals/DotStamper.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr int kNumSizes = (int) (DotStamper::kMaxSize * DotStamper::kSteps);  // 0.25 .. 12
constexpr int kSamples = 8;                                                   // per pixel and axis
} // namespace

const DotStamper& DotStamper::get()
{
    static const DotStamper instance;
    return instance;
}

DotStamper::DotStamper()
{
    masks.resize ((size_t) (kNumSizes * kSteps * kSteps));

    for (int s = 0; s < kNumSizes; ++s)
    {
        const auto d = (float) (s + 1) / kSteps;
        const auto r2 = (d / 2.0f) * (d / 2.0f);
        for (int sy = 0; sy < kSteps; ++sy)
        {
            for (int sx = 0; sx < kSteps; ++sx)
            {
                const auto cx = (float) sx / kSteps + d / 2.0f, cy = (float) sy / kSteps + d / 2.0f;
                auto& mask = masks[(size_t) ((s * kSteps + sy) * kSteps + sx)];
                mask.size = (int) std::ceil (d + 1.0f) + 1;
                mask.offset = coverage.size();
                coverage.resize (coverage.size() + (size_t) (mask.size * mask.size), 0);

                for (int py = 0; py < mask.size; ++py)
                {
                    for (int px = 0; px < mask.size; ++px)
                    {
                        int inside = 0;
                        for (int j = 0; j < kSamples; ++j)
                            for (int i = 0; i < kSamples; ++i)
                            {
                                const auto dx = (float) px + ((float) i + 0.5f) / kSamples - cx;
                                const auto dy = (float) py + ((float) j + 0.5f) / kSamples - cy;
                                inside += dx * dx + dy * dy <= r2 ? 1 : 0;
                            }
                        coverage[mask.offset + (size_t) (py * mask.size + px)]
                            = (juce::uint8) ((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
                    }
                }

                mask.spans = rowSpans.size();
                for (int py = 0; py < mask.size; ++py)
                {
                    const auto* row = coverage.data() + mask.offset + (size_t) (py * mask.size);
                    int first = 0, last = mask.size;
                    while (first < last && row[first] == 0)
                        ++first;
                    while (last > first && row[last - 1] == 0)
                        --last;
                    rowSpans.emplace_back (first, last);
                }
            }
        }
    }
}

const DotStamper::Mask& DotStamper::maskFor (int sizeStep, int subX, int subY) const noexcept
{
    return masks[(size_t) ((sizeStep * kSteps + subY) * kSteps + subX)];
}

void DotStamper::stamp (const juce::Image::BitmapData& pixels, float x, float y, float d, juce::PixelARGB colour) const noexcept
{
    if (! (std::isfinite (x) && std::isfinite (y) && std::isfinite (d)) || pixels.pixelFormat != juce::Image::ARGB)
        return;

    const auto sizeStep = juce::jlimit (0, kNumSizes - 1, (int) std::lround (d * kSteps) - 1);

    // Whole pixels and the quarter-pixel rest of the corner.
    auto cornerX = std::floor (x), cornerY = std::floor (y);
    auto subX = (int) std::lround ((x - cornerX) * kSteps), subY = (int) std::lround ((y - cornerY) * kSteps);
    if (subX == kSteps) { cornerX += 1.0f; subX = 0; }
    if (subY == kSteps) { cornerY += 1.0f; subY = 0; }

    const auto& mask = maskFor (sizeStep, subX, subY);
    if (cornerX > (float) pixels.width || cornerY > (float) pixels.height || cornerX < (float) -mask.size
        || cornerY < (float) -mask.size)
        return;

    const auto left = (int) cornerX, top = (int) cornerY;
    const auto x0 = juce::jmax (0, -left), y0 = juce::jmax (0, -top);
    const auto x1 = juce::jmin (mask.size, pixels.width - left), y1 = juce::jmin (mask.size, pixels.height - top);

    for (int my = y0; my < y1; ++my)
    {
        const auto span = rowSpans[mask.spans + (size_t) my];
        const auto* cover = coverage.data() + mask.offset + (size_t) (my * mask.size);
        auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (top + my)) + left;
        for (int mx = juce::jmax (x0, span.first), end = juce::jmin (x1, span.second); mx < end; ++mx)
        {
            const auto c = (juce::uint32) cover[mx];
            line[mx].blend (colour, c + (c >> 7));
        }
    }
}
} // namespace zyo
