/*
 * These tests draw text in two ways onto the same plain background and compare the pixels:
 * directly, and through a mask made beforehand. They also check that frames drawn on a second
 * thread ask nothing of a typeface. For that, a counting look-and-feel is installed as the
 * default, the typeface cache is emptied, and the frame runs to its end on its own thread before
 * the count is read. The text a frame needs is prepared on the test's thread first, so the order
 * of preparing and then drawing is part of what is tested.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/ModuleTexts.h"
#include "visuals/ChaosScenes.h"
#include "visuals/LissajousTrace.h"
#include "visuals/PerlinTexturePad.h"
#include "visuals/TextMask.h"

#include <atomic>
#include <functional>
#include <thread>

namespace zyo
{
namespace
{
const juce::Colour kBackground (0xff101418);

// The opaque fill comes before the drawing, so translucent colours blend with a known backdrop and
// untouched pixels equal kBackground exactly.
juce::Image picture (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (kBackground);
    draw (g);
    return image;
}

// Largest channel difference between two pictures, and whether the first differs from the background.
std::pair<int, bool> compare (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    bool ink = false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()));
            ink = ink || p != kBackground;
        }
    return { worst, ink };
}

// Forwards to a real typeface and counts what is asked of it away from the message thread.
class WatchedTypeface : public juce::Typeface
{
public:
    // The base class is built before the members, so the name and style are read from the typeface
    // before it is moved into inner. The counter is held by reference and must outlive this
    // object.
    WatchedTypeface (juce::Typeface::Ptr real, std::atomic<int>& counter)
        : juce::Typeface (real->getName(), real->getStyle()), inner (std::move (real)), uses (counter) {}

    float getAscent() const override { note(); return inner->getAscent(); }
    float getDescent() const override { note(); return inner->getDescent(); }
    float getHeightToPointsFactor() const override { note(); return inner->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { note(); return inner->getStringWidth (text); }
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
    {
        note();
        inner->getGlyphPositions (text, glyphs, offsets);
    }
    bool getOutlineForGlyph (int glyph, juce::Path& path) override { note(); return inner->getOutlineForGlyph (glyph, path); }
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& t, float height) override
    {
        note();
        return inner->getEdgeTableForGlyph (glyph, t, height);
    }

private:
    void note() const
    {
        // This is also false when no message manager exists, so calls would then be counted on
        // whichever thread they came from. The count can rise in a const method because uses is a
        // reference.
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++uses;
    }

    juce::Typeface::Ptr inner;
    std::atomic<int>& uses;
};

struct WatchingLookAndFeel : juce::LookAndFeel_V4
{
    // JUCE asks here when its typeface cache has no match. A lookup served from the cache passes
    // this method by, but the cached typeface is itself a watched one and counts its own calls.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++uses;
        return new WatchedTypeface (juce::Font::getDefaultTypefaceForFont (font), uses);
    }
    std::atomic<int> uses { 0 };
};

// Every typeface from here on is watched; runs `frame` on a thread of its own as a render
// thread would, and reports whether it used a typeface or swapped the default look-and-feel.
bool frameTouchesTypefaces (const std::function<void()>& frame)
{
    WatchingLookAndFeel watcher;
    juce::LookAndFeel::setDefaultLookAndFeel (&watcher);
    // Typefaces cached earlier are not wrapped. Without emptying the cache, a frame could use one
    // of them unnoticed.
    juce::Typeface::clearTypefaceCache();

    std::thread render (frame);
    // Joining makes the frame's writes, including those to captured variables, visible to the
    // caller before it reads them.
    render.join();

    // Read before the default is reset below. A frame that installed another look-and-feel would
    // have sent later lookups past the watcher, so a swap counts as a touch even with a count of
    // zero.
    const auto swapped = &juce::LookAndFeel::getDefaultLookAndFeel() != &watcher;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // The cached wrappers refer to watcher.uses, so they have to leave the cache before watcher
    // goes out of scope.
    juce::Typeface::clearTypefaceCache();
    return swapped || watcher.uses.load() > 0;
}
} // namespace

TEST (TextMask, FillsWhatDrawingTheTextDraws)
{
    struct Case
    {
        const char* name;
        juce::Colour colour;
        std::function<void (juce::Graphics&)> drawText;
    };
    // The cases vary size, weight, layout call and colour. The translucent black is the faintest
    // on this backdrop: at alpha 179 of 255, a fully covered pixel's blue only falls from 24 to
    // about 7, still well beyond the tolerance of 2.
    const Case cases[] {
        { "light fitted lines", juce::Colour (0xffc8a0ff), [] (juce::Graphics& g)
          { g.setFont (juce::Font (16.0f)); g.drawFittedText (texts::lissajouFormula, { 0, 10, 300, 200 }, juce::Justification::centred, 2, 0.0f); } },
        { "large centred title", juce::Colour (0xff40e0a0), [] (juce::Graphics& g)
          { g.setFont (juce::Font (112.3f)); g.drawText ("Title", juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 220.0f), juce::Justification::centred, true); } },
        { "dark translucent label", juce::Colour (0xb3000000), [] (juce::Graphics& g)
          { g.setFont (juce::Font (14.0f, juce::Font::bold)); g.drawText ("Label", 41, 77, 50, 14, juce::Justification::centredLeft, true); } },
        { "single line on a baseline", juce::Colours::white, [] (juce::Graphics& g)
          { g.setFont (juce::Font (32.0f)); g.drawSingleLineText ("West", 8, 77); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto drawn = picture (300, 220, [&] (juce::Graphics& g) { g.setColour (c.colour); c.drawText (g); });
        // The mask is rendered for the colour it is later filled with, and by the same callback
        // that draws the reference, so layout and font cannot differ between the two.
        const auto mask = TextMask::render ({ 0, 0, 300, 220 }, c.colour, c.drawText);
        const auto filled = picture (300, 220, [&] (juce::Graphics& g) { mask.fill (g, c.colour); });
        const auto [worst, ink] = compare (drawn, filled);
        // Without ink in the reference, two blank pictures would match and the comparison would
        // prove nothing.
        EXPECT_TRUE (ink);
        EXPECT_LE (worst, 2);
    }

    // Moved by an offset, it lands where the text drawn there lands.
    const auto label = [] (juce::Graphics& g) { g.setFont (juce::Font (14.0f)); g.drawText ("p", 0, 0, 25, 14, juce::Justification::centredLeft, true); };
    // The mask is made at the origin and reused below at (30, 20), where its 25 by 14 area covers
    // x 30 to 55 and y 20 to 34 of the picture.
    const auto mask = TextMask::render ({ 0, 0, 25, 14 }, juce::Colours::white, label);
    const auto moved = picture (60, 40, [&] (juce::Graphics& g) { mask.fill (g, juce::Colours::white, { 30, 20 }); });
    const auto there = picture (60, 40, [&] (juce::Graphics& g) { g.setColour (juce::Colours::white); g.setOrigin (30, 20); label (g); });
    EXPECT_LE (compare (there, moved).first, 2);

    // Through an upside-down context (the OpenGL pad's) it lands where the text drawn through it lands.
    const auto flip = juce::AffineTransform::verticalFlip (40.0f);
    const auto flippedText = picture (60, 40, [&] (juce::Graphics& g)
    { g.addTransform (flip); g.setColour (juce::Colours::white); g.setOrigin (30, 20); label (g); });
    const auto flippedMask = picture (60, 40, [&] (juce::Graphics& g) { g.addTransform (flip); mask.fill (g, juce::Colours::white, { 30, 20 }, 40); });
    EXPECT_TRUE (compare (flippedText, flippedMask).second);
    EXPECT_LE (compare (flippedText, flippedMask).first, 2);
    EXPECT_TRUE (TextMask::render ({ 0, 0, 20, 20 }, juce::Colours::white, [] (juce::Graphics&) {}).isEmpty());
}

// A render thread draws the views' texts without asking anything of a typeface: the glyph tables
// of a typeface are filled lazily and unlocked, and the editor draws text at the same time.
TEST (TextMask, RenderThreadFramesUseNoTypeface)
{
    // The Lissajous formula.
    auto lissajous = LissajousStyle();
    lissajous.formulaColour = juce::Colour (0xffc8a0ff);
    // Rendered on the test's thread before the watched frame starts; drawFormula then gets the
    // finished image within the style.
    lissajous.formula = LissajousTrace::renderFormula (300, 220, lissajous.formulaColour);
    juce::Image formula;
    EXPECT_FALSE (frameTouchesTypefaces ([&]
    {
        formula = picture (300, 220, [&] (juce::Graphics& g) { LissajousTrace::drawFormula (g, lissajous); });
    }));
    // An untouched background serves as the second picture and only the ink flag is read. It shows
    // that the frame really drew the formula, rather than avoiding typefaces by drawing nothing.
    EXPECT_TRUE (compare (formula, picture (300, 220, [] (juce::Graphics&) {})).second);

    // The chaos graph's title card and oscilloscope.
    DisplayRing ring (100);
    for (int i = 0; i < 100; ++i)
        ring.push ({ 0.1f, -0.2f, 0.3f, 0.0f });
    for (const auto mode : { ChaosScenes::kTitleMode, ChaosScenes::kOscilloscopeMode })
    {
        ChaosSceneStyle style;
        style.graphColour = juce::Colour (0xff40e0a0);
        style.graphXAxis = juce::Colour (0xff8080ff);
        ChaosScenes scenes (texts::chaosGraphName);
        // Runs outside the watched frame, once per mode with a new style, and leaves the text for
        // that mode in the style that draw receives.
        scenes.prepareText (style, 420, 300, mode);
        // Title mode needs the title and the oscilloscope needs the labels. If the needed one were
        // empty, the frame below could pass without any text to draw.
        EXPECT_FALSE ((mode == ChaosScenes::kTitleMode ? style.title : style.labels).isEmpty()) << mode;
        EXPECT_FALSE (frameTouchesTypefaces ([&]
        {
            juce::Image image (juce::Image::ARGB, 420, 300, true);
            scenes.draw (image, mode, &ring, style);
        })) << mode;
    }

    // The noise-field pad as the OpenGL pad paints it.
    PerlinTexturePad pad;
    // The texture is generated before the watcher is installed, so only the painting is under
    // test.
    pad.generateTexture (1.0f, 2, { 3.0f, 4.0f }, 7, 1.0f);
    EXPECT_FALSE (frameTouchesTypefaces ([&]
    {
        juce::Image image (juce::Image::ARGB, 360, 360, true);
        juce::Graphics g (image);
        pad.paintContent (g, 360, 360);
    }));
}
} // namespace zyo
