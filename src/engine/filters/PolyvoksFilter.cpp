/*
 * Turns parameters, note pitch and modulation into per-sample cutoff, resonance, chaos and drive
 * for the channels, which do the filtering itself. Values handed over reach applyParameter when
 * prepare or process takes them up, and mostly become ramp targets. For each piece of a block,
 * renderControls then steps the ramps, applies modulation and key tracking, and writes clamped
 * results to the shared params. prepare has to run before process, since it sizes those arrays and
 * sets the ramp length.
 */
#include "engine/filters/PolyvoksFilter.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr double kRampSeconds = 0.003;
constexpr juce::int64 kLeftOffsetSeed = 12345;
constexpr juce::int64 kRightOffsetSeed = 54321;
// Caps a draw just below 1, so that draw * 0.2 - 0.1 stays under the upper bound of 0.1.
constexpr float kMaxOffsetDraw = 0.9999999f;
}

PolyvoksFilter::PolyvoksFilter()
    : PairedChannelFilter (kListenedParameters, new PolyvoksParams<float>())
{
}

PolyvoksFilter::~PolyvoksFilter() = default;

void PolyvoksFilter::updateModulationIndices()
{
    findDestinationIndices (kListenedParameters, destinations);
}

void PolyvoksFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Pending values go in first: the smoother resets below jump to the current targets, so
    // playback starts on them instead of ramping towards them.
    applyPendingParameters();
    sampleRate = (float) spec.sampleRate;

    // Whole samples, rounded down: 44100 Hz gives 132.3, so 132 steps.
    const auto rampLength = (int) std::floor (spec.sampleRate * kRampSeconds);
    for (auto* smoother : { &cutoff, &resonance, &chaos, &drive })
        smoother->reset (rampLength);

    prepareChannels (spec);
    reset();
}

void PolyvoksFilter::reset()
{
    channels.reset();
    for (auto* smoother : { &cutoff, &resonance, &chaos, &drive })
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());
}

void PolyvoksFilter::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    applyPendingParameters();

    auto block = processContext.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();

    if (processContext.isBypassed || enabled == 0)
    {
        // The ramps move on by the block's length, so they are where they would have been had the
        // filter run.
        for (auto* smoother : { &cutoff, &resonance, &chaos, &drive })
            smoother->skip (numSamples);
        // Clears the channel state, so that switching back on does not resume from old audio.
        channels.reset();
        return;
    }

    processChannels (block, [this] (int start, int count) { renderControls (start, count); });
}

void PolyvoksFilter::renderControls (int startSample, int numSamples)
{
    auto* cutoffOut = params->cutoff.data();
    auto* resonanceOut = params->resonance.data();
    auto* chaosOut = params->chaos.data();
    auto* driveOut = params->drive.data();

    const auto pitch = (float) noteOffset + trackPitch;
    // Key tracking in octaves: with keyTrack 1, note 81 and no bend, pitch is 12 and the factor 2,
    // so a 1000 Hz cutoff becomes 2000 Hz. A keyTrack of 0 gives a factor of 1.
    const auto trackingFactor = std::exp2 (keyTrack * pitch / 12.0f);
    const BlockRouting<numDestinations> routing (context, destinations);
    const auto keyTrackModulated = routing.isRouted (keyTrackDest);
    auto lastKeyTrack = keyTrack;
    auto factor = trackingFactor;

    for (int i = 0; i < numSamples; ++i)
    {
        // Modulation is looked up by position in the whole block, while the control arrays start
        // from 0 for each piece.
        const auto index = startSample + i;
        const auto f = routing.valueAt (freqDest, cutoff.getNextValue(), index);
        const auto q = routing.valueAt (resDest, resonance.getNextValue(), index);
        const auto h = routing.valueAt (chaosDest, chaos.getNextValue(), index);
        const auto d = routing.valueAt (driveDest, drive.getNextValue(), index);

        // The tracking power follows a modulated key tracking only when it moves.
        if (keyTrackModulated)
        {
            const auto k = routing.valueAt (keyTrackDest, keyTrack, index);
            if (k != lastKeyTrack)
            {
                lastKeyTrack = k;
                factor = std::exp2 (k * pitch / 12.0f);
            }
        }

        // Clamped after tracking and modulation, so their product cannot leave the cutoff range.
        cutoffOut[i] = juce::jlimit (kMinCutoff, kMaxCutoff, f * factor);
        resonanceOut[i] = juce::jlimit (0.0f, 1.0f, q);
        chaosOut[i] = juce::jlimit (0.0f, 1.0f, h);
        driveOut[i] = juce::jlimit (0.0f, kMaxDrive, d);
    }

    params->bandPass.store (bandPass.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void PolyvoksFilter::setCutoff (float cutoffHz)      { setTargetIfChanged (cutoff, cutoffHz); }
void PolyvoksFilter::setResonance (float newResonance) { setTargetIfChanged (resonance, newResonance); }
void PolyvoksFilter::setDrive (float newDrive)        { setTargetIfChanged (drive, newDrive); }
void PolyvoksFilter::setKeyTrack (float amount)       { keyTrack = amount; }

void PolyvoksFilter::noteOn (int newNote, float, float bend)
{
    note = newNote;
    finePitch = bend;
    noteOffset = newNote - kCentreNote;
    // trackPitch is the fractional part that renderControls adds to noteOffset; a bend replaces
    // it, it does not accumulate.
    trackPitch = bend;
}

void PolyvoksFilter::noteOff (float, bool) {}

void PolyvoksFilter::setPitchBend (float semitones)
{
    finePitch = semitones;
    trackPitch = semitones;
}

void PolyvoksFilter::setNotePitch (float fractionalNote)
{
    // 70.25 gives note 70, an offset of 1 and a trackPitch of 0.25. A pitch that is not finite
    // leaves the previous one in place.
    if (splitNotePitch (fractionalNote, kCentreNote))
        trackPitch = finePitch;
}

void PolyvoksFilter::setOffsets (float left, float right) noexcept
{
    params->offsetL.store (left, std::memory_order_relaxed);
    params->offsetR.store (right, std::memory_order_relaxed);
}

void PolyvoksFilter::drawVoiceOffsets (int voiceIndex) noexcept
{
    auto draw = [voiceIndex] (juce::int64 seedOffset)
    {
        // The seed depends on voice and side only: voice 2 draws left from 14345 and right from
        // 56321, whenever it is called.
        juce::Random random ((juce::int64) voiceIndex * 1000 + seedOffset);
        return juce::jmin (random.nextFloat(), kMaxOffsetDraw) * 0.2f - 0.1f;
    };

    setOffsets (draw (kLeftOffsetSeed), draw (kRightOffsetSeed));
}

// index is a position in kListenedParameters, so the cases hold only while that list and
// Destination keep the same order.
void PolyvoksFilter::applyParameter (int index, float newValue)
{
    switch (index)
    {
        case freqDest:       setCutoff (newValue); break;
        case resDest:        setResonance (newValue); break;
        case chaosDest:      setTargetIfChanged (chaos, newValue); break;
        case driveDest:      setDrive (newValue); break;
        case keyTrackDest:   setKeyTrack (newValue); break;
        case kModeParameter: bandPass.store ((int) newValue > 0 ? 1 : 0, std::memory_order_relaxed); break;
        default:             break;
    }
}
} // namespace zyo
