/*
 * Drives each panel from panelFactories() through six rounds of extreme values, randomising,
 * locking, menus and resizes while a second thread renders audio from the same processor. The test
 * thread works the panel; the render thread reports back through atomics, a block count and a flag
 * for finite output. Lifetimes matter: the panel goes first, then the renderer joins its thread,
 * and the rig that owns the processor goes last.
 */
#include <gtest/gtest.h>

#include "controls/IParameterControl.h"
#include "controls/MyToggleButton.h"
#include "controls/Snapshot.h"
#include "panels/IGUIModule.h"
#include "panels/PanelFactories.h"
#include "panels/PanelTestRig.h"
#include "panels/VoicesSelectorGUI.h"
#include "processor/ProcessorTestRig.h"
#include "services/ZYOSingleton.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// Renders blocks with notes coming and going on its own thread until stopped.
struct AudioRenderer
{
    // The processor is patched and prepared before the thread starts, so processBlock() never runs
    // unprepared. The thread captures this, so the object must stay where it was built.
    explicit AudioRenderer (ZYOAudioProcessor& p) : processor (p)
    {
        configureEightVoiceEnvelopePatch (processor);
        processor.prepareToPlay (48000.0, 128);
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::Random random (7);
            for (int block = 0; ! stop.load(); ++block)
            {
                juce::MidiBuffer midi;
                // Notes start every third block and stop every fourth. Both pick a random note
                // from 36 to 83, so a note-off often misses and notes stay held.
                if (block % 3 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (48), (juce::uint8) 100), random.nextInt (128));
                if (block % 4 == 0)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 36 + random.nextInt (48)), random.nextInt (128));
                processor.processBlock (buffer, midi);
                // Sticky: once a block holds a non-finite sample the flag stays false to the end.
                finite = finite.load() && allFinite (buffer);
                blocks.fetch_add (1);
            }
        });
    }

    ~AudioRenderer()
    {
        // Stop has to be set before the join, or the loop would never end and join() would wait
        // forever.
        stop.store (true);
        thread.join();
    }

    ZYOAudioProcessor& processor;
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

// Values a control is pushed to: random ones inside the range, both ends, far outside, non-finite.
std::vector<double> valuesFor (const juce::RangedAudioParameter* parameter, juce::Random& random)
{
    // A control without a parameter is tested as if its range were 0 to 1.
    const auto range = parameter != nullptr ? parameter->getNormalisableRange() : juce::NormalisableRange<float> (0.0f, 1.0f);
    const auto inf = std::numeric_limits<double>::infinity();
    // For the range 0 to 1 this gives a random value, 0, 1, -1e9, 1e9 + 1, NaN, both infinities
    // and a second random value. The last one brings the control back into its range after the
    // non-finite ones.
    return { range.start + (range.end - range.start) * random.nextDouble(), range.start, range.end,
             range.start - 1.0e9, range.end + 1.0e9, std::nan (""), inf, -inf,
             range.start + (range.end - range.start) * random.nextDouble() };
}

struct PanelStress : ::testing::TestWithParam<PanelFactory>
{
};
} // namespace

TEST_P (PanelStress, RandomAndExtremeValuesLocksAndMenusWhileAudioRenders)
{
    const auto& factory = GetParam();
    PanelRig rig;
    ZYOSingleton::getInstance()->config.openGLEnabled = false;
    // Without a display only the menu step is left out; the rest still runs.
    const bool hasDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    std::unique_ptr<ScopedPointerLock> pointerLock;
    if (hasDisplay)
        pointerLock = std::make_unique<ScopedPointerLock>();

    auto& processor = rig.rig.processor;
    AudioRenderer audio (processor);

    auto panel = factory.create (rig.state(), rig.shared());
    panel->setSize (factory.width, factory.height);
    auto* module = dynamic_cast<IGUIModule*> (panel.get());
    juce::Random random (42);

    for (int round = 0; round < 6; ++round)
    {
        if (module != nullptr)
        {
            for (auto* control : module->getControls())
                for (const auto value : valuesFor (rig.state().getParameter (control->getParameterID()), random))
                {
                    // Synchronous notification asks for the listeners to run before the next value
                    // is pushed, so values are not merged.
                    control->setValue (value, juce::sendNotificationSync);
                    control->getValueText();
                }

            // Randomising runs once unlocked and once fully locked. The round ends unlocked, so
            // the next one starts with free controls.
            module->randomizeModule();
            module->setModuleLocked (true);
            EXPECT_TRUE (module->isModuleFullyLocked());
            module->randomizeModule();
            module->setModuleLocked (false);
            EXPECT_FALSE (module->isAnyControlLocked());
            module->getAvoidanceAreas();
            module->getNoGoAreas();
        }
        else if (auto* voices = dynamic_cast<VoicesSelectorGUI*> (panel.get()))
        {
            // Voices are drawn at random, so one may be clicked twice and another not at all.
            // triggerClick() only posts the click; the message pumping further down delivers it.
            for (int v = 0; v < VoicesSelectorGUI::kNumVoices; ++v)
                voices->getVoiceButton (random.nextInt (VoicesSelectorGUI::kNumVoices)).getShapeButton().triggerClick();
            voices->getShuffleButton().getShapeButton().triggerClick();
        }

        if (hasDisplay && factory.openMenu)
        {
            factory.openMenu (*panel);
            pumpMessages (10);
            closePopupMenus();
        }

        panel->setSize (random.nextInt (factory.width * 2), random.nextInt (factory.height * 2));
        // Even rounds paint at zero width, odd rounds at the normal size.
        panel->setSize (round % 2 == 0 ? 0 : factory.width, factory.height);
        paintToImage (*panel);
        pumpMessages (15);
    }

    // The panel is destroyed while audio still renders, and the pumping afterwards delivers
    // messages it may have left queued.
    panel.reset();
    pumpMessages (20);
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_TRUE (audio.finite.load());

    // Whatever was pushed in, NaN and infinities included, each parameter must end with a
    // normalised value from 0 to 1.
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << parameter->getName (64);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPanel, PanelStress, ::testing::ValuesIn (panelFactories()),
                          [] (const ::testing::TestParamInfo<PanelFactory>& testInfo) { return testInfo.param.name.toStdString(); });
