/*
 * Draws a scrolling noise field as a coloured texture with a grid, four draggable probes and a
 * position readout, and turns mouse presses and drags into probe moves. generateTexture fills a
 * chain of caches, from raw noise to the coloured texture, and painting adds a copy scaled to the
 * pad, so a scroll or a repaint redoes only the stages it affects. One lock guards this state
 * because OpenGLTexturePad runs paintContent on its render thread while other calls change it.
 * Changes are made under the lock; contentChanged and the owner's callbacks run after it is
 * released.
 */
#include "visuals/PerlinTexturePad.h"

#include "modulation/PerlimModulator.h"
#include "modulation/noise/PerlinNoise.h"
#include "common/ModuleTexts.h"
#include "visuals/ViewTheme.h"

#include <cmath>
#include <cstring>

namespace zyo
{
namespace
{
constexpr float kFrequencyPerScale = 0.01f;  // the modulator's noise frequency per unit of scale
// A grid point is 0.01 survey units at scale 1, so a minor line falls on every fourth point and a
// major one on every sixteenth. The span grows with the scale too, so the number of lines in view
// stays the same.
constexpr float kGridStepPerScale = 0.04f;    // survey units between grid lines at scale 1
constexpr int kMajorLineEvery = 4;
constexpr int kMaxGridLines = 40;             // span / step is 32; a few more for rounding
constexpr float kLabelWidth = 25.0f;
constexpr float kLabelHeight = 14.0f;
constexpr float kLabelGap = 6.0f;

// Linear lookup in a 1024-entry table at u in 0..1, as the modulator's equalisation does.
float lookUp (const float* table, float u) noexcept
{
    // At u = 0.5, p is 511.5 and the result lies halfway between entries 511 and 512. At u = 1
    // both i and j are 1023, which keeps the read inside the table.
    const auto p = juce::jlimit (0.0f, 1.0f, u) * (float) (PerlinTexturePad::kCurveSize - 1);
    const auto i = (int) p;
    const auto j = juce::jmin (i, PerlinTexturePad::kCurveSize - 2) + 1;
    return table[i] + (p - std::floor (p)) * (table[j] - table[i]);
}

// Integer grid start of a survey offset, as the modulator truncates its coordinates.
int gridStart (float offset) noexcept
{
    // Casting NaN or an infinity to int is undefined, so such an offset starts the grid at 0.
    if (! std::isfinite (offset))
        return 0;
    // The bound is 2^31 - 128, the largest float that fits an int; 2147483647 would round up to
    // 2^31 and overflow the cast. Truncation goes towards zero, so -3.7 gives -3.
    return (int) juce::jlimit (-2147483520.0f, 2147483520.0f, std::trunc (offset));
}

juce::Path circle (juce::Point<float> centre, float diameter)
{
    juce::Path p;
    p.addEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
    return p;
}

// The outline of a circle stroked with a thickness, as the ring between two circles (filling it
// costs far less than stroking the circle).
juce::Path ring (juce::Point<float> centre, float diameter, float thickness)
{
    // Diameter 20 and thickness 2 give circles of 22 and 18, a band 2 wide centred on the
    // requested circle.
    auto p = circle (centre, diameter + thickness);
    p.addPath (circle (centre, diameter - thickness));
    // Even-odd filling leaves the inner circle empty; both circles wind the same way, so non-zero
    // winding would fill the whole disc.
    p.setUsingNonZeroWinding (false);
    return p;
}
} // namespace

PerlinTexturePad::PerlinTexturePad()
    : textureImage (juce::Image::ARGB, kTextureSize, kTextureSize, true),
      noiseValues ((size_t) (kTextureSize * kTextureSize), 0.0f)
{
    viewtheme::prepareFonts();
    probes[0] = { 0.25f, 0.25f, false, 0 };
    probes[1] = { 0.75f, 0.25f, false, 1 };
    probes[2] = { 0.25f, 0.75f, false, 2 };
    probes[3] = { 0.75f, 0.75f, false, 3 };

    const auto labelFont = viewtheme::font ("Arial", 14.0f, juce::Font::bold);
    for (int i = 0; i < kNumProbes; ++i)
    {
        // The labels never change, so they are rendered once here and paintProbes only fills the
        // finished masks, without text layout in a frame.
        const auto draw = [&labelFont, i] (juce::Graphics& g)
        {
            g.setFont (labelFont);
            g.drawText (texts::probeShortLabels[i], 0, 0, (int) kLabelWidth, (int) kLabelHeight, juce::Justification::centredLeft, true);
        };
        const juce::Rectangle<int> box (0, 0, (int) kLabelWidth, (int) kLabelHeight);
        labelShadows[(size_t) i] = TextMask::render (box, juce::Colours::black, draw);
        labelTexts[(size_t) i] = TextMask::render (box, juce::Colours::white, draw);
    }
    const juce::ScopedLock sl (lock);
    refreshInfoOutlineLocked();
}

PerlinTexturePad::~PerlinTexturePad() = default;

const juce::Array<juce::Colour>& PerlinTexturePad::defaultRamp()
{
    static const juce::Array<juce::Colour> ramp { juce::Colour (0xff003d89), juce::Colour (0xff0064c8),
                                                  juce::Colour (0xff009664), juce::Colour (0xff64c864),
                                                  juce::Colour (0xffc8c800), juce::Colour (0xffffb400),
                                                  juce::Colour (0xffff6432), juce::Colour (0xffc83232),
                                                  juce::Colour (0xffffc8c8) };
    return ramp;
}

// Bends a value away from the middle for contrast above 1 and towards it below 1; 0.5 stays put.
// With contrast 2, u = 0.625 gives t = 0.25, magnitude 0.5 and a result of 0.75.
float PerlinTexturePad::contrastCurve (float u, float contrast) noexcept
{
    if (contrast == 1.0f)
        return u;
    const auto t = -1.0f + 2.0f * u;
    const auto magnitude = std::pow (std::abs (t), 1.0f / contrast);
    // The sign is put back after the power, since a negative base with a fractional exponent would
    // give NaN.
    const auto value = 0.5f + 0.5f * (t < 0.0f ? -magnitude : magnitude);
    return juce::jlimit (0.0f, 1.0f, value);
}

void PerlinTexturePad::rebuildCurve (float contrast)
{
    curveTable.resize ((size_t) kCurveSize);
    for (int i = 0; i < kCurveSize; ++i)
        curveTable[(size_t) i] = contrastCurve ((float) i / (float) (kCurveSize - 1), contrast);
    lastContrast = contrast;
}

void PerlinTexturePad::rebuildRampTable (const juce::Array<juce::Colour>& ramp)
{
    // Entry k * 256 + p: colour k blended towards colour k + 1 by p / 255, premultiplied, exactly
    // as the per-pixel blend gives it.
    rampColours = ramp;
    // Nine colours make 8 * 256 + 1 = 2049 entries. The extra one at the end holds the last
    // colour, which renderTexture picks at u = 1 and for a ramp of a single colour.
    rampTable.resize ((size_t) (juce::jmax (1, ramp.size() - 1) * 256 + 1));
    for (int k = 0; k + 1 < ramp.size(); ++k)
        for (int p = 0; p < 256; ++p)
            rampTable[(size_t) (k * 256 + p)] = ramp.getReference (k).interpolatedWith (ramp.getReference (k + 1), (float) p / 255.0f).getPixelARGB();
    rampTable.back() = ramp.getLast().getPixelARGB();
}

// Brings the texture, grid and readout up to date with the given field. Calling it again with the
// same values is cheap: it compares them with the stored ones and returns without raising the
// content version.
void PerlinTexturePad::generateTexture (float scale, int octaves, juce::Point<float> offset, int seed, float contrast)
{
    auto ramp = viewtheme::texturePadColours();
    if (ramp.isEmpty())
        ramp = defaultRamp();

    {
        const juce::ScopedLock sl (lock);
        // The owner hands over the modulator's field on every tick; the same field, offset and
        // scale draw the same picture.
        auto changed = offset != viewOffset || scale != viewScale;
        viewOffset = offset;
        viewScale = scale;

        // Contrast changes below 0.001 keep the old table. This has to come before the inputs are
        // gathered, because they record the contrast the table was really built for.
        if (std::abs (contrast - lastContrast) >= 0.001f || curveTable.empty())
            rebuildCurve (contrast);
        if (ramp != rampColours)
            rebuildRampTable (ramp);

        // The same field as last time gives the same texture; only the grid and the readout move.
        const TextureInputs inputs { gridStart (offset.x), gridStart (offset.y), scale, octaves, seed, contrast, lastContrast, ramp };
        if (inputs != lastInputs)
        {
            lastInputs = inputs;
            renderTexture (inputs);
            changed = true;
        }
        if (! changed)
            return;
        // The readout depends on the offset and the scale, so it is refreshed even when the
        // texture itself was kept.
        refreshInfoOutlineLocked();
    }

    contentChanged();
}

void PerlinTexturePad::contentChanged()
{
    // OpenGLTexturePad puts this counter in its frame signature, which is how a change here leads
    // to a new frame. Relaxed order is enough, as the counter only signals a change and the data
    // itself is guarded by the lock.
    contentVersion.fetch_add (1, std::memory_order_relaxed);
    repaint();
}

// Turns noise into colour in three steps: equalise, apply contrast, look up the ramp. Needs the
// lock held and the curve and ramp tables already rebuilt for these inputs.
void PerlinTexturePad::renderTexture (const TextureInputs& in)
{
    updateNoise (in);

    const auto n = rampColours.size();
    const juce::Image::BitmapData pixels (textureImage, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < kTextureSize; ++row)
    {
        // Noise y grows upwards in the picture.
        const auto* source = noiseValues.data() + (size_t) ((kTextureSize - 1 - row) * kTextureSize);
        auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (row));
        for (int x = 0; x < kTextureSize; ++x)
        {
            const auto v = PerlimModulator::equalise (source[x], in.octaves);
            auto u = juce::jlimit (0.0f, 1.0f, 0.5f * v + 0.5f);
            if (in.contrast != 1.0f)
                u = lookUp (curveTable.data(), u);

            // Colour k blended towards k + 1 by the rest, in steps of 1/255; the last colour at u = 1.
            const auto q = u * (float) (n - 1);
            // With nine colours and u = 0.3, q is 2.4 and k is 2, so the entry is 2 * 256 + 102 =
            // 614. The fraction rounds to 255 at most, so the index stays within colour k's block.
            const auto k = (int) q;
            line[x] = k < n - 1 ? rampTable[(size_t) (k * 256 + juce::roundToInt ((q - (float) k) * 255.0f))] : rampTable.back();
        }
    }
    // The scaled copy is rebuilt at the next paint, not here, so several textures between two
    // frames cost one scaling.
    scaledTextureStale = true;
}

// Keeps the noise that is still in view after a scroll and computes only what came into view. A
// change of contrast or colours alone reaches here with no shift and computes no noise at all.
void PerlinTexturePad::updateNoise (const TextureInputs& in)
{
    // The same noise function, grid and frequency as the modulator's probes.
    const auto frequency = kFrequencyPerScale * in.scale;
    const auto octaves = juce::jmax (1, in.octaves);
    const auto fill = [&] (int x, int y, int width, int height)
    {
        // One grid row per call, because the buffer's rows are kTextureSize apart whatever the
        // width of the filled strip.
        for (int row = y; row < y + height; ++row)
            noise::PerlinNoise::genUniformGrid2D (noiseValues.data() + (size_t) (row * kTextureSize + x), in.gridX + x,
                                                  in.gridY + row, width, 1, frequency, in.seed, octaves);
    };

    // Taken in 64 bits, since the difference of two int grid starts may not fit an int.
    const auto dx = (juce::int64) in.gridX - noiseInputs.gridX, dy = (juce::int64) in.gridY - noiseInputs.gridY;
    const auto sameField = noiseValid && in.scale == noiseInputs.scale && in.octaves == noiseInputs.octaves
                           && in.seed == noiseInputs.seed;
    // Stored only after the shift and the comparison have been taken from the previous inputs.
    noiseInputs = in;
    noiseValid = true;

    // A shift of a full texture or more leaves nothing to keep, and the kept sizes below would
    // come out zero or negative.
    if (! sameField || std::abs (dx) >= kTextureSize || std::abs (dy) >= kTextureSize)
    {
        fill (0, 0, kTextureSize, kTextureSize);
        return;
    }

    // Move the kept part to where its lattice points now sit, then compute the uncovered strips.
    const auto sx = (int) dx, sy = (int) dy;
    const auto keptWidth = kTextureSize - std::abs (sx), keptHeight = kTextureSize - std::abs (sy);
    // For a shift of +3, column 3 moves to column 0 and the last three columns become free; for
    // -3, column 0 moves to column 3 and the first three become free.
    const auto fromX = juce::jmax (0, sx), toX = juce::jmax (0, -sx);
    for (int k = 0; k < keptHeight; ++k)
    {
        // Rows are copied in the order that reads each one before it is overwritten: from row 0 up
        // for a positive shift, from the last row down for a negative one.
        const auto toRow = sy >= 0 ? k : kTextureSize - 1 - k;
        const auto fromRow = toRow + sy;
        // With no vertical shift, source and target overlap within one row, which memmove allows
        // and memcpy does not.
        std::memmove (noiseValues.data() + (size_t) (toRow * kTextureSize + toX),
                      noiseValues.data() + (size_t) (fromRow * kTextureSize + fromX), (size_t) keptWidth * sizeof (float));
    }

    // The strip above or below spans the full width and so takes in the corners; the side strip
    // then covers just the kept rows, and no point is computed twice.
    const auto keptTop = juce::jmax (0, -sy);
    if (sy > 0)
        fill (0, keptHeight, kTextureSize, sy);
    else if (sy < 0)
        fill (0, 0, kTextureSize, -sy);
    if (sx > 0)
        fill (keptWidth, keptTop, sx, keptHeight);
    else if (sx < 0)
        fill (0, keptTop, -sx, keptHeight);
}

// Moves a probe on the owner's behalf: onProbeMoved is not called, so the owner gets no echo of
// its own change. The position is stored as given, unlike in mouseDrag, which limits it to 0..1.
void PerlinTexturePad::setProbePosition (int probe, float x, float y)
{
    if (! juce::isPositiveAndBelow (probe, kNumProbes))
        return;
    {
        const juce::ScopedLock sl (lock);
        probes[(size_t) probe].x = x;
        probes[(size_t) probe].y = y;
        refreshInfoOutlineLocked();
    }
    contentChanged();
}

void PerlinTexturePad::selectProbe (int probe)
{
    if (! juce::isPositiveAndBelow (probe, kNumProbes))
        return;
    {
        const juce::ScopedLock sl (lock);
        // The newest order number puts the probe on top, both when painting and when a press looks
        // for a probe.
        probes[(size_t) probe].order = orderCounter++;
        highlightedProbe = selectedProbe = probe;
        refreshInfoOutlineLocked();
    }
    contentChanged();
}

//==============================================================================
juce::Point<float> PerlinTexturePad::normalisedPosition (const juce::MouseEvent& e) const
{
    const auto nx = (float) e.x / (float) getWidth();
    auto ny = (float) e.y / (float) getHeight();
    // In flipped mode mapToPad delivers y counted from the bottom. Ignoring curvature, a press 50
    // below the top of a 200 high pad arrives as 150, or 0.75, and becomes 0.25 here.
    if (flipVertically)
        ny = 1.0f - ny;
    return { nx, ny };
}

// Grabs the topmost probe near the press. The state is changed in two locked steps with the
// owner's callback between them, so the owner hears of the grab before the selection moves.
void PerlinTexturePad::mouseDown (const juce::MouseEvent& e)
{
    const auto n = normalisedPosition (e);
    int hit = -1;
    {
        const juce::ScopedLock sl (lock);

        // Highest order first; ties keep index order.
        std::array<int, kNumProbes> byOrder { 0, 1, 2, 3 };
        std::stable_sort (byOrder.begin(), byOrder.end(),
                          [this] (int a, int b) { return probes[(size_t) a].order > probes[(size_t) b].order; });

        for (auto i : byOrder)
        {
            const auto& p = probes[(size_t) i];
            // The radius is in normalised units, so on a pad that is not square the grab area is
            // an ellipse.
            if (std::hypot (p.x - n.x, p.y - n.y) < kGrabRadius)
            {
                hit = i;
                break;
            }
        }
        // A miss stores -1, which makes the following drag and release do nothing.
        grabbedProbe = hit;
    }

    if (hit < 0)
        return;

    // Called without the lock, so a slow handler does not hold up painting on the render thread.
    if (onProbeGrabbed)
        onProbeGrabbed (hit);

    {
        const juce::ScopedLock sl (lock);
        probes[(size_t) hit].dragging = true;
        probes[(size_t) hit].order = orderCounter++;
        highlightedProbe = selectedProbe = hit;
        refreshInfoOutlineLocked();
    }
    contentChanged();
}

// Puts the grabbed probe's centre at the pointer, without keeping the distance it was pressed at,
// and reports the limited position.
void PerlinTexturePad::mouseDrag (const juce::MouseEvent& e)
{
    auto n = normalisedPosition (e);
    // jlimit lets NaN through because both its comparisons fail, and 0 / 0 on a pad of zero width
    // gives NaN.
    n.x = std::isnan (n.x) ? 0.0f : juce::jlimit (0.0f, 1.0f, n.x);
    n.y = std::isnan (n.y) ? 0.0f : juce::jlimit (0.0f, 1.0f, n.y);

    int probe = -1;
    {
        const juce::ScopedLock sl (lock);
        // Copied under the lock, so the callback below can use it once the lock is released.
        probe = grabbedProbe;
        if (probe < 0)
            return;
        probes[(size_t) probe].x = n.x;
        probes[(size_t) probe].y = n.y;
        refreshInfoOutlineLocked();
    }

    if (onProbeMoved)
        onProbeMoved (probe, n);
    contentChanged();
}

void PerlinTexturePad::mouseUp (const juce::MouseEvent&)
{
    {
        const juce::ScopedLock sl (lock);
        if (grabbedProbe < 0)
            return;
        // Only the drag ends here; the probe stays selected, highlighted and on top.
        probes[(size_t) grabbedProbe].dragging = false;
        grabbedProbe = -1;
    }
    contentChanged();
}

void PerlinTexturePad::resized()
{
    // The scaled texture needs no reset: updateScaledTexture compares its size with the one asked
    // for.
    contentChanged();
}

PerlinTexturePad::Probe PerlinTexturePad::getProbe (int probe) const
{
    const juce::ScopedLock sl (lock);
    // Hands out a copy, so the caller holds no reference into locked state; an index out of range
    // gives a default probe.
    return juce::isPositiveAndBelow (probe, kNumProbes) ? probes[(size_t) probe] : Probe {};
}

int PerlinTexturePad::getGrabbedProbe() const
{
    const juce::ScopedLock sl (lock);
    return grabbedProbe;
}

int PerlinTexturePad::getSelectedProbe() const
{
    const juce::ScopedLock sl (lock);
    return selectedProbe;
}

int PerlinTexturePad::getHighlightedProbe() const
{
    const juce::ScopedLock sl (lock);
    return highlightedProbe;
}

juce::Image PerlinTexturePad::getTextureCopy() const
{
    const juce::ScopedLock sl (lock);
    // A juce::Image shares its pixels when copied, and renderTexture writes into them in place, so
    // a deep copy is needed.
    return textureImage.createCopy();
}

//==============================================================================
void PerlinTexturePad::paint (juce::Graphics& g)
{
    paintContent (g, getWidth(), getHeight());
}

// Paints the whole pad, on the render thread with OpenGL and through paint otherwise. The size
// comes in as arguments, so the render thread does not read the component's bounds.
void PerlinTexturePad::paintContent (juce::Graphics& g, int width, int height)
{
    // Held for the whole paint, so one frame cannot mix two states; changes from other threads
    // wait until it is done.
    const juce::ScopedLock sl (lock);
    const auto w = (float) width, h = (float) height;

    // The texture fills the pad, centred and cropped; scaled once per texture (and upside down
    // beforehand when the pad draws flipped), then copied without a transform.
    const bool upsideDown = flipVertically;
    if (width > 0 && height > 0 && textureImage.isValid())
    {
        updateScaledTexture (width, height, upsideDown);
        g.drawImageAt (scaledTexture, 0, 0);
    }

    // Set after the texture is drawn, because that copy is already upside down and would be turned
    // back.
    if (upsideDown)
        g.addTransform (juce::AffineTransform::verticalFlip (h));

    const auto s = viewScale;
    // A scale of zero or less has no grid step or survey span, so the texture is shown alone.
    if (s <= 0.0f)
        return;

    paintGrid (g, w, h, viewOffset, s);
    const auto flipHeight = upsideDown ? height : 0;
    paintProbes (g, w, h, flipHeight);
    paintInfoBox (g, w, flipHeight);
}

// Scales the texture in two passes, first across and then down, and keeps the result until the
// texture, the size or the flip changes. The caller holds the lock that guards the buffers.
void PerlinTexturePad::updateScaledTexture (int width, int height, bool upsideDown)
{
    if (! scaledTextureStale && scaledUpsideDown == upsideDown && scaledTexture.getWidth() == width
        && scaledTexture.getHeight() == height)
        return;

    // The new image is left uncleared, since every pixel is written below.
    if (scaledTexture.getWidth() != width || scaledTexture.getHeight() != height)
        scaledTexture = juce::Image (juce::Image::ARGB, width, height, false);

    // Bilinear, sampled at pixel centres; the square texture covers the larger side.
    const auto scale = (float) juce::jmax (width, height) / (float) kTextureSize;
    // A 300 by 200 pad scales the texture to 300 by 300, so originX is 0 and originY is -50: 50
    // rows are cropped at the top and at the bottom.
    const auto originX = ((float) width - kTextureSize * scale) / 2.0f;
    const auto originY = ((float) height - kTextureSize * scale) / 2.0f;
    const juce::Image::BitmapData source (textureImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (scaledTexture, juce::Image::BitmapData::writeOnly);

    // Per column: the two source columns (held at the edges) and the weight of the second.
    columnTaps.resize ((size_t) width);
    for (int x = 0; x < width; ++x)
    {
        // At sx = 3.25 the taps are columns 3 and 4 with weight 64 of 256. At sx = -0.25 both taps
        // are held at column 0, so the edge colour continues outwards.
        const auto sx = ((float) x + 0.5f - originX) / scale - 0.5f;
        const auto x0 = (int) std::floor (sx);
        auto& tap = columnTaps[(size_t) x];
        tap.first = juce::jlimit (0, kTextureSize - 1, x0);
        tap.second = juce::jlimit (0, kTextureSize - 1, x0 + 1);
        tap.weight = (juce::uint32) juce::jlimit (0, 256, (int) ((sx - (float) x0) * 256.0f));
    }

    // Each texture row widened once, then every output row blends two widened rows.
    widenedRows.resize ((size_t) (width * kTextureSize));
    for (int row = 0; row < kTextureSize; ++row)
    {
        const auto* src = reinterpret_cast<const juce::PixelARGB*> (source.getLinePointer (row));
        auto* widened = widenedRows.data() + (size_t) (row * width);
        for (int x = 0; x < width; ++x)
        {
            const auto& tap = columnTaps[(size_t) x];
            widened[x] = src[tap.first];
            widened[x].tween (src[tap.second], tap.weight);
        }
    }

    for (int y = 0; y < height; ++y)
    {
        const auto sy = ((float) y + 0.5f - originY) / scale - 0.5f;
        const auto y0 = (int) std::floor (sy);
        const auto fy = (juce::uint32) juce::jlimit (0, 256, (int) ((sy - (float) y0) * 256.0f));
        const auto* upper = widenedRows.data() + (size_t) (juce::jlimit (0, kTextureSize - 1, y0) * width);
        const auto* lower = widenedRows.data() + (size_t) (juce::jlimit (0, kTextureSize - 1, y0 + 1) * width);
        // The flip is made by filling the target rows from the bottom up, which costs nothing
        // extra.
        auto* line = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (upsideDown ? height - 1 - y : y));

        for (int x = 0; x < width; ++x)
        {
            auto top = upper[x];
            top.tween (lower[x], fy);
            line[x] = top;
        }
    }

    scaledUpsideDown = upsideDown;
    scaledTextureStale = false;
}

void PerlinTexturePad::paintGrid (juce::Graphics& g, float w, float h, juce::Point<float> offset, float s)
{
    // Line k sits at survey coordinate k * step; lines are numbered, not accumulated, so a far
    // drifted offset still ends the walk.
    const auto span = (double) (kSurveySpan * s);
    const auto step = (double) (kGridStepPerScale * s);

    auto drawLines = [&] (double origin, bool vertical)
    {
        const auto first = (juce::int64) std::floor (origin / step);
        for (juce::int64 k = first; k < first + kMaxGridLines; ++k)
        {
            const auto m = step * (double) k;
            if (m > origin + span)
                break;
            if (m < origin)
                continue;

            // Based on the line's number, so the major lines stay at the same survey coordinates
            // while the view scrolls; it holds for negative numbers too.
            const auto major = k % kMajorLineEvery == 0;
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (major ? 0x66 : 0x33)));
            const auto thickness = major ? 1.5f : 1.0f;
            // An axis-aligned line of a thickness is the rectangle around it.
            if (vertical)
            {
                const auto x = (float) ((m - origin) * w / span);
                g.fillRect (juce::Rectangle<float> (x - thickness / 2.0f, 0.0f, thickness, h));
            }
            else
            {
                // Survey y grows upwards, to match the row order renderTexture uses.
                const auto y = h - (float) ((m - origin) * h / span);
                g.fillRect (juce::Rectangle<float> (0.0f, y - thickness / 2.0f, w, thickness));
            }
        }
    };

    // Has to come before the calls below, as drawLines divides by the step.
    if (! std::isfinite (step) || step <= 0.0)
        return;

    drawLines (0.01 * s * (double) offset.x, true);
    drawLines (0.01 * s * (double) offset.y, false);
}

void PerlinTexturePad::paintProbes (juce::Graphics& g, float w, float h, int flipHeight) const
{
    // Lowest order first, so the latest probe is painted on top. mouseDown searches in the reverse
    // order and thus grabs the one seen on top.
    std::array<int, kNumProbes> byOrder { 0, 1, 2, 3 };
    std::stable_sort (byOrder.begin(), byOrder.end(),
                      [this] (int a, int b) { return probes[(size_t) a].order < probes[(size_t) b].order; });

    for (auto i : byOrder)
    {
        const auto& probe = probes[(size_t) i];
        const auto highlighted = i == highlightedProbe;
        const auto j = highlighted ? 1.0f : 0.8f;
        const auto d = (highlighted ? 1.15f : 1.0f) * probeDiameter;
        const juce::Point<float> centre { w * probe.x, h * probe.y };

        g.setColour (viewtheme::withAlpha (juce::Colours::black, j * 0.8f));
        // The black disc is 3 wider than the white one drawn over it, which leaves a rim of 1.5
        // all round.
        g.fillPath (circle (centre, d + 3.0f));
        g.setColour (viewtheme::withAlpha (juce::Colours::white, probe.dragging ? 1.0f : 0.9f * j));
        g.fillPath (circle (centre, d));
        g.setColour (viewtheme::withAlpha (juce::Colours::black, j));
        g.fillPath (ring (centre, d, highlighted ? 2.0f : 1.5f));

        // The label sits on the side of the probe that faces the pad's centre.
        const auto off = d / 2.0f + kLabelGap;
        // A probe at x = 0.75, y = 0.25 gets its label to the left and below. At exactly 0.5 the
        // label goes to the right and above.
        const auto lx = probe.x > 0.5f ? centre.x - kLabelWidth - off : centre.x + off;
        const auto ly = probe.y < 0.5f ? centre.y + off : centre.y - kLabelHeight - off;
        labelShadows[(size_t) i].fill (g, viewtheme::withAlpha (juce::Colours::black, 0.7f * j), { (int) (lx + 1.0f), (int) (ly + 1.0f) }, flipHeight);
        labelTexts[(size_t) i].fill (g, viewtheme::withAlpha (juce::Colours::white, j), { (int) lx, (int) ly }, flipHeight);
    }
}

juce::StringArray PerlinTexturePad::infoLines() const
{
    const juce::ScopedLock sl (lock);
    return infoLinesLocked();
}

// Needs the lock held. selectedProbe is used as an index unchecked, so whoever sets it must check
// the range first, as selectProbe does.
juce::StringArray PerlinTexturePad::infoLinesLocked() const
{
    // The offset in grid steps plus the probe's distance in survey units, mixed as shown.
    const auto& probe = probes[(size_t) selectedProbe];
    const auto s = viewScale;
    return { texts::probeFullNames[selectedProbe],
             juce::String::formatted ("Position: %.1f, %.1f", (double) (viewOffset.x + kSurveySpan * s * probe.x),
                                      (double) (viewOffset.y + kSurveySpan * s * probe.y)) };
}

void PerlinTexturePad::paintInfoBox (juce::Graphics& g, float w, int flipHeight) const
{
    const juce::Rectangle<float> box { w - 128.0f, 8.0f, 120.0f, 30.0f };
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    // The text starts 6 inside the box's left edge. The mask begins at y = 0 rather than at the
    // box's top, because its lines are already drawn 10 and 22 down.
    infoText.fill (g, juce::Colours::white, { (int) w - 122, 0 }, flipHeight);
}

// Renders the readout's text ahead of painting. Call it with the lock held after changing the
// offset, the scale, a probe's position or the selection, or the box goes on showing old numbers.
void PerlinTexturePad::refreshInfoOutlineLocked()
{
    auto lines = infoLinesLocked();
    // Positions are shown to one decimal, so many small moves give the same text and skip the
    // rendering.
    if (lines == infoTextLines)
        return;

    const auto font = viewtheme::font ("Arial", 9.0f);
    infoText = TextMask::render ({ 0, 0, 108, 36 }, juce::Colours::white, [&lines, &font] (juce::Graphics& g)
    {
        g.setFont (font);
        g.drawText (lines[0], 0, 10, 108, 12, juce::Justification::left, true);
        g.drawText (lines[1], 0, 22, 108, 14, juce::Justification::left, true);
    });
    infoTextLines = std::move (lines);
}
} // namespace zyo
