#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

#include <atomic>
#include <thread>

using namespace zyo;
using namespace zyo::test;

namespace
{
// Sits on the MPE instrument: its callbacks run under the instrument's lock. From there it asks another
// thread whether the synth's voice lock is free, which it must be: the MIDI path takes the instrument's
// lock first and the voice lock second, so nobody may hold them the other way round.
struct VoiceLockProbe : juce::MPEInstrument::Listener
{
    explicit VoiceLockProbe (juce::CriticalSection& lockToProbe) : lock (lockToProbe) {}

    void noteReleased (juce::MPENote) override
    {
        bool free = false;
        std::thread other ([this, &free]
        {
            free = lock.tryEnter();
            if (free)
                lock.exit();
        });
        other.join();
        ++releases;
        heldAgainstOrder += free ? 0 : 1;
    }

    juce::CriticalSection& lock;
    int releases = 0, heldAgainstOrder = 0;
};
} // namespace

TEST (ProcessorLocks, PreparingReleasesNotesWithoutHoldingTheVoiceLock)
{
    ZYOAudioProcessor processor;
    VoiceLockProbe probe (processor.synth.getVoicesLock());
    processor.mpeInstrument.addListener (&probe);

    // A second prepare at the same rate, as hosts do when they restart playback with notes held.
    for (const double rate : { 48000.0, 48000.0, 44100.0 })
    {
        processor.prepareToPlay (rate, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = chordOfEight();
        processor.processBlock (buffer, midi);
    }
    processor.prepareToPlay (44100.0, 256);
    processor.mpeInstrument.removeListener (&probe);

    EXPECT_GT (probe.releases, 0);
    EXPECT_EQ (probe.heldAgainstOrder, 0);
}

// The wrappers hold the callback lock around every audio block; a state restore on another thread must
// finish while a block is running.
TEST (ProcessorLocks, RestoringAStateNeverWaitsForTheAudioCallback)
{
    ZYOAudioProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    juce::WaitableEvent restored;
    std::thread host;
    {
        const juce::ScopedLock audioBlock (processor.getCallbackLock());
        host = std::thread ([&]
        {
            processor.setStateInformation (state.getData(), (int) state.getSize());
            restored.signal();
        });
        EXPECT_TRUE (restored.wait (10000)) << "the restore waited for the audio callback lock";
    }
    host.join();
}
