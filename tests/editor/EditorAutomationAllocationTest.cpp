#include <gtest/gtest.h>

#include "editor/PluginEditorContent.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "services/ZYOSingleton.h"
#include "support/MessageLoop.h"
#include "themes/ThemeSystem.h"

#include <atomic>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// A chord that starts before counting and is held, with expression moving every fourth block.
// (Starting and ending notes is left out: the framework's MPE instrument resizes its note list.)
struct BlockMidi
{
    BlockMidi()
    {
        for (int n = 0; n < 4; ++n)
            chordOn.addEvent (juce::MidiMessage::noteOn (1, 48 + 4 * n, (juce::uint8) 100), 8 * n);
        expression.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 3);
        expression.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 40);
        expression.addEvent (juce::MidiMessage::controllerEvent (1, 74, 20), 80);
        expression.addEvent (juce::MidiMessage::channelPressureChange (1, 64), 120);
    }

    juce::MidiBuffer& forBlock (int block)
    {
        if (block == 0)
            return chordOn;
        return block % 4 == 0 ? expression : none;
    }

    juce::MidiBuffer chordOn, expression, none;
};

// A host's audio thread at work: before each block it gives every automated parameter a random
// value, then renders with a held chord. Its blocks run counted (allocations) and watched (locks)
// while the message thread does what a test asks.
struct HostRig
{
    static constexpr int kBlock = 256;

    explicit HostRig (bool automateTypes)
    {
        installThemeSystem();
        installEditor();
        processor.prepareToPlay (48000.0, kBlock);
        for (auto* parameter : processor.getParameters())
            if (parameter->isAutomatable())
                if (automateTypes || (parameter != processor.parameters.getParameter ("OSC_TYPE_")
                                      && parameter != processor.parameters.getParameter ("FILTER_TYPE")))
                    automated.add (parameter);

        // First touches (the logger's first line, the modulation rings) happen once, before counting.
        for (int block = 0; block < 16; ++block)
            automateAndRender (block);
    }

    void automateAndRender (int block)
    {
        for (auto* parameter : automated)
            parameter->setValueNotifyingHost (random.nextFloat());
        processor.processBlock (buffer, midi.forBlock (block));
    }

    // Renders on an audio thread, at least minimumBlocks blocks and until the message thread has
    // run meanwhile(); the message thread then runs its loop until the audio thread is done.
    template <typename MessageThreadWork>
    void playWhile (int minimumBlocks, MessageThreadWork&& meanwhile)
    {
        std::atomic<bool> done { false }, workDone { false };
        std::thread audio ([&]
        {
            {
                const ScopedAllocationCount count;
                const ScopedLockWatch locks;
                for (int block = 1; block <= minimumBlocks || ! workDone.load(); ++block)
                {
                    automateAndRender (block);
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = 0; i < kBlock; ++i)
                            finite = finite && std::isfinite (buffer.getSample (channel, i));
                    // Let the message thread run between blocks, as a real-time callback does.
                    std::this_thread::yield();
                }
                allocations = count.getCount();
                sharedLocks = locks.getSharedLockCount();
                lockWaits = locks.getWaitCount();
            }
            done = true;
        });

        meanwhile();
        workDone = true;
        while (! done.load())
            pumpMessages (2);
        audio.join();
    }

    ZYOAudioProcessor processor;
    juce::Array<juce::AudioProcessorParameter*> automated;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    BlockMidi midi;
    juce::Random random { 2026 };
    std::size_t allocations = 0, sharedLocks = 0, lockWaits = 0;
    bool finite = true;
};
} // namespace

// A host automates from its audio thread, so every parameter listener runs there: the engine's,
// the editor's controls and panels, the editor content's. With the editor open and its message
// loop running, the audio thread sets every automatable parameter (the module types included) to
// a random value before each block while a chord plays: it allocates nothing and locks no mutex
// that another thread locks meanwhile. The editor still follows on the message thread.
TEST (EditorAutomation, AudioThreadAutomationWithTheEditorOpenNeitherAllocatesNorSharesALock)
{
    HostRig rig (true);
    ASSERT_GT (rig.automated.size(), 150);
    std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor.createEditorIfNeeded());
    auto* content = dynamic_cast<PluginEditorContent*> (editor->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    pumpMessages (50);

    rig.playWhile (400, [] {});

    EXPECT_EQ (rig.allocations, 0u);
    EXPECT_EQ (rig.sharedLocks, 0u);
    EXPECT_EQ (rig.lockWaits, 0u);
    EXPECT_TRUE (rig.finite);

    // The editor shows the last types the audio thread set.
    const auto choice = [&rig] (const char* id)
    {
        auto* parameter = rig.processor.parameters.getParameter (id);
        return (int) parameter->convertFrom0to1 (parameter->getValue());
    };
    const auto wantedOscillator = choice ("OSC_TYPE_") >= 3 ? 1 : choice ("OSC_TYPE_");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content->currentOscillatorType == wantedOscillator
                                                 && content->currentFilterType == choice ("FILTER_TYPE"); },
                                    2000));
    editor.reset();
}

// Building, showing and closing the editor takes no lock that the audio thread takes, even while
// a host automates every parameter (a parameter calls its listeners under its own lock, which
// adding and removing a listener takes too): the editor opens and closes three times while the
// audio thread plays. The module types stay put here; switching panels has tests of its own.
TEST (EditorAutomation, BuildingShowingAndClosingTheEditorSharesNoLockWithTheAudioThread)
{
    auto& config = ZYOSingleton::getInstance()->config;
    const auto openGL = config.openGLEnabled;
    config.openGLEnabled = false;
    const auto onDesktop = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();

    HostRig rig (false);
    rig.playWhile (300, [&rig, onDesktop]
    {
        for (int round = 0; round < 3; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor.createEditorIfNeeded());
            if (onDesktop)
                editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            pumpMessages (60);
            editor.reset();
            pumpMessages (20);
        }
    });

    EXPECT_EQ (rig.sharedLocks, 0u);
    EXPECT_EQ (rig.lockWaits, 0u);
    EXPECT_EQ (rig.allocations, 0u);
    EXPECT_TRUE (rig.finite);
    config.openGLEnabled = openGL;
}
