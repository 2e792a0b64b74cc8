/*
 * Builds the row of modulation source panels and lays it out from left to right. The constructor
 * gives every panel the same parameter state and shared data and lists them in sourceModules,
 * through which the editor content locks and randomizes them. In resized() four panels take fixed
 * widths and the dual slope gets what is left.
 */
#include "editor/ModulationSourceRow.h"

#include "services/ZYOSingleton.h"

namespace zyo
{
namespace
{
constexpr float kDarkenFactor = 0.952381f;   // 1 / 1.05
}

ModulationSourceRow::ModulationSourceRow (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* shared)
    : sharedData (shared),
      mpeInputGui (apvts, shared),
      lfo1Gui (apvts, shared, LFOType::lfo1),
      lfo2Gui (apvts, shared, LFOType::lfo2),
      pim2Gui (apvts, shared),
      dualSlopeGui (apvts, shared)
{

    addAndMakeVisible (lfo1Gui);
    addAndMakeVisible (lfo2Gui);
    addAndMakeVisible (pim2Gui);
    addAndMakeVisible (mpeInputGui);
    addAndMakeVisible (dualSlopeGui);

    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lf = singleton->getLookAndFeel (LookAndFeelSlot::pim2LookAndFeel))
            setLookAndFeel (lf);

    // These point at members of this object, so the list owns nothing and is valid only as long as
    // the row.
    sourceModules = { &mpeInputGui, &lfo1Gui, &lfo2Gui, &pim2Gui, &dualSlopeGui };
}

ModulationSourceRow::~ModulationSourceRow()
{
    setLookAndFeel (nullptr);
}

void ModulationSourceRow::paint (juce::Graphics& g)
{
    const auto c = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // The cast to int truncates: 200 * 0.952381 = 190.48 becomes 190.
    auto darken = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * kDarkenFactor); };
    g.fillAll (juce::Colour (darken (c.getRed()), darken (c.getGreen()), darken (c.getBlue()), c.getAlpha()));
}

void ModulationSourceRow::resized()
{
    auto x = 0;
    auto remaining = getWidth();
    const auto H = getHeight();

    for (auto [panel, width] : { std::pair<juce::Component*, int> { &mpeInputGui, kMpeInputsWidth },
                                 { &lfo1Gui, kLfoWidth },
                                 { &lfo2Gui, kLfoWidth },
                                 { &pim2Gui, kNoiseFieldWidth } })
    {
        if (! panel->isVisible())
            continue;
        // In a row 1670 wide the four take 170 + 170 + 170 + 740 = 1250 and leave 420 for the dual
        // slope. A hidden panel takes no room, and in a narrow row the later panels shrink, down
        // to 0.
        const auto w = juce::jmin (remaining, width);
        panel->setBounds (x, 0, w, H);
        x += w;
        remaining -= w;
    }

    if (dualSlopeGui.isVisible())
        dualSlopeGui.setBounds (x, 0, remaining, H);
}
} // namespace zyo
