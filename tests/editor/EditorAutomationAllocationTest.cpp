#include <gtest/gtest.h>

#include "editor/PluginEditorContent.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "support/AllocationCounter.h"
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
} // namespace

// A host automates from its audio thread, so every parameter listener runs there: the engine's,
// the editor's controls and panels, the editor content's. With the editor open and its message
// loop running, the audio thread sets every automatable parameter (the module types included) to
// a random value before each block while a chord plays: it allocates nothing and locks no mutex
// that another thread locks meanwhile. The editor still follows on the message thread.
TEST (EditorAutomation, AudioThreadAutomationWithTheEditorOpenNeitherAllocatesNorSharesALock)
{
    installThemeSystem();
    installEditor();
    ZYOAudioProcessor processor;
    constexpr int kBlock = 256;
    processor.prepareToPlay (48000.0, kBlock);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* content = dynamic_cast<PluginEditorContent*> (editor->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    pumpMessages (50);

    juce::Array<juce::AudioProcessorParameter*> automated;
    for (auto* parameter : processor.getParameters())
        if (parameter->isAutomatable())
            automated.add (parameter);
    ASSERT_GT (automated.size(), 150);

    juce::AudioBuffer<float> buffer (2, kBlock);
    BlockMidi midi;
    juce::Random random (2026);
    const auto automateAndRender = [&] (int block)
    {
        for (auto* parameter : automated)
            parameter->setValueNotifyingHost (random.nextFloat());
        processor.processBlock (buffer, midi.forBlock (block));
    };

    // First touches (the logger's first line, the modulation rings) happen once, before counting.
    for (int block = 0; block < 16; ++block)
        automateAndRender (block);
    pumpMessages (50);

    std::atomic<bool> done { false };
    std::size_t allocations = 0, sharedLocks = 0, lockWaits = 0;
    bool finite = true;
    std::thread audio ([&]
    {
        {
            const ScopedAllocationCount count;
            const ScopedLockWatch locks;
            for (int block = 1; block <= 400; ++block)
            {
                automateAndRender (block);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < kBlock; ++i)
                        finite = finite && std::isfinite (buffer.getSample (channel, i));
                // Let the message thread pick up between blocks, as a real-time callback does.
                std::this_thread::yield();
            }
            allocations = count.getCount();
            sharedLocks = locks.getSharedLockCount();
            lockWaits = locks.getWaitCount();
        }
        done = true;
    });

    while (! done.load())
        pumpMessages (2);
    audio.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (sharedLocks, 0u);
    EXPECT_EQ (lockWaits, 0u);
    EXPECT_TRUE (finite);

    // The editor shows the last types the audio thread set.
    const auto choice = [&processor] (const char* id)
    {
        auto* parameter = processor.parameters.getParameter (id);
        return (int) parameter->convertFrom0to1 (parameter->getValue());
    };
    const auto wantedOscillator = choice ("OSC_TYPE_") >= 3 ? 1 : choice ("OSC_TYPE_");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content->currentOscillatorType == wantedOscillator
                                                 && content->currentFilterType == choice ("FILTER_TYPE"); },
                                    2000));
    editor.reset();
}
