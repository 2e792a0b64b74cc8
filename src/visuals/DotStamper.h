#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace zyo
{
// Antialiased round dots for the graphs, stamped from coverage masks made once per process
// instead of building and filling a path per dot (a frame holds up to thousands of them).
// Diameters and positions are taken to a quarter of a pixel. Read-only after construction,
// so the message thread and the render threads share the one instance.
class DotStamper
{
public:
    static constexpr int kSteps = 4;          // quarter pixels
    static constexpr float kMinSize = 0.25f;
    static constexpr float kMaxSize = 12.0f;

    static const DotStamper& get();

    // A premultiplied colour already scaled by every coverage level, for stamping many dots of one
    // colour (the blend gives exactly what PixelARGB::blend gives).
    struct Ink
    {
        explicit Ink (juce::PixelARGB colour) noexcept;
        std::array<juce::uint32, 256> evenBytes, oddBytes, keep;
    };

    // Blends the dot inscribed in (x, y, d, d) in the premultiplied colour into an ARGB image.
    void stamp (const juce::Image::BitmapData& pixels, float x, float y, float d, juce::PixelARGB colour) const noexcept;
    void stamp (const juce::Image::BitmapData& pixels, float x, float y, float d, const Ink& ink) const noexcept;

private:
    DotStamper();

    struct Mask
    {
        int size = 0;        // square side in pixels
        size_t offset = 0;   // into coverage
        size_t spans = 0;    // into rowSpans: per row, the first and one past the last covered pixel
    };

    const Mask& maskFor (int sizeStep, int subX, int subY) const noexcept;

    template <typename Blend>
    void stampWith (const juce::Image::BitmapData& pixels, float x, float y, float d, Blend&& blend) const noexcept;

    std::vector<Mask> masks;
    std::vector<juce::uint8> coverage;
    std::vector<std::pair<int, int>> rowSpans;
};
} // namespace zyo
