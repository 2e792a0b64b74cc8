/*
 * Wires three knobs and a switch to output parameters and stacks them in one column. The
 * constructor attaches each knob first and adjusts it afterwards, because the level knob's
 * unlinking and the randomising limits build on the attached parameter. Randomising the module
 * reaches only the balance knob and the switch, and those only while unlocked.
 */
#include "panels/OutGUI.h"

#include "common/ModuleTexts.h"
#include "common/ParameterIds.h"
#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelSetup.h"
#include "processor/SharedDataObject.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
OutGUI::OutGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedDataToUse)
    : sharedData (sharedDataToUse)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::outLookAndFeel));
    setUpTitle (texts::outTitle);

    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    styleSwitch (softClipToggle, getLookAndFeel(), 1.7f, makeRoundedShape (27.2f, 16.0f, 5.0f));
    bindSwitch (softClipToggle, "Soft Clip", softClipAttachment, ids::OUT_SOFT_CLIP, apvts, undoManager);
    softClipToggle.setMaxShapeSize (50.0f);
    addAndMakeVisible (softClipToggle);

    driveKnob.attachToParameter (driveAttachment, ids::OUT_DRIVE, apvts, undoManager);
    driveKnob.setMaxDiameter (65.0f);
    driveKnob.setSharedData (sharedData);
    driveKnob.getSlider().setTextValueSuffix ("dB");
    driveKnob.addTickMark (0.0f, true, 0.1);
    // Reads the slider's range, so it comes after the parameter is attached.
    updateUnityProportion (driveKnob);
    addAndMakeVisible (driveKnob);

    balanceKnob.attachToParameter (balanceAttachment, ids::OUT_BALANCE, apvts, undoManager);
    balanceKnob.setMaxDiameter (65.0f);
    balanceKnob.setSharedData (sharedData);
    balanceKnob.addTickMark (0.0f, true, 0.1);
    addAndMakeVisible (balanceKnob);

    levelKnob.attachToParameter (levelAttachment, ids::OUT_MAIN_LEVEL, apvts, undoManager);
    levelKnob.setMaxDiameter (95.0f);
    levelKnob.setSharedData (sharedData);
    // The main level is no modulation target: no ring, and no look-up finds it by ID. It keeps
    // its parameter for locking.
    auto& levelSlider = levelKnob.getSlider();
    levelSlider.getProperties().set ("isNonModulatable", true);
    // Empties the ID but hands back the parameter the slider is already bound to, so this must
    // follow attachToParameter.
    levelSlider.setBinding ({}, levelSlider.getBoundParameter());
    levelSlider.updateModulationDisplay();
    levelSlider.setTextValueSuffix ("dB");
    levelKnob.addTickMark (0.0f, true, 0.1);
    updateUnityProportion (levelKnob);
    addAndMakeVisible (levelKnob);

    addControl (&driveKnob);
    addControl (&balanceKnob);
    addControl (&levelKnob);
    addControl (&softClipToggle);
}

OutGUI::~OutGUI()
{
    setLookAndFeel (nullptr);
}

void OutGUI::randomizeModule()
{
    for (auto* control : getControls())
    {
        // The gain knobs are recognised by identity: the level knob reports no parameter ID.
        if (control->isLocked() || control == &driveKnob || control == &levelKnob)
            continue;
        control->randomize();
    }
}

void OutGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void OutGUI::resized()
{
    const auto band = layOutTitle();

    // The level knob's row is a little taller.
    auto grid = makeEvenGrid (1, 4);
    // Replaces the even rows by shares of 5, 5, 5 and 6 out of 21: gaps aside, a height of 420
    // gives three rows of 100 and one of 120.
    grid.templateRows.clearQuick();
    for (auto fraction : { 5, 5, 5, 6 })
        grid.templateRows.add (juce::Grid::TrackInfo (juce::Grid::Fr (fraction)));
    const juce::GridItem::Margin sides (0.0f, 13.0f, 0.0f, 13.0f);
    grid.items.add (juce::GridItem (driveKnob).withMargin (sides));
    grid.items.add (juce::GridItem (balanceKnob).withMargin (sides));
    grid.items.add (juce::GridItem (softClipToggle).withMargin (sides));
    // No side margin here, so the larger level knob can use the full width of the column.
    grid.items.add (juce::GridItem (levelKnob));
    grid.performLayout ({ 10, band.titleBottom, band.innerWidth, band.content.getHeight() });

    const auto floorY = band.titleBottom + 10;
    placeExtended (driveKnob, driveKnob.getBounds(), floorY);
    placeExtended (balanceKnob, balanceKnob.getBounds(), floorY);
    placeExtended (levelKnob, levelKnob.getBounds(), floorY);
    placeExtended (softClipToggle, softClipToggle.getBounds(), floorY);
}

void updateUnityProportion (GainSlider& knob)
{
    auto& slider = knob.getSlider();
    // The position of value 0 on the knob's 0-to-1 travel: on a linear range from -60 to 12 it is
    // 60 / 72, about 0.83.
    const auto unity = (float) juce::jlimit (0.0, 1.0, slider.getPlainRange().convertTo0to1 (0.0));
    // The comparison also turns a NaN into 0, since jlimit lets NaN through and NaN > 0 is false.
    // A unity of 0 narrows the range to the bottom of the travel.
    slider.setRandomisationRange (0.0f, unity > 0.0f ? unity : 0.0f);
}
} // namespace zyo
