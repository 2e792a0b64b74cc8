/*
 * Binds knobs and a switch to fixed parameter IDs and places them again whenever the size changes.
 * Construction sets the look-and-feel before the styling that reads it, and ends by registering
 * the controls with the base, whose randomise and lock code then works without overrides here.
 * Layout takes the title's band first and fills what remains.
 */
#include "panels/LadderGUI.h"

#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
LadderGUI::LadderGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::onLabel)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::ladderLookAndFeel));

    setUpTitle (texts::ladderTitle);
    // Passing false brings the label forward without taking the keyboard focus.
    getTitleLabel().toFront (false);

    styleSwitch (active, getLookAndFeel());
    active.bindToParameter (activeAttachment, "LADDER_ENABLED", state, getUndoManager (shared));
    // The parameter is called "Filter Active"; on the panel the switch reads "Active".
    active.getCaption().setText (names::LADDER_ENABLED, juce::dontSendNotification);
    active.setMaxShapeSize (50.0f);
    addAndMakeVisible (active);

    setUpKnob (emphasis, emphasisAttachment, "LADDER_RES", state, shared, 65.0f, *this);
    // Cutoff is set up with 95 where the other knobs get 65, and resized() gives it the centre
    // cell.
    setUpKnob (cutoff, cutoffAttachment, "LADDER_FREQ", state, shared, 95.0f, *this);
    cutoff.getSlider().setTextValueSuffix ("Hz");
    cutoff.getCaption().setFont (juce::Font (16.0f, juce::Font::plain));
    setUpKnob (drive, driveAttachment, "LADDER_DRIVE", state, shared, 65.0f, *this);
    setUpKnob (tracking, trackingAttachment, "LADDER_KEYTRACK", state, shared, 65.0f, *this);
    tracking.addTickMark (0.5f, false, 0.1);
    tracking.addTickMark (1.0f, false, 0.1);
    setUpKnob (contourAmount, contourAmountAttachment, "CONTOUR_AMOUNT", state, shared, 65.0f, *this);
    contourAmount.addTickMark (0.0f, true, 0.1);
    setUpKnob (attack, attackAttachment, "CONTOUR_ADSR_ATTACK", state, shared, 65.0f, *this);
    setUpKnob (decay, decayAttachment, "CONTOUR_ADSR_DECAY", state, shared, 65.0f, *this);
    setUpKnob (sustain, sustainAttachment, "CONTOUR_ADSR_SUSTAIN", state, shared, 65.0f, *this);

    setTypeMenu (TypeMenu::filter, state.getParameter ("FILTER_TYPE"), kFilterType);

    // This is list order, not grid order: randomising starts with cutoff although the switch holds
    // the first cell. A control left out here would be missed by randomise, lock and
    // findControl().
    for (auto* control : std::initializer_list<IParameterControl*> { &cutoff, &emphasis, &drive, &tracking,
                                                                      &contourAmount, &attack, &decay, &sustain, &active })
        addControl (control);
}

// The look-and-feel is borrowed, so it is let go before the members are destroyed. The attachments
// are declared after the controls and therefore die before them.
LadderGUI::~LadderGUI()
{
    setLookAndFeel (nullptr);
}

void LadderGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void LadderGUI::resized()
{
    const auto layout = layOutTitle();

    auto grid = makeEvenGrid (3, 3);
    // Items fill the grid row by row, so the fifth one, cutoff, lands in the middle.
    grid.items = { sideMarginItem (active),        sideMarginItem (drive),         sideMarginItem (tracking),
                   sideMarginItem (contourAmount), sideMarginItem (cutoff, false), sideMarginItem (emphasis),
                   sideMarginItem (attack),        sideMarginItem (decay),         sideMarginItem (sustain) };
    grid.performLayout (layout.content);

    // Reads the bounds the grid has just set, so it has to follow performLayout.
    for (auto* control : std::initializer_list<Extender*> { &active, &drive, &tracking, &contourAmount, &cutoff,
                                                            &emphasis, &attack, &decay, &sustain })
        placeExtended (*control, control->getExtendedComponent()->getBounds(), layout.titleBottom + 10);
}

} // namespace zyo
