#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "visuals/DisplayRingAccess.h"
#include "visuals/TextMask.h"

#include <array>
#include <vector>

namespace zyo
{
// What one chaos-graph frame needs besides the ring: colours and settings, gathered on the
// message thread so the render thread never touches the component or the settings record.
struct ChaosSceneStyle
{
    juce::Colour graphColour { juce::Colours::black };
    juce::Colour graphBackground { juce::Colours::black };
    juce::Colour graphXAxis { juce::Colours::black };
    int arraySize = 1000;
    float alpha = 0.3f;
    int oscilloscopePoints = 1000;
    float level = 0.0f;
    // The title card and the oscilloscope's band labels, rendered by ChaosScenes::prepareText.
    TextMask title, labels;

    // Message thread: colours from the view's look-and-feel, numbers from the settings record.
    static ChaosSceneStyle fromView (const juce::Component& view, const std::atomic<float>* displayLevel);
};

// The chaos graph's seven scenes, drawn from the display ring into an ARGB picture: four single
// projections of the four components (modes 0 to 3), the four at quarter size (4), a four-trace
// oscilloscope (5) and the title card (6). Keeps its scratch lists between frames, so one
// instance belongs to one thread.
class ChaosScenes
{
public:
    static constexpr int kNumModes = 7;
    static constexpr int kQuadrantsMode = 4;
    static constexpr int kOscilloscopeMode = 5;
    static constexpr int kTitleMode = 6;

    explicit ChaosScenes (juce::String titleText);

    // Message thread: renders the texts a scene shows (the title at the style's level, or the band
    // labels) for a picture of w x h into the style, so a frame never touches a typeface. Keeps
    // the last ones and renders again only when what they depend on changed.
    void prepareText (ChaosSceneStyle& style, int w, int h, int mode);

    // Makes room for n dots, so a frame of n dots does not allocate.
    void reserve (int n);

    // Draws the scene over what the picture holds (the caller lays the background first).
    void draw (juce::Image& picture, int mode, const DisplayRing* ring, const ChaosSceneStyle& style);

    // graphColour with its alpha replaced by the setting (byte 0 at or below 0, 255 at or above 1).
    static juce::Colour dotColour (juce::Colour graphColour, float alpha) noexcept;

    // Title height for a display level: 108.8 to 121.6 pixels as the level goes from 0 to 1.
    static float titleHeight (float level) noexcept;

    // The dots of the last dot scene, in drawing order.
    const std::vector<juce::Rectangle<float>>& lastDots() const noexcept { return dots; }

private:
    void drawDots (juce::Image&, int projection, const DisplayRing*, const ChaosSceneStyle&);
    void drawQuadrants (juce::Image&, const DisplayRing*, const ChaosSceneStyle&);
    void drawOscilloscope (juce::Graphics&, float w, float h, const DisplayRing*, const ChaosSceneStyle&);
    static void drawTitle (juce::Graphics&, const ChaosSceneStyle&);
    void fillDots (juce::Image&, const ChaosSceneStyle&) const;

    juce::String text;
    std::vector<juce::Rectangle<float>> dots;
    std::array<juce::Path, 4> traces;

    struct TitleKey
    {
        int w = 0, h = 0;
        juce::Colour colour;
        float height = 0.0f;
        bool operator== (const TitleKey& o) const { return w == o.w && h == o.h && colour == o.colour && ! (height < o.height || height > o.height); }
    };
    TitleKey titleKey;
    TextMask titleMask;
    juce::Point<int> labelsSize;
    TextMask labelsMask;
};
} // namespace zyo
