/*
 * Turns cutoff, resonance and drive, with key tracking, modulation and per-channel offsets, into
 * per-sample control arrays for the two filter channels. Parameter changes reach the setters
 * through applyParameter, and the setters move ramp targets rather than the values in use. process
 * takes up pending changes first, then processChannels calls renderControls back for a stretch of
 * the block, which advances the ramps and fills the arrays in params. prepare has to run before
 * audio, because the ramp lengths and the cutoff ceiling depend on the sample rate.
 */
#include "engine/filters/XpanderFilter.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"
#include "services/ZYOSingleton.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr double kRampSeconds = 0.003;

// Feedback amount from resonance plus its channel offset: none below 0, held at 1.
inline float feedbackFor (float amount) noexcept
{
    // The clamp works on the sum of resonance and offset: 0.5 gives a feedback of 2, while 0.9
    // plus an offset of 0.3 is held at 4.
    return amount < 0.0f ? 0.0f : XpanderFilter::kMaxFeedback * juce::jmin (1.0f, amount);
}

const juce::Array<XpanderFilterMode>* singletonTable()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->filterModes.get() : nullptr;
}

// Without a usable table the filter still has the built-in modes.
const juce::Array<XpanderFilterMode>* usableTable (const juce::Array<XpanderFilterMode>* table)
{
    if (table != nullptr && ! table->isEmpty())
        return table;

    // Built once, on first need, and kept until the program ends, so the returned pointer outlives
    // every filter that uses it.
    static const auto builtIn = XpanderFilterMode::createBuiltInModes();
    return &builtIn;
}
} // namespace

XpanderFilter::XpanderFilter()
    : XpanderFilter (singletonTable())
{
}

XpanderFilter::XpanderFilter (const juce::Array<XpanderFilterMode>* modeTable)
    : PairedChannelFilter (kListenedParameters, new XpanderParams<float> (usableTable (modeTable))),
      modes (params->modes)
{
}

XpanderFilter::~XpanderFilter() = default;

void XpanderFilter::updateModulationIndices()
{
    findDestinationIndices (kListenedParameters, destinations);
}

void XpanderFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    applyPendingParameters();
    sampleRate = (float) spec.sampleRate;

    // At 44100 Hz this is 132.3, so the ramps take 132 samples.
    const auto rampLength = (int) std::floor (spec.sampleRate * kRampSeconds);
    cutoffSmoothed.reset (rampLength);
    resonance.reset (rampLength);
    drive.reset (rampLength);

    prepareChannels (spec);
    // Runs after the pending parameters are applied, so the ramps start on the latest values
    // instead of gliding to them in the first block.
    reset();
}

void XpanderFilter::reset()
{
    channels.reset();
    cutoffSmoothed.setCurrentAndTargetValue (cutoffSmoothed.getTargetValue());
    resonance.setCurrentAndTargetValue (resonance.getTargetValue());
    drive.setCurrentAndTargetValue (drive.getTargetValue());
}

void XpanderFilter::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    applyPendingParameters();

    auto block = processContext.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();

    if (processContext.isBypassed || enabled == 0)
    {
        // The ramps keep moving with time while the audio passes through unchanged, so leaving
        // bypass does not replay an old glide.
        cutoffSmoothed.skip (numSamples);
        resonance.skip (numSamples);
        drive.skip (numSamples);
        return;
    }

    processChannels (block, [this] (int start, int count) { renderControls (start, count); });
}

// Modulation is read at startSample + i, but the control arrays are written from index 0, so they
// hold one stretch at a time and the next call overwrites them.
void XpanderFilter::renderControls (int startSample, int numSamples)
{
    auto* cutoffL = params->cutoffL.data();
    auto* cutoffR = params->cutoffR.data();
    auto* resonanceL = params->resonanceL.data();
    auto* resonanceR = params->resonanceR.data();
    auto* driveOut = params->drive.data();

    // At 44100 Hz the fixed 20 kHz limit wins; at 32000 Hz the ceiling drops to 15680 Hz.
    const auto maxCutoff = juce::jmin (kMaxCutoff, kMaxCutoffToRate * sampleRate);
    const auto pitch = (float) noteOffset + finePitch;
    const BlockRouting<numDestinations> routing (context, destinations);
    const auto keyTrackModulated = routing.isRouted (keyTrackDest);
    // These start from the unmodulated values together with their matching powers, so without
    // offset modulation exp2 runs just once per channel and call.
    auto lastOffsetL = freqOffsetL, lastOffsetR = freqOffsetR;
    auto scaleL = std::exp2 (lastOffsetL), scaleR = std::exp2 (lastOffsetR);
    auto lastKeyTrack = keyTrack;
    auto keyTrackScale = 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto index = startSample + i;
        auto c = routing.valueAt (freqDest, cutoffSmoothed.getNextValue(), index);
        const auto q = routing.valueAt (resDest, resonance.getNextValue(), index);
        const auto g = routing.valueAt (driveDest, drive.getNextValue(), index);

        // The parameter's own key tracking is inside the smoothed cutoff; add only its modulation,
        // whose power follows it only when it moves.
        if (keyTrackModulated)
        {
            const auto k = routing.valueAt (keyTrackDest, keyTrack, index);
            if (k != lastKeyTrack)
            {
                lastKeyTrack = k;
                // With pitch at 12 semitones and keyTrack 0.5 modulated to 1, the factor is
                // exp2(0.5), about 1.41; the smoothed cutoff already holds the other half octave.
                keyTrackScale = std::exp2 ((k - keyTrack) * pitch / 12.0f);
            }
            c *= keyTrackScale;
        }

        const auto oL = routing.valueAt (freqOffsetLDest, freqOffsetL, index);
        const auto oR = routing.valueAt (freqOffsetRDest, freqOffsetR, index);
        const auto rL = routing.valueAt (resOffsetLDest, resOffsetL, index);
        const auto rR = routing.valueAt (resOffsetRDest, resOffsetR, index);

        // Offsets in octaves; the powers follow them only when they move.
        if (oL != lastOffsetL)
        {
            lastOffsetL = oL;
            scaleL = std::exp2 (oL);
        }
        if (oR != lastOffsetR)
        {
            lastOffsetR = oR;
            scaleR = std::exp2 (oR);
        }

        // Clamped last, since modulation and offsets can push the cutoff past the limits already
        // applied to its target. An offset of 1 doubles the cutoff and -1 halves it.
        cutoffL[i] = juce::jlimit (kMinCutoff, maxCutoff, scaleL * c);
        cutoffR[i] = juce::jlimit (kMinCutoff, maxCutoff, scaleR * c);
        resonanceL[i] = feedbackFor (rL + q);
        resonanceR[i] = feedbackFor (rR + q);
        driveOut[i] = juce::jlimit (kMinDrive, kMaxDrive, g);
    }

    params->modeIndex.store (modeIndex.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void XpanderFilter::setCutoff (float cutoffHz)
{
    // The untracked value is kept, so a later pitch or key tracking change starts from it and not
    // from a clamped result.
    cutoff = cutoffHz;
    updateCutoffTarget();
}

void XpanderFilter::setResonance (float newResonance)
{
    setTargetIfChanged (resonance, newResonance);
}

void XpanderFilter::setDrive (float newDrive)
{
    setTargetIfChanged (drive, newDrive);
}

void XpanderFilter::noteOn (int newNote, float, float bend)
{
    note = newNote;
    finePitch = bend;
}

void XpanderFilter::noteOff (float, bool) {}

void XpanderFilter::setPitchBend (float semitones)
{
    finePitch = semitones;
    updateCutoffTarget();
}

void XpanderFilter::setNotePitch (float fractionalNote)
{
    if (splitNotePitch (fractionalNote, kCentreNote))
        updateCutoffTarget();
}

void XpanderFilter::setKeyTrack (float amount)
{
    keyTrack = amount;
    updateCutoffTarget();
}

void XpanderFilter::setMode (int index)
{
    // The table is never empty thanks to usableTable, so the upper bound is at least 0.
    const auto clamped = juce::jlimit (0, modes->size() - 1, index);
    if (clamped == modeIndex.load (std::memory_order_relaxed))
        return;

    modeIndex.store (clamped, std::memory_order_relaxed);
    params->modeIndex.store (clamped, std::memory_order_relaxed);
}

// Limits the target to the fixed range only; the ceiling that depends on the sample rate is
// applied in renderControls.
void XpanderFilter::updateCutoffTarget()
{
    // With a cutoff of 1000 Hz, full tracking and a pitch of 12 semitones this gives 2000 Hz; with
    // keyTrack 0 the pitch has no effect.
    const auto tracked = cutoff * std::exp2 (keyTrack * ((float) noteOffset + finePitch) / 12.0f);

    // NaN (from a broken setter input) keeps the previous target.
    if (! std::isnan (tracked))
        setTargetIfChanged (cutoffSmoothed, juce::jlimit (kMinCutoff, kMaxCutoff, tracked));
}

// The index is a position in kListenedParameters, so the cases rely on Destination keeping the
// same order. The four offsets have no ramp and apply from the next rendered sample.
void XpanderFilter::applyParameter (int index, float newValue)
{
    switch (index)
    {
        case freqDest:        setCutoff (newValue); break;
        case resDest:         setResonance (newValue); break;
        case driveDest:       setDrive (newValue); break;
        case keyTrackDest:    setKeyTrack (newValue); break;
        case freqOffsetLDest: freqOffsetL = newValue; break;
        case freqOffsetRDest: freqOffsetR = newValue; break;
        case resOffsetLDest:  resOffsetL = newValue; break;
        case resOffsetRDest:  resOffsetR = newValue; break;
        // The cast drops the fraction, so 2.9 selects mode 2.
        case kModeParameter:  setMode ((int) newValue); break;
        default:              break;
    }
}
} // namespace zyo
