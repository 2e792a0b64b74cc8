#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstring>

namespace zyo
{
// Everything a live view's next frame shows, folded into 64 bits (FNV-1a), so the view asks for
// a frame only when it would differ from the last one: software OpenGL renders a whole frame
// and the screen effect for every request, changed or not.
class FrameSignature
{
public:
    FrameSignature& add (std::uint64_t v) noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (v >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
        return *this;
    }

    FrameSignature& add (std::uint32_t v) noexcept { return add ((std::uint64_t) v); }
    FrameSignature& add (int v) noexcept { return add ((std::uint64_t) (std::uint32_t) v); }
    FrameSignature& add (bool v) noexcept { return add ((std::uint64_t) (v ? 1 : 0)); }
    FrameSignature& add (juce::Colour c) noexcept { return add ((std::uint64_t) c.getARGB()); }

    // By bit pattern: a NaN equals itself, so a view stuck on one does not redraw forever.
    FrameSignature& add (float v) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        return add ((std::uint64_t) bits);
    }

    std::uint64_t value() const noexcept { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};
} // namespace zyo
