/*
 * Builds eight knobs from a table of parameter ids and lays them out two to a row under the title.
 * The constructor binds them to their parameters, then registers them with the base panel.
 * resized() lets the grid set their bounds first, because placeExtended() starts from those
 * bounds.
 */
#include "panels/VCAGUI.h"

#include "common/ModuleTexts.h"
#include "common/ParameterIds.h"
#include "panels/PanelSetup.h"
#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "processor/SharedDataObject.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
// A position in this table is the knob's index everywhere: kGridOrder, getKnob() and the tick-mark
// test for 2 and 3 depend on it, so a reordering has to change them together.
const char* const kKnobIds[VCAGUI::kNumKnobs] { ids::VCA_AMOUNT,  ids::VCA_VEL_AMOUNT, ids::ADSR_AMOUNT,
                                                ids::ENVELOPE_CURVES, ids::ADSR_ATTACK, ids::ADSR_DECAY,
                                                ids::ADSR_SUSTAIN, ids::ADSR_RELEASE };

// Grid order, row by row: amount | attack, offset | decay, velocity | sustain, curve | release.
constexpr int kGridOrder[VCAGUI::kNumKnobs] { 2, 4, 0, 5, 1, 6, 3, 7 };
} // namespace

VCAGUI::VCAGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedDataToUse)
    : sharedData (sharedDataToUse)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vcaLookAndFeel));
    setUpTitle (texts::envelopeTitle);

    // Without shared data the knobs are still attached, with a null undo manager.
    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    for (int i = 0; i < kNumKnobs; ++i)
    {
        auto& knob = knobs[(size_t) i];
        knob.attachToParameter (attachments[(size_t) i], kKnobIds[i], apvts, undoManager);
        knob.setMaxDiameter (65.0f);

        if (i == 2 || i == 3)
            knob.addTickMark (0.0f, true, 0.1);

        knob.setSharedData (sharedData);
        addAndMakeVisible (knob);
    }

    for (auto& knob : knobs)
        addControl (&knob);
}

VCAGUI::~VCAGUI()
{
    // JUCE expects no component to refer to a look-and-feel that is being deleted, so the panel
    // lets go of it here.
    setLookAndFeel (nullptr);
}

void VCAGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void VCAGUI::resized()
{
    const auto band = layOutTitle();

    auto grid = makeEvenGrid (2, 4);
    for (auto index : kGridOrder)
        grid.items.add (juce::GridItem (knobs[(size_t) index]));
    grid.performLayout ({ 10, band.titleBottom, band.innerWidth, band.content.getHeight() });

    for (auto& knob : knobs)
        placeExtended (knob, knob.getBounds(), band.titleBottom + 10);
}

} // namespace zyo
