/*
 * Drives a whole processor and reads the result from its synth, its output and its parameters. The
 * first tests check the state after construction, the path from parameter to engine and a rendered
 * chord; the next two run a writer thread against processBlock; the last follows a voice's
 * quaternion out to its parameters and back. In the threaded tests plain variables are shared only
 * across a join, and atomics carry the signals between running threads.
 */
#include <gtest/gtest.h>

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "processor/ProcessorTestRig.h"
#include "services/ZYOSingleton.h"

#include <atomic>
#include <thread>

using namespace zyo;

using namespace zyo::test;

TEST (ProcessorAudioPath, BuildsEightVoicesThatTheDefaultPresetSwitchesOn)
{
    ZYOAudioProcessor processor;
    ASSERT_EQ (processor.synth.getNumVoices(), 8);
    int monitored = 0;
    for (int d = 0; d < 8; ++d)
    {
        auto* voice = processor.synth.getVoice (d);
        EXPECT_EQ (voice->getVoiceIndex(), d);
        EXPECT_EQ (voice->getFilterType(), 0);
        EXPECT_TRUE (voice->isEnabled());
        monitored += voice->isMonitored() ? 1 : 0;
    }
    EXPECT_EQ (monitored, 1);

    // The defaults ask for 4x, which 44100 Hz allows.
    EXPECT_EQ (processor.oversamplingExponent, 2);
    // The factor is two to the power of the exponent, so 2 gives 4, and the oversampler itself has
    // to agree with both fields.
    EXPECT_EQ (processor.oversamplingFactor, 4.0f);
    ASSERT_NE (processor.oversampler, nullptr);
    EXPECT_EQ (processor.oversampler->getFactor(), 4u);
}

TEST (ProcessorAudioPath, ParametersReachTheEngine)
{
    ZYOAudioProcessor processor;
    setParameter (processor, "VOICE_STEALING_MODE", 3.0f);
    setParameter (processor, "VOICES_SHUFFLE", 0.0f);
    setParameter (processor, "VOICES_ENABLED_NUM_5", 1.0f);
    setParameter (processor, "OUT_SOFT_CLIP", 1.0f);
    setParameter (processor, "OUT_MAIN_LEVEL", -6.0f);
    // These two are read before any prepare or block, so they have to be in the synth by the time
    // setParameter returns.
    EXPECT_EQ (processor.synth.getStealingMode(), 3);
    EXPECT_FALSE (processor.synth.isShuffleOn());
    // A voice switch waits for the audio thread's next block.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // The number in the parameter's name is the zero-based voice index: VOICES_ENABLED_NUM_5 is
    // checked on getVoice (5).
    EXPECT_TRUE (processor.synth.getVoice (5)->isEnabled());
    EXPECT_TRUE (processor.synth.getOutStage().isSoftClipOn());
    EXPECT_NEAR (processor.synth.getOutStage().getLevelDb(), -6.0f, 0.01f);
}

TEST (ProcessorAudioPath, ChordRendersThroughTheProcessor)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);
    juce::MidiBuffer none;
    float peak = 0.0f;
    // The chord's own block is left out of the peak. The ten blocks after it are 5120 samples,
    // about 107 ms at 48000 Hz, which gives the attack time to rise above 0.01.
    for (int b = 0; b < 10; ++b)
    {
        processor.processBlock (buffer, none);
        ASSERT_TRUE (isFinite (buffer));
        peak = juce::jmax (peak, buffer.getMagnitude (0, 512));
    }
    EXPECT_GT (peak, 0.01f);
    // The empty buffers carry no note-off, so the whole chord is still held here and has to occupy
    // all eight voices.
    int active = 0;
    for (int d = 0; d < 8; ++d)
        active += processor.synth.getVoice (d)->isActive() ? 1 : 0;
    EXPECT_EQ (active, 8);
    EXPECT_EQ (processor.getLatencySamples(), 2) << "the default 4x reduction delays by two host samples";
}

// A second thread moves every automatable parameter and fires every retrigger while the audio thread
// renders.
TEST (ProcessorAudioPath, ParameterChangesFromAnotherThreadWhileRendering)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    processor.prepareToPlay (48000.0, 128);

    juce::StringArray ids { "OSC_TYPE_", "FILTER_TYPE", "LADDER_ENABLED", "LADDER_FREQ", "LADDER_RES", "LADDER_DRIVE",
                            "LADDER_KEYTRACK", "CONTOUR_AMOUNT", "CONTOUR_ADSR_ATTACK", "CONTOUR_ADSR_DECAY",
                            "CONTOUR_ADSR_SUSTAIN", "VCA_AMOUNT", "VCA_VEL_AMOUNT", "ADSR_AMOUNT", "ADSR_ATTACK",
                            "ADSR_DECAY", "ADSR_SUSTAIN", "ADSR_RELEASE", "ENVELOPE_CURVES", "OUT_DRIVE", "OUT_BALANCE",
                            "OUT_MAIN_LEVEL", "OUT_SOFT_CLIP", "ZYOSC_IP_", "ZYOSC_KM_", "ZYOSC_CLIP_", "ZYOSC_FREQ",
                            "ZYOSC_BITDEPTH_", "ZYOSC_DOWNSAMPLE_", "ZYOSC_BUCKET", "ZYOSC_RETRIG_MODE_",
                            "ZYOSC_QUAT_L_3", "NOISE_LEVEL_", "PORTAMENTO_TIME", "VOICE_OCTAVE_SWITCH_",
                            "VOICE_STEALING_MODE", "VOICES_SHUFFLE", "VOICES_ENABLED_NUM_2", "VOICES_ENABLED_NUM_6" };

    // And every other automatable parameter (the Xpander, Polyvoks, West Coast, VPS, LFO, noise
    // field, MPE and dual-slope ones included); the triggers are fired, pressed then released.
    juce::StringArray triggers;
    // Parameters without an id fail the cast and are skipped. The ids listed by hand are not added
    // twice, which matters because the list's length sets the number of rounds below.
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (parameter->isAutomatable())
                (ids::isTriggerParameter (withId->paramID) ? triggers : ids).addIfNotAlreadyThere (withId->paramID);
    ASSERT_GT (ids.size(), 150);
    for (const auto* prefix : { "XPANDER_", "POLYVOKS_", "LFO1_", "LFO2_", "DSLOPE1_", "PIM2_", "MPE_" })
        EXPECT_TRUE (ids.joinIntoString (" ").contains (prefix)) << prefix;
    EXPECT_GE (triggers.size(), 5);

    // Keeps the work near 12000 changes however many parameters exist: 200 ids would give 60
    // rounds. The lower limit of 1 keeps the mover busy even with a very long list.
    const int rounds = juce::jmax (1, 12000 / ids.size());
    // The mover spins on go until the audio loop is about to start, so that the changes overlap
    // the rendering; done tells that loop it may stop.
    std::atomic<bool> go { false }, done { false };
    // The lambda holds references to locals of the test, so it has to be joined before they go. No
    // ASSERT may stand between here and the join: it would return from the test, and destroying a
    // joinable std::thread terminates the process.
    std::thread mover ([&]
    {
        // juce::Random changes its state without a lock, so each thread has its own. The fixed
        // seeds repeat the values, though not how the two threads interleave.
        juce::Random random (1234);
        while (! go.load())
            std::this_thread::yield();
        for (int round = 0; round < rounds; ++round)
        {
            for (auto& id : ids)
                if (auto* parameter = processor.parameters.getParameter (id))
                    parameter->setValueNotifyingHost (random.nextFloat());
            for (auto& id : triggers)
                if (auto* parameter = processor.parameters.getParameter (id))
                {
                    // Up and straight down again, so every round presents a fresh press instead of
                    // a value that is already at 1.
                    parameter->setValueNotifyingHost (1.0f);
                    parameter->setValueNotifyingHost (0.0f);
                }
        }
        done.store (true);
    });

    juce::AudioBuffer<float> buffer (2, 128);
    juce::Random random (99);
    int blocks = 0;
    bool finite = true;
    go.store (true);
    // Runs until the mover has finished and at least 50 blocks are rendered, so a fast mover
    // cannot cut the audio side short.
    while (! done.load() || blocks < 50)
    {
        juce::MidiBuffer midi;
        // Note-ons come every third block and note-offs every fifth, with pitches drawn separately
        // from 36 to 95. Most note-offs therefore miss the held notes, and notes pile up beyond
        // the eight voices.
        if (blocks % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (60), (juce::uint8) 100), random.nextInt (128));
        if (blocks % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, 36 + random.nextInt (60)), random.nextInt (128));
        processor.processBlock (buffer, midi);
        // Collected in a flag and checked after the join, because a failing ASSERT here would
        // leave the thread running.
        finite = finite && isFinite (buffer);
        ++blocks;
    }
    mover.join();
    EXPECT_TRUE (finite);
    EXPECT_EQ (processor.synth.getNumVoices(), 8);
}

// The settings panel writes the pitch-bend ranges on the message thread while the audio thread
// reads them for every bend; both are atomic (the thread-sanitizer build checks it).
TEST (ProcessorAudioPath, PitchBendRangesChangeWhileBendsPlay)
{
    ZYOAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    // The config belongs to a process-wide singleton, so the old ranges are kept and put back at
    // the end; later tests in the same process would otherwise run with the last values written
    // here.
    auto& config = ZYOSingleton::getInstance()->config;
    const int classic = config.classicMidiPitchBendRange, mpe = config.mpePitchBendRange;

    std::atomic<bool> done { false };
    // A plain bool is enough: only the audio thread touches it until join, which makes its last
    // value visible here.
    bool finite = true;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        for (int block = 0; block < 200; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            // Steps through the 14-bit bend range in jumps of 997 and wraps: block 16 sends 15952,
            // block 17 sends 16949 - 16384 = 565.
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 997) % 16384), 1);
            processor.processBlock (buffer, midi);
            finite = finite && zyo::test::isFinite (buffer);
        }
        done = true;
    });

    static constexpr int classicRanges[] = { 1, 2, 7, 12, 24 }, mpeRanges[] = { 12, 24, 48 };
    // Writes without a pause for as long as the audio thread renders. The list lengths 5 and 3
    // share no factor, so 15 turns go through every pair of ranges.
    for (int i = 0; ! done.load(); ++i)
    {
        config.classicMidiPitchBendRange = classicRanges[i % 5];
        config.mpePitchBendRange = mpeRanges[i % 3];
    }
    audio.join();
    EXPECT_TRUE (finite);

    config.classicMidiPitchBendRange = classic;
    config.mpePitchBendRange = mpe;
}

TEST (ProcessorAudioPath, QuaternionTravelsBetweenVoiceAndItsParameters)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);

    auto* voice = processor.synth.getVoice (3);
    // Copies the voice's current quaternion into its four parameters. No block is rendered between
    // this and the reads below, so both sides describe the same moment.
    voice->storeQuaternionParameters();
    const auto q = voice->getZYOsc().getQuaternion();
    // The ids stand in the order of the quaternion's components, so ids[c] pairs with q[c] and K
    // is component 3.
    const char* const ids[] = { "ZYOSC_QUAT_L_3", "ZYOSC_QUAT_I_3", "ZYOSC_QUAT_J_3", "ZYOSC_QUAT_K_3" };
    for (size_t c = 0; c < 4; ++c)
    {
        auto* parameter = processor.parameters.getParameter (ids[c]);
        // getValue is normalised to 0..1 and has to be converted to the parameter's own range
        // before it can be compared with a component.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), q[c], 0.01f) << ids[c];
    }

    // A parameter change reaches the oscillator of its own voice only.
    setParameter (processor, "ZYOSC_QUAT_K_3", 0.75f);
    EXPECT_NEAR (voice->getZYOsc().getQuaternion()[3], 0.75f, 0.01f);
    // Voice 2 serves as the control: if the change went to every voice, the two components would
    // be equal.
    EXPECT_NE (processor.synth.getVoice (2)->getZYOsc().getQuaternion()[3], voice->getZYOsc().getQuaternion()[3]);
}
