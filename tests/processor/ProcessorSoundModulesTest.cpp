/*
 * Plays chords through whole processors to check that oscillator and filter choices take effect in
 * the voices, in the output and in the modules' parameters. The tests share one path: a patch is
 * set through the host parameters, audio is prepared, a chord is rendered, and then the samples or
 * the voices' own modules are inspected.
 */
#include <gtest/gtest.h>

#include "processor/ProcessorTestRig.h"

using namespace zyo;

using namespace zyo::test;

namespace
{
constexpr int kBlock = 256;

// Compares pointers, so the order of the two arrays fixes what a selection index means: oscillator
// 1 has to be the voice's VPS module and filter 3 its Polyvoks module.
void expectSelected (ZYOAudioProcessor& processor, const SoundModuleSelection& s)
{
    for (int d = 0; d < processor.synth.getNumVoices(); ++d)
    {
        auto* voice = processor.synth.getVoice (d);
        zyo::OscBase* const oscillators[] = { &voice->getZYOsc(), &voice->getVPSOsc(), &voice->getNoiseOsc() };
        zyo::FilterBase* const filters[] = { &voice->getLadder(), &voice->getXpander(), &voice->getWestCoast(),
                                             &voice->getPolyvoks() };
        EXPECT_EQ (voice->getCurrentOscillator(), oscillators[s.oscillator]) << "voice " << d;
        EXPECT_EQ (voice->getCurrentFilter(), filters[s.filter]) << "voice " << d;
    }
}
} // namespace

TEST (ProcessorSoundModules, EveryOscillatorAndFilterTypeRendersFiniteSound)
{
    for (const int oversampling : { 2, 0 })
    {
        ScopedOversamplingSettings settings (oversampling);
        for (const auto& s : kSoundModuleSelections)
        {
            SCOPED_TRACE (testing::Message() << "oscillator " << s.oscillator << ", filter " << s.filter
                                             << ", oversampling setting " << oversampling);
            ZYOAudioProcessor processor;
            configureEightVoiceEnvelopePatch (processor);
            selectSoundModules (processor, s.oscillator, s.filter);
            processor.prepareToPlay (48000.0, kBlock);

            juce::AudioBuffer<float> buffer (2, kBlock);
            const auto level = renderChord (processor, buffer, 20);
            expectSelected (processor, s);
            // A NaN level fails here too, since comparisons with NaN are false. The bound below
            // looks at the samples left in the buffer and catches output that runs away.
            EXPECT_GT (level, 1.0e-3);
            EXPECT_LT (buffer.getMagnitude (0, kBlock), 8.0f);
        }
    }
}

// The selections change the sound, not only the pointers: each pair of oscillators differs in its output.
TEST (ProcessorSoundModules, OscillatorTypesSoundDifferent)
{
    std::vector<juce::AudioBuffer<float>> outputs;
    for (int oscillator = 0; oscillator < 3; ++oscillator)
    {
        ZYOAudioProcessor processor;
        configureEightVoiceEnvelopePatch (processor);
        // The ladder is turned off so that its filtering cannot narrow the differences between the
        // oscillators.
        setParameter (processor, "LADDER_ENABLED", 0.0f);
        selectSoundModules (processor, oscillator, 0);
        processor.prepareToPlay (48000.0, kBlock);
        // The chord is rendered straight into the newest buffer; the reference from back() is used
        // up before the next emplace_back may move the buffers.
        outputs.emplace_back (2, kBlock);
        renderChord (processor, outputs.back(), 8);
    }

    // Visits the pairs 0-1, 0-2 and 1-2 and takes the mean absolute difference of the left channel
    // over one block.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
        {
            double difference = 0.0;
            for (int i = 0; i < kBlock; ++i)
                difference += std::abs (outputs[(size_t) a].getSample (0, i) - outputs[(size_t) b].getSample (0, i));
            EXPECT_GT (difference / kBlock, 1.0e-3) << a << " vs " << b;
        }
}

// Each voice's new modules listen to their own parameters through the processor.
TEST (ProcessorSoundModules, ParametersReachTheModulesOfEveryVoice)
{
    ZYOAudioProcessor processor;
    configureEightVoiceEnvelopePatch (processor);
    setParameter (processor, "VPS_SPREAD_", 0.25f);
    setParameter (processor, "VPS_SUB_MODE_", 3.0f);
    setParameter (processor, "LISSAJOU_RATIO_", 2.5f);
    setParameter (processor, "XPANDER_MODE", 5.0f);
    setParameter (processor, "XPANDER_FREQ", 500.0f);
    setParameter (processor, "WESTCOAST_DRIVE", 3.0f);
    setParameter (processor, "WESTCOAST_LPG_POLES", 0.0f);
    setParameter (processor, "POLYVOKS_FREQ", 700.0f);
    processor.prepareToPlay (48000.0, kBlock);

    // West Coast and Polyvoks are made current and rendered in turn before their parameters are
    // read. The Xpander is not selected here, yet its mode and cutoff must arrive as well.
    for (const int filter : { 2, 3 })
    {
        selectSoundModules (processor, 1, filter);
        juce::AudioBuffer<float> buffer (2, kBlock);
        renderChord (processor, buffer, 4);
    }

    for (int d = 0; d < 8; ++d)
    {
        auto* voice = processor.synth.getVoice (d);
        auto& vps = voice->getVPSOsc();
        EXPECT_FLOAT_EQ (vps.getParameterValue (zyo::VPSOsc::spread), 0.25f) << d;
        EXPECT_FLOAT_EQ (vps.getParameterValue (zyo::VPSOsc::subMode), 3.0f) << d;
        EXPECT_NEAR (vps.getLissajous().getParameterValue (zyo::LissajouOsc::ratio), 2.5f, 0.001f) << d;
        EXPECT_EQ (voice->getXpander().getMode(), 5) << d;
        EXPECT_NEAR (voice->getXpander().getCutoffTarget(), 500.0f, 0.01f) << d;
        EXPECT_EQ (voice->getWestCoast().getParams().lpgPoles, 0) << d;
        EXPECT_NEAR (voice->getWestCoast().getParams().drive[0], 3.0f, 0.01f) << d;
        EXPECT_NEAR (voice->getPolyvoks().getParams().cutoff[0], 700.0f, 0.1f) << d;
    }
}

// The default preset spreads the VPS lanes across the stereo field: held notes are wide, not mono.
TEST (ProcessorSoundModules, TheDefaultSoundIsWide)
{
    for (const int oversampling : { 0, 2 })
    {
        SCOPED_TRACE (testing::Message() << "oversampling setting " << oversampling);
        ScopedOversamplingSettings settings (oversampling);
        ZYOAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        auto midi = chordOfEight();
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (int b = 0; b < 60; ++b)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
            // The first 20 blocks hold the onset of the notes and are left out; the sums cover the
            // 40 blocks after it.
            if (b < 20)
                continue;
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const double l = buffer.getSample (0, i), r = buffer.getSample (1, i);
                lr += l * r;
                ll += l * l;
                rr += r * r;
            }
        }
        ASSERT_GT (ll, 0.0);
        ASSERT_GT (rr, 0.0);
        // This is the normalised correlation of left and right. Identical channels give 1,
        // unrelated ones come near 0 and inverted ones give -1, so a mono sound fails. The
        // assertions above keep the divisor from being zero.
        EXPECT_LT (lr / std::sqrt (ll * rr), 0.5);
    }
}
