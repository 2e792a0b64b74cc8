/*
 * Builds a panel of eight knobs and one drop-down, each tied to a parameter of the same state
 * tree, and lays them out under a title. The constructor does the wiring; later calls only paint
 * and place. One index from 0 to 7 links a knob, its parameter ID and its attachment, and getKnob
 * turns that index into the member holding the knob.
 */
#include "panels/MPEInputGUI.h"

#include "common/ChoiceLists.h"
#include "common/ParameterIds.h"
#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelSetup.h"
#include "processor/SharedDataObject.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
// Indexed like getKnob and attachments: a reordering here has to be matched there, or a knob would
// drive another knob's parameter.
const char* const kKnobIds[MPEInputGUI::kNumKnobs] { ids::MPE_ENV_ATTACK,      ids::MPE_ENV_RELEASE,
                                                     ids::MPE_PRESSURE_SMOOTH, ids::MPE_BEND_SMOOTH,
                                                     ids::MPE_SLIDE_SMOOTH,    ids::MPE_MODWHEEL_SMOOTH,
                                                     ids::PORTAMENTO_TIME,     ids::VOICE_OCTAVE_SWITCH_ };
} // namespace

MPEInputGUI::MPEInputGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedDataToUse)
    : sharedData (sharedDataToUse)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::mpeInputLookAndFeel));
    setUpTitle ("Inputs");

    // Without shared data the controls still bind, but with a null undo manager.
    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    const auto bind = [&] (int index)
    {
        auto& knob = getKnob (index);
        knob.attachToParameter (attachments[(size_t) index], kKnobIds[index], apvts, undoManager);
        knob.setMaxDiameter (65.0f);
        knob.setSharedData (sharedData);

        // Knobs 0 to 6 show seconds; knob 7, the octave, has no unit.
        if (index < 7)
            knob.getSlider().setTextValueSuffix ("s");

        addAndMakeVisible (knob);
    };

    for (int i = 0; i < 6; ++i)
        bind (i);

    voiceStealingBox.attachToParameter (choices::voiceStealingModes, voiceStealingCaption, voiceStealingAttachment,
                                        *this, ids::VOICE_STEALING_MODE, apvts, undoManager);
    voiceStealingCaption.setFont (juce::Font (12.0f));
    addAndMakeVisible (voiceStealingBox);

    bind (6);
    bind (7);
    // The octave's arc starts at 0, the middle of its travel. A main tick without weight moves
    // the arc's origin and leaves the knob's travel free of a detent.
    octaveKnob.addTickMark (0.0f, true, 0.0);

    for (int i = 0; i < kNumKnobs; ++i)
        addControl (&getKnob (i));
    addControl (&voiceStealingBox);
}

MPEInputGUI::~MPEInputGUI()
{
    setLookAndFeel (nullptr);
}

MyRotarySlider& MPEInputGUI::getKnob (int index)
{
    if (index == 6)
        return portamentoKnob;
    if (index == 7)
        return octaveKnob;
    // An index outside 0 to 7 is clamped into the array: -1 gives knob 0 and 9 gives knob 5.
    return inputKnobs[(size_t) juce::jlimit (0, 5, index)];
}

void MPEInputGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void MPEInputGUI::resized()
{
    const auto band = layOutTitle();

    auto rest = band.content.getHeight();
    // Each height is capped by what is left, so a low panel ends in zero heights. With 300 left,
    // the spacing takes 15, caption and box take 15 and 40, and the grid gets 230; with 25 left,
    // the caption gets 10 and box and grid get nothing.
    const auto spacing = juce::jmin (rest, 15);
    rest -= spacing;
    const auto y0 = band.titleBottom + spacing;

    const auto block = juce::jmin (rest, 55);
    const auto captionHeight = juce::jmin (rest, 15);
    voiceStealingCaption.setBounds (10, y0, band.innerWidth, captionHeight);
    voiceStealingBox.setBounds (10, y0 + captionHeight, band.innerWidth, juce::jmin (block - captionHeight, 45));
    // Also when the box kept its bounds, so the caption always ends directly above it.
    voiceStealingCaption.attachToComponent (&voiceStealingBox, false);

    auto grid = makeEvenGrid (2, 4);
    const juce::GridItem::Margin sides (0.0f, 10.0f, 0.0f, 10.0f);
    for (int i = 0; i < kNumKnobs; ++i)
        grid.items.add (juce::GridItem (getKnob (i)).withMargin (sides));
    grid.performLayout ({ 10, y0 + block, band.innerWidth, rest - block });

    // Runs after performLayout because it reads the bounds the grid has just given each knob.
    for (int i = 0; i < kNumKnobs; ++i)
        placeExtended (getKnob (i), getKnob (i).getBounds(), band.titleBottom + 10);
}

} // namespace zyo
