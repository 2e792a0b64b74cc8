/*
 * Wires five knobs and a mode box to the filter's parameters and lays them out under the panel
 * title. The constructor binds, styles and registers the controls; resized then runs in three
 * steps: title band, grid, and corrections to the bounds the grid assigned. The corrections depend
 * on the grid having run, since they read each control's current bounds.
 */
#include "panels/PolyvoksFilterGUI.h"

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
PolyvoksFilterGUI::PolyvoksFilterGUI (juce::AudioProcessorValueTreeState& apvtsToUse, SharedDataObject* sharedDataToUse)
    : ModulePanel (TitlePress::onLabel), sharedData (sharedDataToUse), apvts (apvtsToUse)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::ladderLookAndFeel));
    setUpTitle ("Polyvoks Filter");

    // Without shared data the controls are still bound, just with a null undo manager.
    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    // The table holds references to the member knobs, so the address comparisons in the loop pick
    // out the real members. A row's position is also its slot in attachments, which has room for
    // exactly these five.
    struct KnobSetup { MyRotarySlider& knob; const char* id; float maxDiameter; };
    const KnobSetup knobs[] { { cutoffKnob, ids::POLYVOKS_FREQ, 95.0f },
                              { resonanceKnob, ids::POLYVOKS_RES, 65.0f },
                              { chaosKnob, ids::POLYVOKS_CHAOS, 65.0f },
                              { driveKnob, ids::POLYVOKS_DRIVE, 65.0f },
                              { keyTrackKnob, ids::POLYVOKS_KEYTRACK, 65.0f } };

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        auto& knob = knobs[i].knob;
        knob.attachToParameter (attachments[i], knobs[i].id, apvts, undoManager);
        knob.setMaxDiameter (knobs[i].maxDiameter);

        if (&knob == &keyTrackKnob)
        {
            knob.addTickMark (0.5f, false, 0.1);
            knob.addTickMark (1.0f, false, 0.1);
        }

        knob.setSharedData (sharedData);
        addAndMakeVisible (knob);

        if (&knob == &cutoffKnob)
        {
            knob.getSlider().setTextValueSuffix ("Hz");
            knob.getCaption().setFont (juce::Font (16.0f));
        }
    }

    {
        // The box shows no caption: the label it is handed lives only for this block.
        juce::Label transientCaption;
        modeSelector.attachToParameter (choices::polyvoksModes, transientCaption, modeAttachment, *this,
                                        ids::POLYVOKS_MODE, apvts, undoManager);
    }
    modeSelector.setSize (130, 25);
    modeSelector.getProperties().set ("HIDE_ARROW", true);
    addAndMakeVisible (modeSelector);

    setTypeMenu (TypeMenu::filter, apvts.getParameter (ids::FILTER_TYPE), kOwnFilterType);
    // Components added later lie on top of earlier ones, so the title is raised above the knobs
    // and the box added since. Passing false leaves the keyboard focus alone.
    getTitleLabel().toFront (false);

    for (auto* knob : { &cutoffKnob, &resonanceKnob, &chaosKnob, &driveKnob, &keyTrackKnob })
        addControl (knob);
    // The box needs its own call because the list above can hold only one pointer type.
    addControl (&modeSelector);
}

PolyvoksFilterGUI::~PolyvoksFilterGUI()
{
    // The look-and-feel belongs to the singleton, not the panel; the pointer is dropped while the
    // members still exist.
    setLookAndFeel (nullptr);
}

void PolyvoksFilterGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void PolyvoksFilterGUI::resized()
{
    const auto band = layOutTitle();

    // Items fill the cells in the order they are added: chaos, drive and key tracking on top, then
    // mode, cutoff and resonance. With an inner width of 300 each cell is 100 wide; the margins
    // leave 74 to the others, while cutoff, with its larger maximum diameter, gets the full 100.
    auto grid = makeEvenGrid (3, 3);
    const juce::GridItem::Margin sides (0.0f, 13.0f, 0.0f, 13.0f);
    grid.items.add (juce::GridItem (chaosKnob).withMargin (sides));
    grid.items.add (juce::GridItem (driveKnob).withMargin (sides));
    grid.items.add (juce::GridItem (keyTrackKnob).withMargin (sides));
    grid.items.add (juce::GridItem (modeSelector).withMargin (sides));
    grid.items.add (juce::GridItem (cutoffKnob));
    grid.items.add (juce::GridItem (resonanceKnob).withMargin (sides));
    // Items without a component occupy the bottom row, so the controls stay in the upper two
    // thirds.
    for (int i = 0; i < 3; ++i)
        grid.items.add (juce::GridItem());
    grid.performLayout ({ 10, band.titleBottom, band.innerWidth, band.content.getHeight() });
    placeModeBox (modeSelector);

    // The top row begins right at the title bottom, so its knobs move down 10 px. Cutoff and
    // resonance start a row lower and stay put unless the rows are under 10 px high.
    for (auto* knob : { &cutoffKnob, &resonanceKnob, &chaosKnob, &driveKnob, &keyTrackKnob })
        placeExtended (*knob, knob->getBounds(), band.titleBottom + 10);
}

} // namespace zyo
