/*
 * Creates the controls of one envelope, binds them to parameters named by prefix plus suffix, and
 * arranges them on a grid. The constructor does all binding and registers each control with
 * IGUIModule, whose list then serves locking, randomizing and lookup. resized() picks one of two
 * cell orders from the config's index. The owning panel reads the resulting knob positions to draw
 * its frame, so a change to the grid also changes that frame.
 */
#include "panels/EnvelopeGroup.h"

#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSetup.h"

namespace zyo
{
EnvelopeGroup::EnvelopeGroup (const EnvelopeGroupConfig& configToUse, juce::AudioProcessorValueTreeState& apvts,
                              SharedDataObject* sharedData)
    : Extender (kInset, kInset), config (configToUse)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::dualSlopeLookAndFeel));
    setOpaque (false);

    // No undo manager: these edits stay out of the undo history.
    struct KnobSetup { MyRotarySlider& knob; const juce::String& suffix; bool seconds; bool tick; };
    // A row's position is also its slot in knobAttachments, which has room for exactly these five.
    const KnobSetup knobs[] { { attackKnob, config.attackSuffix, true, false },
                              { holdKnob, config.holdSuffix, true, false },
                              { releaseKnob, config.releaseSuffix, true, false },
                              { levelKnob, config.levelSuffix, false, true },
                              { curveKnob, config.curveSuffix, false, true } };

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        auto& knob = knobs[i].knob;
        // For the first envelope, "DSLOPE1_ENV1_" and "ATTACK" give the parameter ID
        // "DSLOPE1_ENV1_ATTACK".
        knob.attachToParameter (knobAttachments[i], config.prefix + knobs[i].suffix, apvts, nullptr);
        knob.setMaxDiameter (65.0f);

        if (knobs[i].seconds)
            knob.getSlider().setTextValueSuffix ("s");

        knob.setSharedData (sharedData);

        if (knobs[i].tick)
            knob.addTickMark (0.0f, true, 0.1);

        addAndMakeVisible (knob);
    }

    const auto shape = makeRoundedShape (50.0f, 50.0f, 13.0f);
    for (auto* toggle : { &loopToggle, &holdToggle })
    {
        styleSwitch (*toggle, getLookAndFeel(), 1.0f, shape);
        auto& attachment = toggle == &loopToggle ? loopAttachment : holdAttachment;
        const auto& suffix = toggle == &loopToggle ? config.loopSuffix : config.modeSuffix;
        bindSwitch (*toggle, toggle == &loopToggle ? "Loop" : "Hold", attachment, config.prefix + suffix, apvts, nullptr);
        toggle->setMaxShapeSize (50.0f);
        addAndMakeVisible (*toggle);
    }

    // The list holds plain pointers to members of this object. Its order is the order in which the
    // controls are randomized and searched.
    for (auto* knob : { &attackKnob, &holdKnob, &releaseKnob, &levelKnob, &curveKnob })
        addControl (knob);
    addControl (&loopToggle);
    addControl (&holdToggle);
}

EnvelopeGroup::~EnvelopeGroup()
{
    setLookAndFeel (nullptr);
}

void EnvelopeGroup::resized()
{
    using Margin = juce::GridItem::Margin;  // top, right, bottom, left

    // Cells are filled row by row in the order items are added, so the order of the calls below is
    // the layout.
    auto grid = makeEvenGrid (3, 3);
    grid.rowGap = juce::Grid::Px (4);

    const Margin all (2.0f);
    // The rise and fall areas reach down into the second row, so those knobs sit lower than the
    // hold knob between them.
    grid.items.add (juce::GridItem (attackKnob).withMargin (Margin (0.0f, 2.0f, -30.5f, 2.0f)));
    grid.items.add (juce::GridItem (holdKnob).withMargin (Margin (0.0f, 2.0f, 2.0f, 2.0f)));
    grid.items.add (juce::GridItem (releaseKnob).withMargin (Margin (2.0f, 2.0f, -30.5f, 2.0f)));

    const auto mirrored = config.index != 0;
    if (mirrored)
    {
        // An empty item keeps its cell free. The mirrored rows are empty, curve, level and then
        // empty, hold, loop, which leaves the side facing the panel's middle open.
        grid.items.add (juce::GridItem());
        grid.items.add (juce::GridItem (curveKnob).withMargin (all));
        grid.items.add (juce::GridItem (levelKnob).withMargin (all));
        grid.items.add (juce::GridItem());
        grid.items.add (juce::GridItem (holdToggle).withMargin (all));
        grid.items.add (juce::GridItem (loopToggle).withMargin (all));
    }
    else
    {
        grid.items.add (juce::GridItem (levelKnob).withMargin (all));
        grid.items.add (juce::GridItem (curveKnob).withMargin (all));
        grid.items.add (juce::GridItem());
        grid.items.add (juce::GridItem (loopToggle).withMargin (all));
        grid.items.add (juce::GridItem (holdToggle).withMargin (all));
        grid.items.add (juce::GridItem());
    }

    // The clamps give an empty area instead of a negative size when the group is smaller than its
    // two insets.
    grid.performLayout ({ kInset, kInset, juce::jmax (0, getWidth() - 2 * kInset), juce::jmax (0, getHeight() - 2 * kInset) });

    // Has to come after performLayout(), which sets the bounds read here. Since the grid assigns
    // them afresh on every call, neither this step nor the 10 pixel lift of the Hold switch adds
    // up over repeated resizes.
    for (auto* knob : { &attackKnob, &holdKnob, &releaseKnob, &levelKnob, &curveKnob })
        knob->setExtendedBounds (knob->getBounds());
    loopToggle.setExtendedBounds (loopToggle.getBounds());
    holdToggle.setExtendedBounds (holdToggle.getBounds().translated (0, -10));
}
} // namespace zyo
