/*
 * Drives controls bound to a real processor through stress, late menu answers and hover painting.
 * ControlSet joins the controls to the rig's parameter state and undo manager, and the first two
 * tests work on such a set. One changes values on the test's thread while a second thread renders,
 * another destroys the set with its menus still open, and the last compares two paintings of a
 * single knob. Attachments are released while their controls and the rig are still alive.
 */
#include <gtest/gtest.h>

#include "support/TestDisplay.h"

#include "controls/GenericSyncDrawer.h"
#include "controls/LockableToggleButton.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "controls/ProcessorRig.h"
#include "controls/Snapshot.h"
#include "controls/XyPad.h"
#include "common/ChoiceLists.h"
#include "themes/ThemeManager.h"
#include "themes/lookandfeel/LookAndFeels.h"

#include <atomic>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// Every control kind bound to a real processor, as a panel would hold them.
struct ControlSet
{
    explicit ControlSet (ProcessorRig& rig) : toggle ("Active", 4)
    {
        knob.attachToParameter (knobAttachment, "LADDER_FREQ", rig.state(), &rig.undo());
        knob.setSharedData (rig.shared());
        knob.setSize (100, 120);
        box.attachToParameter (choices::vpsRetrigModes, caption, boxAttachment, panel, "VPS_RETRIG_MODE_", rig.state(),
                               &rig.undo());
        toggle.bindToParameter (toggleAttachment, "LADDER_ENABLED", rig.state(), &rig.undo());
        pad.attachParameters ("ZYOSC_IM_", "ZYOSC_IP_", rig.state(), &rig.undo());
        pad.setAreaMode (2, juce::Justification::centred);
        pad.setSharedData (rig.shared());
        pad.setSize (150, 150);
    }

    // The pad counts as two controls, one per axis, which makes five. The pointers refer to
    // members, so they are valid only as long as the set.
    std::vector<IParameterControl*> controls() { return { &knob, &box, &toggle, &pad.xControl, &pad.yControl }; }

    juce::Component panel;
    juce::Label caption;
    MyRotarySlider knob;
    MyComboBox box;
    LockableToggleButton toggle;
    XyPad pad;
    // Declared after the controls, so that reverse destruction releases the attachments first even
    // when a test does not reset them.
    std::unique_ptr<zyo::SliderParameterAttachment> knobAttachment;
    std::unique_ptr<ComboBoxChoiceAttachment> boxAttachment;
    std::unique_ptr<zyo::ButtonParameterAttachment> toggleAttachment;
};
} // namespace

// Random and extreme values, randomising, locking and menu commands on every control kind while
// audio renders on another thread: nothing crashes and no parameter turns non-finite.
TEST (ControlSafety, ExtremeValuesNeverReachTheParametersAsNonFinite)
{
    ProcessorRig rig;
    // The block size must match the 256-sample buffer that the audio thread passes in.
    rig.processor.prepareToPlay (48000.0, 256);
    ControlSet set (rig);

    // Captured by reference, so it has to outlive the thread; the join below ensures that.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        // The note starts in the first block only, as the buffer is cleared after each render, and
        // no note-off follows.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        while (running.load())
        {
            rig.processor.processBlock (block, midi);
            midi.clear();
        }
    });

    const double extremes[] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1.0e12, -1.0e12, 0.0, 0.5 };
    // A fixed seed gives the same sequence of values on each run.
    juce::Random random (42);
    for (int round = 0; round < 60; ++round)
    {
        for (auto* control : set.controls())
        {
            // The seven values repeat over the rounds: round 8 uses index 1, positive infinity.
            control->setValue (extremes[round % 7], juce::sendNotificationSync);
            // Covers -0.5 up to 1.5, so values fall on both sides of the 0 to 1 range.
            control->setValue (random.nextDouble() * 2.0 - 0.5, juce::sendNotificationAsync);
            control->randomize();
            // Locks in rounds 0, 3, 6 and so on. Coming last, the lock meets this round's menu
            // commands and mouse press and, unless one of those changes it, the next round's
            // values.
            control->setLocked (round % 3 == 0);
        }
        set.knob.getSlider().handleMenuResult (1);
        set.box.handleMenuResult (1);
        set.pad.handleMenuResult (1);
        // Coordinates run from -75 to 225 on a pad 150 wide and high, so presses also land up to
        // 75 pixels outside it.
        set.pad.mouseDown (mouseAt (set.pad, { random.nextFloat() * 300.0f - 75.0f, random.nextFloat() * 300.0f - 75.0f }));
        set.pad.mouseUp (mouseAt (set.pad, { 75.0f, 75.0f }));
        // Lets the asynchronous notifications arrive while audio is still rendering.
        pumpMessages (2);
    }

    running = false;
    // Joined before the checks, so no block is rendering while they read; a thread destroyed
    // unjoined would end the program.
    audio.join();
    pumpMessages (20);

    // Goes over all of the processor's parameters, not just the bound ones, so a bad value that
    // spread elsewhere would show too.
    for (auto* parameter : rig.processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (100);
    set.knobAttachment.reset();
    set.boxAttachment.reset();
    set.toggleAttachment.reset();
}

// A menu answered after its control is gone (an editor rebuilt by a theme change or closed by the
// host) does nothing.
TEST (ControlSafety, MenuResultsAfterTheControlIsGoneAreIgnored)
{
    const ScopedPointerLock pointer;
    ProcessorRig rig;
    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    window.addToDesktop (0);
    window.setVisible (true);

    {
        // Held by pointer in an inner scope, so the controls die at its closing brace while the
        // window, the rig and the open menus live on.
        auto set = std::make_unique<ControlSet> (rig);
        set->toggle.setSize (60, 60);
        window.addAndMakeVisible (set->knob);
        window.addAndMakeVisible (set->box);
        window.addAndMakeVisible (set->toggle);
        window.addAndMakeVisible (set->pad);

        set->knob.getSlider().showPopupMenuCustom();
        set->box.showPopupMenuCustom();
        set->toggle.getShapeButton().showPopupMenuCustom();
        set->pad.showPopupMenuCustom();
        EXPECT_TRUE (set->knob.getSlider().isMenuOpen());
        EXPECT_TRUE (set->toggle.getShapeButton().isMenuOpen());

        set->knobAttachment.reset();
        set->boxAttachment.reset();
        set->toggleAttachment.reset();
    }

    // Closing the menus now delivers their results with no control left to take them, and the
    // message loop runs so that late callbacks arrive within the test.
    dismissOpenMenus();
    // Reaching this line without a crash is the result being tested.
    SUCCEED();
}

// Hovering the ring lightens the arc colours of that paint only; the shared look-and-feel keeps its own.
TEST (ControlSafety, HoverPaintLeavesTheSharedLookAndFeelsColoursAlone)
{
    ThemeManager::getInstance().loadThemes();
    ProcessorRig rig;
    // Declared before the knob so that it outlives it; the knob also lets go of it at the end.
    DefaultLookAndFeel lookAndFeel;
    const auto track = lookAndFeel.findColour (juce::Slider::trackColourId);
    const auto background = lookAndFeel.findColour (juce::Slider::backgroundColourId);
    const auto negative = lookAndFeel.findColour (CustomLookAndFeel::negativeSliderFillerTrackId);

    MyRotarySlider knob;
    knob.setLookAndFeel (&lookAndFeel);
    std::unique_ptr<zyo::SliderParameterAttachment> attachment;
    knob.attachToParameter (attachment, "LADDER_RES", rig.state(), &rig.undo());
    knob.setSharedData (rig.shared());
    knob.setSize (100, 120);
    knob.setValue (0.7, juce::sendNotificationSync);
    auto& slider = knob.getSlider();
    // A point to the right of the centre at 0.45 of the diameter, which is 90% of the radius: for
    // a diameter of 80, 36 pixels out of 40.
    const auto ring = slider.getKnobSquare().getCentre().translated (0.45f * slider.getKnobDiameter(), 0.0f);
    // Empty modifiers make this a hover with no button held.
    slider.mouseMove (mouseAt (slider, ring, {}));
    // Without the ring flag both paintings would be plain and the comparison would prove nothing,
    // so the test stops here.
    ASSERT_TRUE (slider.isMouseOverRingFlag());

    const auto hovered = paintToImage (knob);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::trackColourId), track);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::backgroundColourId), background);
    EXPECT_EQ (lookAndFeel.findColour (CustomLookAndFeel::negativeSliderFillerTrackId), negative);

    // Moving to the centre takes the pointer off the ring, giving a baseline with the same value
    // and size.
    slider.mouseMove (mouseAt (slider, slider.getKnobSquare().getCentre(), {}));
    const auto plain = paintToImage (knob);
    int lighter = 0;
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
        {
            const auto a = hovered.getPixelAt (x, y), b = plain.getPixelAt (x, y);
            // The margin of 15 over the three summed channels ignores tiny differences: against a
            // plain sum of 300, a hovered pixel needs at least 316.
            if (a.getRed() + a.getGreen() + a.getBlue() > b.getRed() + b.getGreen() + b.getBlue() + 15)
                ++lighter;
        }
    EXPECT_GT (lighter, 50);

    knob.setLookAndFeel (nullptr);
    attachment.reset();
}
