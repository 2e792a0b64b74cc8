#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "visuals/TextMask.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace zyo
{
// The noise-field modulator's survey map: a 128 x 128 colour rendering of the noise surface the
// modulator samples, a coordinate grid, the four probes alpha, beta, gamma and omega, and an info
// box with the selected probe's survey position. The user drags the probes; the pad reports
// grabs and moves through its callbacks and leaves the parameters to its owner.
//
// Shown directly (flipVertically false) it paints on the message thread; inside the OpenGL
// texture pad it is painted on the render thread, upside down. Its lock serialises painting
// against texture regeneration and probe changes.
class PerlinTexturePad : public juce::Component
{
public:
    static constexpr int kTextureSize = 128;
    static constexpr int kNumProbes = 4;
    static constexpr int kCurveSize = 1024;
    static constexpr float kGrabRadius = 0.05f;      // normalised pad units
    static constexpr float kSurveySpan = 1.28f;      // survey units across the pad at scale 1

    struct Probe
    {
        float x = 0.0f;  // 0..1, rightwards
        float y = 0.0f;  // 0..1, downwards on screen
        bool dragging = false;
        int order = 0;   // stacking: higher is on top
    };

    PerlinTexturePad();
    ~PerlinTexturePad() override;

    // Message thread. Renders the field the modulator publishes (scale, octave count, survey
    // offset in grid steps, seed, contrast) into the texture, then repaints.
    void generateTexture (float scale, int octaves, juce::Point<float> offset, int seed, float contrast);

    // Message thread. Places a probe from its position parameters; no callback.
    void setProbePosition (int probe, float x, float y);

    // Message thread. Brings a probe to the front and selects it without grabbing it.
    void selectProbe (int probe);

    // Called while a grabbed probe is dragged, with its new normalised position.
    std::function<void (int probe, juce::Point<float> position)> onProbeMoved;
    // Called when a probe is grabbed.
    std::function<void (int probe)> onProbeGrabbed;

    // Draw upside down and read mouse y upside down (for the OpenGL stage). Set by the owner.
    std::atomic<bool> flipVertically { true };

    void paint (juce::Graphics&) override;

    // Any thread: the whole picture for a pad of the given size, under the pad's lock (the
    // OpenGL texture pad draws it on its render thread at the size it last stored).
    void paintContent (juce::Graphics&, int width, int height);
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    Probe getProbe (int probe) const;
    int getGrabbedProbe() const;
    int getSelectedProbe() const;
    int getHighlightedProbe() const;
    juce::Image getTextureCopy() const;

    // Counts the changes of what the pad shows (texture, grid, probes, info box, size), so a view
    // that paints it elsewhere knows when its picture is out of date. Any thread.
    std::uint32_t getContentVersion() const noexcept { return contentVersion.load (std::memory_order_relaxed); }

    // The info box's two lines: the selected probe's title and its survey position.
    juce::StringArray infoLines() const;

    // The survey grid for an offset (grid steps) and scale over an area of the given size:
    // a line every 0.04 survey units, every fourth one (counted from survey 0) heavier.
    static void paintGrid (juce::Graphics&, float width, float height, juce::Point<float> offset, float scale);

    // The nine built-in colours of the ramp, used when the theme gives none.
    static const juce::Array<juce::Colour>& defaultRamp();

    // The contrast curve's value at u (0..1) for a contrast c: 0.5 + 0.5 sign(t) |t|^(1/c), t = 2u - 1.
    static float contrastCurve (float u, float contrast) noexcept;

private:
    // Message thread: what the pad shows changed; repaints it.
    void contentChanged();
    juce::Point<float> normalisedPosition (const juce::MouseEvent&) const;
    void rebuildCurve (float contrast);
    void rebuildRampTable (const juce::Array<juce::Colour>& ramp);

    struct TextureInputs
    {
        int gridX = 0, gridY = 0;
        float scale = 0.0f;
        int octaves = 0, seed = 0;
        float contrast = 0.0f, curveContrast = 0.0f;
        juce::Array<juce::Colour> ramp;

        bool operator!= (const TextureInputs& o) const
        {
            return gridX != o.gridX || gridY != o.gridY || scale != o.scale || octaves != o.octaves || seed != o.seed
                   || contrast != o.contrast || curveContrast != o.curveContrast || ramp != o.ramp;
        }
    };
    void renderTexture (const TextureInputs&);
    // Fills noiseValues for the inputs, keeping what the last map already holds when only the
    // grid start moved (a lattice point's value does not depend on where the map starts).
    void updateNoise (const TextureInputs&);
    // flipHeight: the height of the upside-down transform the graphics draws through, or 0.
    void paintProbes (juce::Graphics&, float width, float height, int flipHeight) const;
    void paintInfoBox (juce::Graphics&, float width, int flipHeight) const;
    juce::StringArray infoLinesLocked() const;
    // Message thread, under the lock: renders the info box's lines again when they changed.
    void refreshInfoOutlineLocked();
    void updateScaledTexture (int width, int height, bool upsideDown);

    juce::Image textureImage;
    juce::Image scaledTexture;  // textureImage at the painted size, made once per texture
    bool scaledTextureStale = true;
    bool scaledUpsideDown = false;
    struct ColumnTap
    {
        int first = 0, second = 0;
        juce::uint32 weight = 0;
    };
    std::vector<ColumnTap> columnTaps;
    std::vector<juce::PixelARGB> widenedRows;  // texture rows at the painted width
    juce::CriticalSection lock;
    std::vector<float> noiseValues;
    TextureInputs noiseInputs;
    bool noiseValid = false;
    std::array<Probe, kNumProbes> probes;
    int grabbedProbe = -1;
    int selectedProbe = 0;
    int highlightedProbe = 3;
    int orderCounter = 1;
    float probeDiameter = 12.0f;
    juce::Point<float> viewOffset;
    float viewScale = 1.0f;
    std::vector<float> curveTable;
    float lastContrast = -1.0f;
    juce::Array<juce::Colour> rampColours;
    std::vector<juce::PixelARGB> rampTable;
    TextureInputs lastInputs;
    // Texts rendered on the message thread, since the OpenGL pad paints on its render thread:
    // the probe labels at their box's origin (black for the shadow, white), the info lines at x 0.
    std::array<TextMask, kNumProbes> labelShadows, labelTexts;
    TextMask infoText;
    juce::StringArray infoTextLines;
    std::atomic<std::uint32_t> contentVersion { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerlinTexturePad)
};
} // namespace zyo
