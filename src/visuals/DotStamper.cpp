/*
 * Draws round dots by blending precomputed coverage masks into an ARGB image. The constructor
 * samples a mask for each pairing of diameter and quarter-pixel position, and notes which part of
 * each row is covered. Both stamp overloads go through stampWith, which picks the mask, clips it
 * to the image and hands each pixel in the spans to a blend function. They differ only in whether
 * the colour is multiplied per pixel or looked up in an Ink.
 */
#include "visuals/DotStamper.h"

#include <cmath>
#include <cstring>

namespace zyo
{
namespace
{
constexpr int kNumSizes = (int) (DotStamper::kMaxSize * DotStamper::kSteps);  // 0.25 .. 12
constexpr int kSamples = 8;                                                   // per pixel and axis
} // namespace

const DotStamper& DotStamper::get()
{
    // A local static is built once, even when several threads arrive together; the first call pays
    // for making the masks.
    static const DotStamper instance;
    return instance;
}

DotStamper::DotStamper()
{
    // 48 sizes x 4 x 4 positions make 768 masks, stored in the order size, y, x. maskFor computes
    // the same index, so the two must change together.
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
                // Leaves room for the shift within a pixel: a dot of 4 gets 6 pixels, and at the
                // largest shift it reaches 4.75.
                mask.size = (int) std::ceil (d + 1.0f) + 1;
                // An index rather than a pointer, because coverage may move in memory as it grows.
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
                        // Rounds the count of 64 samples to 0..255: 64 gives 255, 32 gives 128,
                        // and a single sample gives 4, so a touched pixel never drops to zero.
                        coverage[mask.offset + (size_t) (py * mask.size + px)]
                            = (juce::uint8) ((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
                    }
                }

                mask.spans = rowSpans.size();
                for (int py = 0; py < mask.size; ++py)
                {
                    const auto* row = coverage.data() + mask.offset + (size_t) (py * mask.size);
                    int first = 0, last = mask.size;
                    // In an empty row first runs up to mask.size and last stays there, which
                    // leaves an empty span that stampWith passes over.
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

DotStamper::Ink::Ink (juce::PixelARGB colour) noexcept
{
    const auto even = colour.getEvenBytes(), odd = colour.getOddBytes();
    for (juce::uint32 c = 0; c < 256; ++c)
    {
        // Stretches 0..255 to 0..256, so that full coverage (255 becomes 256) leaves the colour
        // unchanged after the shift by 8.
        const auto extraAlpha = c + (c >> 7);
        // Two channels share one multiplication, 16 bits apart; the mask removes the bits that
        // would run into the neighbour.
        evenBytes[c] = ((extraAlpha * even) >> 8) & 0x00ff00ff;
        oddBytes[c] = ((extraAlpha * odd) >> 8) & 0x00ff00ff;
        // The upper half of the odd bytes is the scaled alpha. Opaque ink keeps 1/256 of the pixel
        // below, which rounds down to 0; zero coverage keeps all 256.
        keep[c] = 0x100 - (oddBytes[c] >> 16);
    }
}

void DotStamper::stamp (const juce::Image::BitmapData& pixels, float x, float y, float d, juce::PixelARGB colour) const noexcept
{
    stampWith (pixels, x, y, d, [colour] (juce::uint8* pixel, juce::uint32 c) noexcept
    {
        reinterpret_cast<juce::PixelARGB*> (pixel)->blend (colour, c + (c >> 7));
    });
}

void DotStamper::stamp (const juce::Image::BitmapData& pixels, float x, float y, float d, const Ink& ink) const noexcept
{
    stampWith (pixels, x, y, d, [&ink] (juce::uint8* pixel, juce::uint32 c) noexcept
    {
        // PixelARGB::blend with the source's products looked up.
        const auto clamp = [] (juce::uint32 v) { return (v | (0x01000100 - ((v >> 8) & 0x00ff00ff))) & 0x00ff00ff; };
        juce::uint32 value;
        std::memcpy (&value, pixel, sizeof (value));
        const auto keep = ink.keep[c];
        const auto rb = ink.evenBytes[c] + (((value & 0x00ff00ff) * keep) >> 8 & 0x00ff00ff);
        const auto ag = ink.oddBytes[c] + ((((value >> 8) & 0x00ff00ff) * keep) >> 8 & 0x00ff00ff);
        // A channel sum of 256 or more has its bit 8 set, and clamp turns that into 255 instead of
        // letting it spill into the next channel.
        value = clamp (rb) | (clamp (ag) << 8);
        std::memcpy (pixel, &value, sizeof (value));
    });
}

template <typename Blend>
void DotStamper::stampWith (const juce::Image::BitmapData& pixels, float x, float y, float d, Blend&& blend) const noexcept
{
    // NaN and infinity have no integer value to round to, and both blends assume four-byte ARGB
    // pixels.
    if (! (std::isfinite (x) && std::isfinite (y) && std::isfinite (d)) || pixels.pixelFormat != juce::Image::ARGB)
        return;

    // A diameter of 4 gives step 15, whose mask was made for (15 + 1) / 4. Diameters out of range
    // take the nearest end, 0.25 or 12.
    const auto sizeStep = juce::jlimit (0, kNumSizes - 1, (int) std::lround (d * kSteps) - 1);

    // Whole pixels and the quarter-pixel rest of the corner.
    auto cornerX = std::floor (x), cornerY = std::floor (y);
    auto subX = (int) std::lround ((x - cornerX) * kSteps), subY = (int) std::lround ((y - cornerY) * kSteps);
    // The rest can round up to a whole pixel: 10.9 leaves 0.9, which becomes 4 quarters, so the
    // dot moves to 11 with no shift.
    if (subX == kSteps) { cornerX += 1.0f; subX = 0; }
    if (subY == kSteps) { cornerY += 1.0f; subY = 0; }

    const auto& mask = maskFor (sizeStep, subX, subY);
    // Compared as floats before the casts below, since a far-off position may not fit an int.
    if (cornerX > (float) pixels.width || cornerY > (float) pixels.height || cornerX < (float) -mask.size
        || cornerY < (float) -mask.size)
        return;

    const auto left = (int) cornerX, top = (int) cornerY;
    // Limits in mask coordinates: with left at -2 the columns start at 2; with left at 97 in an
    // image 100 wide they end at 3.
    const auto x0 = juce::jmax (0, -left), y0 = juce::jmax (0, -top);
    const auto x1 = juce::jmin (mask.size, pixels.width - left), y1 = juce::jmin (mask.size, pixels.height - top);

    for (int my = y0; my < y1; ++my)
    {
        const auto span = rowSpans[mask.spans + (size_t) my];
        const auto* cover = coverage.data() + mask.offset + (size_t) (my * mask.size);
        auto* line = pixels.getLinePointer (top + my) + left * pixels.pixelStride;
        for (int mx = juce::jmax (x0, span.first), end = juce::jmin (x1, span.second); mx < end; ++mx)
            blend (line + mx * pixels.pixelStride, (juce::uint32) cover[mx]);
    }
}
} // namespace zyo
