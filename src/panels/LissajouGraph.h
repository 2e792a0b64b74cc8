#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/DisplayData.h"

namespace zyo
{
// The software picture of the Lissajous figure: its formula (display mode 0) or the last samples
// of the display ring as dots that fade in from the oldest to the newest (mode 1). A click flips
// the mode. Repaints at the chaos-graph refresh rate, skipping a frame when a tick comes late.
class LissajouGraph : public juce::Component,
                      private juce::Timer
{
public:
    using Ring = CircularBuffer<DisplayData::ChaosGraphSample>;

    // ring may be null (nothing to draw). Reads the refresh rate, point count and alpha settings.
    explicit LissajouGraph (const Ring* ring);
    ~LissajouGraph() override;

    int getDisplayMode() const noexcept { return displayMode; }
    double getExpectedInterval() const noexcept { return expectedInterval; }
    juce::TextEditor& getFormulaEditor() noexcept { return formula; }

    // The alpha of the dot drawn for sample index i (0 = oldest) of n, whose third value is v.
    static juce::uint8 dotAlpha (int i, int n, float alphaSetting, float v) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    const Ring* ring;
    int displayMode = 0;
    double smoothedCost = 0.0, lastTick = 0.0, expectedInterval = 0.0;
    int pointCount;
    float alphaSetting;
    juce::TextEditor formula;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LissajouGraph)
};
} // namespace zyo
