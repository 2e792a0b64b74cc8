/*
 * Checks that the engine can render at a raised rate without the host noticing anything but a
 * small, correctly reported delay. prepareToPlay picks a power-of-two factor from the host rate,
 * the setting and a rate limit; the synth then runs at the raised rate and a chain brings its
 * output back down to the host rate. The tests cover the choice of factor, the latency against a
 * measured delay, reuse of the chain, pitch, note timing, and blocks with stray events or no
 * preparation. Settings are put in place before the processor is created and stay in force until
 * it is gone.
 */
#include <gtest/gtest.h>

#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "processor/ProcessorTestRig.h"

#include <cmath>

using namespace zyo;

using namespace zyo::test;

namespace
{
// Delay the chain reports, in host samples.
float chainLatency (const AudioBufferOverSamplerSampler<float>& chain)
{
    // The value is fractional, so callers round it before comparing it with the whole number of
    // samples reported to the host.
    return chain.getReductionLatencyInSamples();
}

// Voice 0 alone, opened by its envelope with a fast attack.
void configureSingleVoice (ZYOAudioProcessor& processor)
{
    // Has to come first, since it resets the parameters that the lines below set. With VCA_AMOUNT
    // at 0 and ADSR_AMOUNT at 1, the level comes from the envelope.
    startFromLayoutDefaults (processor);
    setParameter (processor, "VCA_AMOUNT", 0.0f);
    setParameter (processor, "ADSR_AMOUNT", 1.0f);
    setParameter (processor, "ADSR_ATTACK", 0.001f);
    setParameter (processor, "ADSR_SUSTAIN", 1.0f);
    setParameter (processor, "OUT_DRIVE", 0.0f);
}

// Searches the left channel only. Returns -1 when no sample exceeds the threshold, which callers
// must rule out before using the result as a position.
int firstSampleAbove (const juce::AudioBuffer<float>& buffer, float threshold)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (0, i)) > threshold)
            return i;
    return -1;
}
} // namespace

TEST (ProcessorOversampling, FactorFollowsTheSettingTheRateAndTheLimit)
{
    struct Case { double rate; int setting; int limit; int exponent; };
    // The exponent is the largest one up to the setting that keeps the raised rate within the
    // limit, and never below 0. At 50000 Hz, 4x gives exactly 200000 and is kept; at 50001 Hz it
    // gives 200004, so the factor drops to 2x. A limit of 0 leaves the host rate.
    const Case cases[] = {
        { 44100.0, 2, 200000, 2 }, { 48000.0, 2, 200000, 2 }, { 50000.0, 2, 200000, 2 }, // equal to the limit: kept
        { 50001.0, 2, 200000, 1 }, { 88200.0, 2, 200000, 1 }, { 96000.0, 2, 200000, 1 },
        { 100001.0, 2, 200000, 0 }, { 192000.0, 2, 200000, 0 }, { 48000.0, 0, 200000, 0 },
        { 48000.0, 2, 0, 0 },      { 44100.0, 3, 400000, 3 }, { 48000.0, 4, 8000000, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, setting " << c.setting << ", limit " << c.limit);
        ScopedOversamplingSettings settings (c.setting, c.limit);
        ZYOAudioProcessor processor;
        processor.prepareToPlay (c.rate, 256);

        const auto factor = 1 << c.exponent;
        EXPECT_EQ (processor.oversamplingExponent, c.exponent);
        EXPECT_EQ (processor.oversamplingFactor, (float) factor);
        EXPECT_DOUBLE_EQ (processor.synth.getSampleRate(), c.rate * factor);
        EXPECT_DOUBLE_EQ (processor.synth.getVoice (3)->getSampleRate(), c.rate * factor);

        if (c.exponent > 0)
        {
            ASSERT_NE (processor.oversampler, nullptr);
            EXPECT_EQ (processor.oversampler->getFactor(), (size_t) factor);
            EXPECT_EQ (processor.getLatencySamples(), juce::roundToInt (chainLatency (*processor.oversampler)));
            EXPECT_GT (processor.getLatencySamples(), 0);
        }
        else
        {
            EXPECT_EQ (processor.getLatencySamples(), 0);
        }
    }
}

namespace
{
// The delay of what the synth renders at the raised rate until it reaches the host, in host samples:
// a smooth pulse goes through the processor's own chain and its centre of mass is compared.
double measuredChainDelay (ZYOAudioProcessor& processor, int hostBlock)
{
    // At exponent 0 the chain is not in the signal path and may not even exist, so it must not be
    // touched.
    if (processor.oversamplingExponent < 1)
        return 0.0;

    auto& chain = *processor.oversampler;
    // The pulse is written straight into the buffer the synth would fill, so its position is known
    // exactly and no envelope or oscillator blurs the measurement.
    auto& raised = *chain.getOversampledBuffer();
    const auto factor = (double) chain.getFactor();
    // For a block of 512 the centre is sample 128. At a width of 3 the pulse has faded to
    // practically nothing at both ends, and 384 samples remain for the delayed copy.
    const double centre = hostBlock / 4, width = 3.0;

    const auto raisedLength = (int) (hostBlock * factor);
    for (int c = 0; c < raised.getNumChannels(); ++c)
        for (int i = 0; i < raisedLength; ++i)
        {
            // i / factor turns a raised-rate index into host samples: at 4x, index 512 lands on
            // 128, the peak.
            const auto t = (i / factor - centre) / width;
            raised.setSample (c, i, (float) std::exp (-0.5 * t * t));
        }

    juce::AudioBuffer<float> host (2, hostBlock);
    chain.processSamplesDown (host);

    // The centre of mass resolves fractions of a sample, which a search for the peak could not. If
    // it comes out at 130.3 for a pulse centred on 128, the delay is 2.3.
    double mass = 0.0, moment = 0.0;
    for (int i = 0; i < hostBlock; ++i)
    {
        mass += host.getSample (0, i);
        moment += i * (double) host.getSample (0, i);
    }
    return moment / mass - centre;
}
} // namespace

TEST (ProcessorOversampling, ReportedLatencyIsTheMeasuredDelay)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int setting : { 0, 1, 2, 3, 4 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, setting " << setting);
            // The limit is far above the highest rate reached here, 192000 x 16 = 3072000, so the
            // setting alone decides the factor.
            ScopedOversamplingSettings settings (setting, 8000000);
            ZYOAudioProcessor processor;
            processor.prepareToPlay (rate, 512);
            ASSERT_EQ (processor.oversamplingExponent, setting);

            const auto delay = measuredChainDelay (processor, 512);
            // The host gets a whole number of samples, so rounding alone can cost up to 0.5. The
            // unrounded value of the chain is held to 0.05 below.
            EXPECT_NEAR ((double) processor.getLatencySamples(), delay, 0.5);
            if (setting > 0)
            {
                EXPECT_NEAR (chainLatency (*processor.oversampler), delay, 0.05);
            }
        }
    }

    // The default setting at the common rates.
    ZYOAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.oversamplingFactor, 4.0f);
    EXPECT_EQ (processor.getLatencySamples(), 2);
}

TEST (ProcessorOversampling, ChainIsRebuiltOnlyWhenTheRateChanges)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    processor.prepareToPlay (48000.0, 256);
    // Kept only to compare addresses; it must not be dereferenced once a rate change may have
    // replaced the chain.
    auto* first = processor.oversampler.get();
    ASSERT_NE (first, nullptr);

    processor.prepareToPlay (48000.0, 1024);
    EXPECT_EQ (processor.oversampler.get(), first) << "same rate, new block size: prepared again, not rebuilt";
    // The first stage doubles the block, 1024 to 2048, and the second doubles it again to 4096.
    // Both must grow with the new block size.
    EXPECT_EQ (processor.oversampler->getStage (0)->buffer.getNumSamples(), 2048);
    EXPECT_EQ (processor.oversampler->getOversampledBuffer()->getNumSamples(), 4096);

    processor.prepareToPlay (96000.0, 256);
    ASSERT_NE (processor.oversampler, nullptr);
    EXPECT_EQ (processor.oversampler->getFactor(), 2u);

    // Too fast for any oversampling: the host-rate path renders, the unused chain stays.
    processor.prepareToPlay (192000.0, 256);
    EXPECT_EQ (processor.oversamplingExponent, 0);
    EXPECT_NE (processor.oversampler, nullptr);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    juce::AudioBuffer<float> buffer (2, 256);
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);
    juce::MidiBuffer none;
    processor.processBlock (buffer, none);
    EXPECT_TRUE (isFinite (buffer));
    EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);
}

// A plain cosine from the VPS oscillator (anti-aliasing off, d = v = 0.5, no spread) must keep its pitch
// whatever rate the engine runs at.
TEST (ProcessorOversampling, PitchIsTheSameWithAndWithoutOversampling)
{
    for (const int setting : { 0, 1, 2 })
    {
        ScopedOversamplingSettings settings (setting);
        ZYOAudioProcessor processor;
        configureSingleVoice (processor);
        setParameter (processor, "OSC_TYPE_", 1.0f);
        setParameter (processor, "VPS_AA_ENABLED_", 0.0f);
        setParameter (processor, "LADDER_ENABLED", 0.0f);
        processor.prepareToPlay (48000.0, 480);
        ASSERT_EQ (processor.oversamplingExponent, setting);

        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        // Note 69 is A4, 440 Hz, which gives the number of crossings expected in one second.
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        juce::MidiBuffer none;
        // These ten blocks, 100 ms, let the attack and the chain's delay pass before counting
        // starts.
        for (int b = 0; b < 10; ++b)
            processor.processBlock (buffer, none);

        // One second: count the upward zero crossings.
        int crossings = 0;
        // Starting from the last sample already rendered keeps a crossing at the block boundary
        // from being missed.
        float previous = buffer.getSample (0, 479);
        for (int b = 0; b < 100; ++b)
        {
            processor.processBlock (buffer, none);
            for (int i = 0; i < 480; ++i)
            {
                const auto x = buffer.getSample (0, i);
                // Strictly below, then zero or above: a sample that is exactly zero on the way up
                // counts once, not twice.
                crossings += (previous < 0.0f && x >= 0.0f) ? 1 : 0;
                previous = x;
            }
        }
        // One crossing either way depends on where in the cycle the second begins.
        EXPECT_NEAR (crossings, 440, 1) << "setting " << setting;
    }
}

TEST (ProcessorOversampling, NoteStartsAtItsHostSampleOffset)
{
    struct Case { int prepared, host, offset; };
    // Host blocks may be longer or shorter than the prepared size. In the second case offset 700
    // lies beyond two prepared lengths of 256; in the fourth the note falls on the last sample of
    // its block, so its sound appears in the next one.
    const Case cases[] = { { 512, 512, 300 }, { 256, 1024, 700 }, { 64, 64, 40 }, { 128, 100, 99 }, { 128, 1000, 130 } };

    for (const int setting : { 2, 0 })
    {
        ScopedOversamplingSettings settings (setting);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "setting " << setting << ", blocks " << c.prepared << "/" << c.host
                                             << ", offset " << c.offset);
            ZYOAudioProcessor processor;
            configureSingleVoice (processor);
            processor.prepareToPlay (48000.0, c.prepared);

            // The note's block and the next one, end to end.
            juce::AudioBuffer<float> buffer (2, c.host), output (1, 2 * c.host);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), c.offset);
            processor.processBlock (buffer, midi);
            output.copyFrom (0, 0, buffer, 0, 0, c.host);
            // Without this the second block would start the note again.
            midi.clear();
            processor.processBlock (buffer, midi);
            output.copyFrom (0, c.host, buffer, 0, 0, c.host);

            const auto onset = firstSampleAbove (output, 1.0e-7f);
            ASSERT_GE (onset, 0) << "the note sounds";
            EXPECT_GE (onset, c.offset);
            // The onset may lag by the reported latency plus two samples for the attack to pass
            // the threshold. With a latency of 2, a note at 300 must show between 300 and 304.
            EXPECT_LE (onset, c.offset + processor.getLatencySamples() + 2);
        }
    }
}

TEST (ProcessorOversampling, NoteEventsOutsideTheBlockAreLeftAlone)
{
    ZYOAudioProcessor processor;
    configureSingleVoice (processor);
    processor.prepareToPlay (48000.0, 128);

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    // Valid offsets here run from 0 to 127. One event lies before the block and one exactly at its
    // end; moving either to the nearest valid sample would start a voice and fail the checks
    // below.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), -3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 128);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
    EXPECT_FALSE (processor.synth.getVoice (0)->isActive());
}

TEST (ProcessorOversampling, UnpreparedOversampledBlocksStaySilent)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    // The exponent is already 2 before any prepareToPlay, so the block takes the oversampled path
    // with a chain that is not ready.
    ASSERT_EQ (processor.oversamplingExponent, 2);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.applyGain (0.0f);
    // A non-zero input sample shows that the processor clears the buffer itself instead of leaving
    // the input in place.
    buffer.setSample (0, 0, 1.0f);
    auto midi = chordOfEight();
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f) << "cleared, nothing rendered";
}
