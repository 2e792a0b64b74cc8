/*
 * Draws either a formula or a trail of dots read from a ring buffer that another thread fills.
 * Settings are read once in the constructor, with built-in defaults when the singleton is missing,
 * so later changes to them do not reach an existing graph. A timer asks for repaints, a click
 * switches between the two pictures, and paint() reads the ring without a lock.
 */
#include "panels/LissajouGraph.h"

#include "common/ModuleTexts.h"
#include "panels/PanelParts.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeIds.h"
#include "visuals/LissajousTrace.h"

#include <cmath>

namespace zyo
{
namespace
{
const ConfigFile* settings()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? &singleton->config : nullptr;
}
} // namespace

LissajouGraph::LissajouGraph (const Ring* ringToDraw)
    : ring (ringToDraw),
      pointCount (settings() != nullptr ? settings()->chaosGraphArraySize : ConfigFile::Defaults::chaosGraphArraySize),
      alphaSetting (settings() != nullptr ? settings()->chaosGraphAlpha : ConfigFile::Defaults::chaosGraphAlpha)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vpsLookAndFeel));

    const auto rate = settings() != nullptr ? settings()->chaosGraphRefreshRate : ConfigFile::Defaults::chaosGraphRefreshRate;
    // The tolerated gap is longer than the timer's own period: at a rate of 30 the timer fires
    // about every 33 ms, while 1000 / (22 - 2) allows 50 ms.
    expectedInterval = 1000.0 / (double) (juce::jmin (rate, 22) - 2);
    // At least 1 Hz, because JUCE stops a timer that is given 0.
    startTimerHz (juce::jmax (1, rate));

    formula.setMultiLine (true, true);
    formula.setFont (juce::Font (16.0f));
    // The editor is still empty here; the font and colour are in place before the formula is
    // inserted below.
    formula.applyFontToAllText (juce::Font (16.0f));
    formula.applyColourToAllText (getLookAndFeel().findColour (juce::Slider::trackColourId));
    const auto background = getLookAndFeel().findColour (ThemeColourIds::graphBackground);
    formula.setColour (juce::TextEditor::backgroundColourId, background);
    formula.setColour (juce::TextEditor::outlineColourId, background);
    formula.setColour (juce::TextEditor::focusedOutlineColourId, background);
    formula.setBorder ({});
    formula.setText (texts::lissajouFormula, false);
    formula.setJustification (juce::Justification::centred);
    // Clicks pass through the text to the graph, so mouseDown() also works on top of the formula.
    formula.setInterceptsMouseClicks (false, false);
    formula.setReadOnly (true);
    addAndMakeVisible (formula);
}

LissajouGraph::~LissajouGraph()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

juce::uint8 LissajouGraph::dotAlpha (int i, int n, float alpha, float v) noexcept
{
    // For an alpha setting of 0.4 and n = 100 the step is 0.6 / 100, so with v = 1 the newest dot
    // gets 0.6, or 153, and the oldest 0.006, or 2. The 0.9 limit applies to settings from 0.6 up.
    const auto step = juce::jmin (1.5f * alpha, 0.9f) / (float) n;
    const auto a = (float) (i + 1) * step * v;
    // Written as a negation so that NaN also gives 0, along with zero and negative values.
    if (! (a > 0.0f))
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0f);
}

void LissajouGraph::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if ((now - lastTick) + smoothedCost < expectedInterval)
    {
        const auto before = juce::Time::getMillisecondCounterHiRes();
        repaint();
        // A slow running average: one 10 ms measurement adds just 0.2 ms.
        smoothedCost = 0.98 * smoothedCost + 0.02 * (juce::Time::getMillisecondCounterHiRes() - before);
    }

    // Updated on skipped ticks too, so one late tick does not make the next one look late.
    lastTick = now;
}

void LissajouGraph::mouseDown (const juce::MouseEvent& event)
{
    if (! getLocalBounds().contains (event.getPosition()))
        return;

    displayMode = displayMode == 0 ? 1 : 0;

    if (displayMode == 1)
    {
        // Only detaches the editor; it is a member and is added back on the next click.
        removeChildComponent (&formula);
    }
    else
    {
        addAndMakeVisible (formula);
    }

    repaint();
}

void LissajouGraph::resized()
{
    formula.setBounds (0, 10, getWidth(), (int) ((float) getHeight() - 20.0f));
}

void LissajouGraph::paint (juce::Graphics& g)
{
    g.setColour (findColour (ThemeColourIds::graphBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    if (displayMode == 0 || ring == nullptr || ring->size() == 0 || pointCount <= 0)
        return;

    const auto colour = findColour (ThemeColourIds::graphColour);
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto size = ring->size();
    // Taken once, so a write during the loop cannot shift the dots' order. With size 512 and start
    // 510, the indices run 510, 511, 0, 1; a point count above the size wraps round again.
    const auto start = ring->getWriteIndex() % size;

    // The audio thread keeps writing; a sample read half-way may be off, never out of range.
    for (int i = 0; i < pointCount; ++i)
    {
        const auto sample = (*ring)[(start + i) % size];
        if (! (std::isfinite (sample[0]) && std::isfinite (sample[1]) && std::isfinite (sample[2])))
            continue;

        g.setColour (colour.withAlpha (dotAlpha (i, pointCount, alphaSetting, sample[2])));
        const auto corner = LissajousTrace::dotCorner (sample, w, h);
        g.fillEllipse (corner.x, corner.y, 4.0f, 4.0f);
    }
}
} // namespace zyo
