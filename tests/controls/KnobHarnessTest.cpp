#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "controls/ProcessorRig.h"
#include "modulation/ModulationMatrix.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
bool liveRoutingHas (ModulationMatrix& matrix, int source, int target)
{
    for (const auto& c : matrix.getLiveConnections())
        if (c.sourceIndex == source && c.targetIndex == target)
            return true;
    return false;
}

void renderBlock (ZYOAudioProcessor& processor)
{
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}
} // namespace

// A knob in a window on the (virtual) desktop, bound to a real processor: a value drag changes
// the sound's parameter; a ring drag with a selected source adds a connection that the next audio
// block applies; one undo takes it away again.
TEST (KnobHarness, DragEditsTheProcessorAndRingDragRoutesModulation)
{
    ProcessorRig rig;
    rig.processor.prepareToPlay (48000.0, 256);
    renderBlock (rig.processor);

    juce::Component window;
    window.setBounds (100, 100, 200, 200);
    zyo::MyRotarySlider knob;
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
    knob.attachToParameter (attachment, "LADDER_RES", rig.state(), &rig.undo());
    knob.setSharedData (rig.shared());
    window.addAndMakeVisible (knob);
    knob.setBounds (20, 20, 100, 120);
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessages (50);

    auto& slider = knob.getSlider();
    const auto body = slider.getKnobSquare().getCentre();
    auto* parameter = rig.state().getParameter ("LADDER_RES");
    const auto before = parameter->convertFrom0to1 (parameter->getValue());

    // Value drag: 50 pixels up is a fifth of the travel.
    slider.mouseDown (mouseAt (slider, body));
    slider.mouseDrag (mouseAt (slider, body.translated (0.0f, -50.0f)));
    slider.mouseUp (mouseAt (slider, body.translated (0.0f, -50.0f)));
    pumpMessages (50);
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), before + 0.2f, 0.002f);

    // Ring drag with a source selected: the connection is queued for every voice ...
    rig.uiManager().setSelectedSource (lfo1);
    const auto ring = body.translated (0.45f * slider.getKnobDiameter(), 0.0f);
    slider.mouseDown (mouseAt (slider, ring));
    slider.mouseDrag (mouseAt (slider, ring.translated (0.0f, -25.0f)));
    slider.mouseUp (mouseAt (slider, ring.translated (0.0f, -25.0f)));
    EXPECT_NEAR (rig.amount ("LADDER_RES", lfo1), 0.2f, 1e-5f);

    auto& matrix = *rig.system().getVoiceContext (0)->getMatrix();
    const auto source = matrix.getSlotIndex ("MLFO1@0#0");
    const auto target = matrix.getSlotIndex ("LADDER_RES@0");
    EXPECT_FALSE (liveRoutingHas (matrix, source, target));

    // ... and the next audio block applies it.
    renderBlock (rig.processor);
    EXPECT_TRUE (liveRoutingHas (matrix, source, target));
    EXPECT_TRUE (knob.hasActiveModulation());

    // One undo removes it, from the next block on.
    EXPECT_EQ (rig.undo().getUndoDescription(), "Modulation: LADDER_RES");
    rig.undo().undo();
    EXPECT_EQ (rig.amount ("LADDER_RES", lfo1), 0.0f);
    renderBlock (rig.processor);
    EXPECT_FALSE (liveRoutingHas (matrix, source, target));

    // The value drag is still in place, and nothing non-finite reached the parameter.
    EXPECT_TRUE (std::isfinite (parameter->getValue()));
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), before + 0.2f, 0.002f);

    window.removeFromDesktop();
    attachment.reset();
}
