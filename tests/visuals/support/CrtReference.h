/*
 * Computes the colour and the region of single points of a curved-screen picture. Each query first
 * pushes the point outwards from the centre, then measures the result against a thin border to
 * tell screen, shadow and background apart. Screen points sample the image and are scaled by glow,
 * scan lines and vignette; other points take the plain or gradient background, darkened or
 * lightened towards grey near the screen. The region and distance queries share this geometry with
 * the shading, so a test can choose a point by region and then ask for its colour.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "visuals/CrtViewFrame.h"

namespace zyo::test
{
// The post effect's fragment maths on the CPU, to check the shader against at chosen points.
// The texture is the image's premultiplied bytes, first row at v = 0, sampled like GL_LINEAR
// with clamping to the edge.
class CrtReference
{
public:
    using Rgb = std::array<float, 3>;

    // Copying a juce::Image shares its pixels, so later drawing into the caller's image changes
    // what is sampled here.
    CrtReference (const juce::Image& image, const CrtViewFrame& frame) : texture (image), view (frame) {}

    enum class Region { screen, shadow, background };

    // Where the fragment at texture coordinate (u, v) of the view quad falls (v = 1 is the top).
    static Region region (float u, float v)
    {
        // Corner (0, 0) becomes (-0.0375, -0.0375), about 0.057 from the screen and so background.
        // The limits must stay the same as those in shade().
        const auto [px, py] = undistort (u, v);
        if (px >= kBorder && px <= 1.0f - kBorder && py >= kBorder && py <= 1.0f - kBorder)
            return Region::screen;
        return distanceFromScreen (px, py) < kShadowWidth ? Region::shadow : Region::background;
    }

    // How far the fragment's undistorted point lies outside the screen (0 on it).
    static float screenDistance (float u, float v)
    {
        const auto [px, py] = undistort (u, v);
        return distanceFromScreen (px, py);
    }

    // Colour of the fragment at texture coordinate (u, v).
    Rgb shade (float u, float v) const
    {
        constexpr float border = kBorder, shadowWidth = kShadowWidth;
        const float cx = u - 0.5f, cy = v - 0.5f;
        const auto [px, py] = undistort (u, v);

        Rgb bg = rgb (view.background);
        if (view.hasGradient)
        {
            // v grows upwards while component positions grow downwards, hence 1 - v. With position
            // 100, height 200 and parent height 400, v = 0.5 gives f = 0.5. The parent height must
            // be above zero.
            const auto f = std::clamp ((view.componentYPos + (1.0f - v) * view.componentHeight) / view.parentHeight, 0.0f, 1.0f);
            const auto g1 = rgb (view.gradientColour1), g2 = rgb (view.gradientColour2);
            for (int i = 0; i < 3; ++i)
                bg[(size_t) i] = g1[(size_t) i] * (1.0f - f) + g2[(size_t) i] * f;
        }

        const bool onScreen = px >= border && px <= 1.0f - border && py >= border && py <= 1.0f - border;
        if (onScreen)
        {
            // Stretches the span from 0.003 to 0.997 back to 0 to 1, so the border cuts nothing
            // off the image.
            const float qx = std::clamp ((px - border) / (1.0f - 2.0f * border), 0.0f, 1.0f);
            const float qy = std::clamp ((py - border) / (1.0f - 2.0f * border), 0.0f, 1.0f);
            // Red is read slightly to the right and blue to the left of green, which gives colour
            // fringes; on a texture 500 wide the shift is one texel.
            Rgb c { sample (qx + 0.002f, qy)[0], sample (qx, qy)[1], sample (qx - 0.002f, qy)[2] };

            const float luminance = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
            // The gain starts at 1 for luminance 0.5, so there is no step, and reaches 1.06 for
            // white. The result is not clamped and can exceed 1.
            const float glow = luminance > 0.5f ? 1.0f + 0.12f * (luminance - 0.5f) : 1.0f;
            // The sine repeats about 64 times over the height. Shifting it into 0 to 1 first keeps
            // the fractional power defined; scan then lies between 0.85 and 1.
            const float s = std::pow (std::sin (qy * 400.0f) * 0.5f + 0.5f, 1.5f);
            const float scan = 1.0f - 0.15f * (1.0f - s);
            // Measured on the original point, not the undistorted one. At d = 1 the factor is 0.4,
            // and further out the clamp stops it going negative.
            const float d = std::hypot (2.0f * cx, 2.0f * cy);
            const float vignette = std::clamp (1.0f - 0.6f * std::pow (d, 1.5f), 0.0f, 1.0f);
            for (auto& channel : c)
                channel *= glow * scan * vignette;
            return c;
        }

        const float distance = distanceFromScreen (px, py);
        if (distance < shadowWidth)
        {
            // The weight is 1 at the screen's edge and 0 at the shadow's outer limit, so it meets
            // the background without a step. At distance 0.006 it is 0.5, turning 0.5 into 0.3.
            const float w = std::sqrt (1.0f - distance / shadowWidth);
            for (auto& channel : bg)
                channel = channel * (1.0f - w) + 0.1f * w;
        }
        return bg;
    }

    static Rgb rgb (juce::Colour c) { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }; }

private:
    static constexpr float kBorder = 0.003f;
    static constexpr float kShadowWidth = 0.008f;

    static std::pair<float, float> undistort (float u, float v)
    {
        const float cx = u - 0.5f, cy = v - 0.5f;
        const float stretch = 1.0f + 0.15f * (cx * cx + cy * cy);
        return { cx * stretch + 0.5f, cy * stretch + 0.5f };
    }

    static float distanceFromScreen (float px, float py)
    {
        // At most one of the two terms is above zero, so ox is the overshoot on whichever side was
        // passed.
        const float ox = std::max (kBorder - px, 0.0f) + std::max (px - (1.0f - kBorder), 0.0f);
        const float oy = std::max (kBorder - py, 0.0f) + std::max (py - (1.0f - kBorder), 0.0f);
        return std::hypot (ox, oy);
    }

    Rgb texel (int x, int y) const
    {
        // Sampling near an edge asks for index -1 or the width itself; clamping repeats the edge
        // texel there.
        x = std::clamp (x, 0, texture.getWidth() - 1);
        y = std::clamp (y, 0, texture.getHeight() - 1);
        const juce::Image::BitmapData data (texture, juce::Image::BitmapData::readOnly);
        const auto* p = data.getPixelPointer (x, y);  // premultiplied B, G, R, A
        return { p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f };
    }

    Rgb sample (float s, float t) const
    {
        s = std::clamp (s, 0.0f, 1.0f);
        t = std::clamp (t, 0.0f, 1.0f);
        // Texel centres lie at half steps: with width 4, s = 0.5 gives x = 1.5, an even mix of
        // texels 1 and 2. At s = 0, x is -0.5, which needs floor because a cast would round it to
        // 0 and make fx negative.
        const float x = s * (float) texture.getWidth() - 0.5f, y = t * (float) texture.getHeight() - 0.5f;
        const int x0 = (int) std::floor (x), y0 = (int) std::floor (y);
        const float fx = x - (float) x0, fy = y - (float) y0;
        const auto a = texel (x0, y0), b = texel (x0 + 1, y0), c = texel (x0, y0 + 1), d = texel (x0 + 1, y0 + 1);
        Rgb out {};
        for (size_t i = 0; i < 3; ++i)
            out[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
        return out;
    }

    juce::Image texture;
    CrtViewFrame view;
};
} // namespace zyo::test
