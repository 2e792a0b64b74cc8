/*
 * Runs a ladder filter whose controls are worked out per sample from ramps, a contour envelope,
 * key tracking and modulation. Parameter changes and setters land in plain members; beginBlock
 * brings the ramps up to date with them, beginControls caches what stays fixed for the block, and
 * nextControls turns one step of everything into drive, tune and feedback. Two channels are ticked
 * right there in process, while other channel counts and prepareForPack take the controls from
 * arrays that renderControls fills. prepare sets the sample rate and sizes those arrays, so it
 * comes before any processing.
 */
#include "engine/filters/Ladder.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr double kRampSeconds = 0.003;
} // namespace

//==============================================================================
Ladder::Ladder() : HandOverFilter (kListenedParameters), params (new LadderParams<float>()) {}

Ladder::~Ladder() = default;

void Ladder::updateModulationIndices()
{
    findDestinationIndices (kListenedParameters, destinations);
}

void Ladder::prepare (const juce::dsp::ProcessSpec& spec)
{
    lastAppliedCutoff = kNoCutoff;
    sampleRate = (float) spec.sampleRate;
    contour.prepare (spec.sampleRate);
    // No real time equals -1, so the next beginControls hands attack and decay to the contour
    // again.
    appliedContourAttack = appliedContourDecay = -1.0f;

    applyPendingParameters();
    // JUCE's reset jumps a ramp to its target, so resonance, drive and contour amount get their
    // targets first and start there instead of gliding.
    applyParameterTargets();
    const auto rampSteps = (int) std::floor (sampleRate * kRampSeconds);
    cutoffSmoothed.reset (rampSteps);
    resonance.reset (rampSteps);
    drive.reset (rampSteps);
    contourAmount.reset (rampSteps);

    // Sets amplitudeCorrection, which the next line needs. The limit is a quarter of the sample
    // rate, 11025 Hz at 44.1 kHz, the same as in nextControls.
    computeCoefficients (juce::jmin (cutoffSmoothed.getTargetValue(), sampleRate * 0.25f));
    resonance4 = resonance.getTargetValue() * 4.0f * amplitudeCorrection;

    // Going from two channels to one drops those from index 1 on; going up adds new ones. The
    // channels that stay are kept and prepared again, and they all share params.
    channels.removeRange ((int) spec.numChannels, channels.size());
    while (channels.size() < (int) spec.numChannels)
        channels.add (new LadderChannel (params));
    for (auto* channel : channels)
        channel->prepare (spec);
    numChannels = (int) spec.numChannels;
    maximumBlockSize = (int) spec.maximumBlockSize;

    // Sized here so that rendering a block of up to maximumBlockSize samples needs no allocation.
    for (auto& sums : modulationSums)
        sums.assign (spec.maximumBlockSize, 0.0f);
    params->drive.resize (spec.maximumBlockSize, 0.0f);
    params->tune.resize (spec.maximumBlockSize, 0.0f);
    params->resonance4.resize (spec.maximumBlockSize, 0.0f);
}

// Clears the channels only; the ramps and the contour keep their positions.
void Ladder::reset()
{
    for (auto* channel : channels)
        channel->reset();
}

// The setters and the note's pitch come after whatever was handed over before them.
void Ladder::setCutoff (float cutoffHz)
{
    applyPendingParameters();
    cutoff = juce::jlimit (kMinCutoff, kMaxCutoff, cutoffHz);
    updateCutoffTarget();
}

void Ladder::setResonance (float newResonance)
{
    applyPendingParameters();
    resonanceTarget = juce::jlimit (0.0f, 1.0f, newResonance);
}

void Ladder::setDrive (float newDrive)
{
    applyPendingParameters();
    driveTarget = juce::jlimit (0.0f, kMaxDrive, newDrive);
}

void Ladder::noteOn (int newNote, float, float bend)
{
    note = newNote;
    contour.noteOn();
    finePitch = bend;
}

void Ladder::noteOff (float, bool)
{
    contour.noteOff();
}

void Ladder::setPitchBend (float semitones)
{
    applyPendingParameters();
    // Shares finePitch with setNotePitch, so a bend replaces the fraction of the last note pitch
    // rather than adding to it.
    finePitch = semitones;
    updateCutoffTarget();
}

void Ladder::setNotePitch (float fractionalNote)
{
    applyPendingParameters();
    // 67.25 becomes note 67, offset 7 and fine pitch 0.25. Offset and fine pitch add up to 7.25,
    // the distance from note 60 that key tracking uses.
    const auto whole = (int) fractionalNote;
    note = whole;
    noteOffset = whole - 60;
    finePitch = fractionalNote - (float) whole;
    updateCutoffTarget();
}

void Ladder::setKeyTrack (float amount)
{
    applyPendingParameters();
    keyTrack = juce::jlimit (0.0f, kMaxKeyTrack, amount);
    updateCutoffTarget();
}

// Stores values unclamped, unlike the setters: the limits come later, in updateCutoffTarget and
// nextControls. Ramps are not touched here; beginBlock passes the new values on.
void Ladder::applyParameter (int index, float newValue)
{
    switch (index)
    {
        case freqDest:           cutoff = newValue; break;
        case resDest:            resonanceTarget = newValue; break;
        case driveDest:          driveTarget = newValue; break;
        case keyTrackDest:       keyTrack = newValue; break;
        case contourAmountDest:  contourAmountTarget = newValue; break;
        case contourAttackDest:  contourAttack = newValue; break;
        case contourDecayDest:   contourDecay = newValue; break;
        case contourSustainDest: contourSustain = newValue; break;
        default:                 break;
    }
}

void Ladder::applyParameterTargets()
{
    setTargetIfChanged (resonance, resonanceTarget);
    setTargetIfChanged (drive, driveTarget);
    setTargetIfChanged (contourAmount, contourAmountTarget);
}

void Ladder::updateCutoffTarget()
{
    // With keyTrack 0.5 and a pitch 12 semitones above note 60, 1000 Hz becomes 1000 * 2^0.5,
    // about 1414 Hz, before the limits. The comparison is false for NaN, which therefore ends at
    // kMinCutoff.
    const auto tracked = cutoff * std::exp2 (keyTrack * ((float) noteOffset + finePitch) / 12.0f);
    auto target = tracked >= kMinCutoff ? juce::jmin (tracked, kMaxCutoff) : kMinCutoff;
    setTargetIfChanged (cutoffSmoothed, target);
}

// w is the cutoff relative to half the sample rate. At 11025 Hz and 44.1 kHz it is 0.5, which
// gives an amplitudeCorrection of about 0.933, a correction of about 1.032 and a tune of about
// 0.802 / thermal. lastAppliedCutoff lets nextControls skip this work while the cutoff stands
// still.
void Ladder::computeCoefficients (float cutoffHz)
{
    lastAppliedCutoff = cutoffHz;
    const auto w = cutoffHz / (0.5f * sampleRate);
    amplitudeCorrection = -3.9364f * w * w + 1.8409f * w + 0.9968f;
    const auto correction = 1.873f * w * w * w + 0.4955f * w * w - 0.649f * w + 0.9988f;
    tune = (1.0f - std::exp (-juce::MathConstants<float>::pi * w * correction)) / params->thermal;
}

Ladder::ControlPass Ladder::beginControls()
{
    // Contour times and sustain are read at sample 0 only, so their modulation moves once per
    // block, while the destinations in nextControls are read per sample.
    const auto attackTime = modulatedValue (context, destinations[contourAttackDest], contourAttack, 0);
    const auto decayTime = modulatedValue (context, destinations[contourDecayDest], contourDecay, 0);
    const auto sustainLevel = modulatedValue (context, destinations[contourSustainDest], contourSustain, 0);

    if (attackTime != appliedContourAttack)
    {
        appliedContourAttack = attackTime;
        contour.setAttackTime (attackTime);
    }
    if (decayTime != appliedContourDecay)
    {
        appliedContourDecay = decayTime;
        contour.setDecayTime (decayTime);
    }
    contour.setSustain (sustainLevel);

    ControlPass pass;
    // The routing only changes between blocks: an unrouted destination is its base value.
    for (int d = 0; d < numDestinations; ++d)
        pass.routed[d] = isDestinationModulated (context, destinations[d]);
    // Key tracking has no ramp; its base value and the pitch hold for the whole block.
    pass.baseKeyTrack = keyTrack;
    pass.pitchOffset = (float) noteOffset + finePitch;
    pass.maxCutoff = sampleRate * 0.25f;
    return pass;
}

// Each call advances the four ramps and the contour by one step, so it is called once per sample,
// in order, unless controlsSettled has shown that a step changes nothing.
forcedinline Ladder::Controls Ladder::nextControls (const ControlPass& pass, int i)
{
    const auto valueOf = [this, &pass] (Destination d, float base, int sampleIndex) noexcept
    {
        // An entry in pass.targets means the block of sums for this destination is filled, which
        // replaces asking the context for each sample.
        if (const auto* target = pass.targets[d])
            return applyModulationSum (*target, base, modulationSums[(size_t) d][(size_t) sampleIndex]);
        return pass.routed[d] ? context->getModulatedValue (destinations[d], base, sampleIndex) : base;
    };

    const auto smoothedCutoff = cutoffSmoothed.getNextValue();
    const auto smoothedResonance = resonance.getNextValue();
    const auto smoothedDrive = drive.getNextValue();
    const auto e = contour.getNextSample();
    const auto amount = contourAmount.getNextValue();

    const auto c = valueOf (freqDest, smoothedCutoff, i);
    const auto q = valueOf (resDest, smoothedResonance, i);
    const auto g = valueOf (driveDest, smoothedDrive, i);
    const auto k = valueOf (keyTrackDest, pass.baseKeyTrack, i);
    const auto a = valueOf (contourAmountDest, amount, i);

    auto f = c + a * e * kContourRangeHz;
    // The smoothed cutoff already contains the base key tracking, so only the difference is
    // applied. With base 0.5, modulated 1 and an offset of 12, the factor is 2^0.5; together with
    // the 2^0.5 already in c that makes one octave. The contour is added in Hz afterwards and is
    // not tracked.
    if (k != pass.baseKeyTrack)
        f = c * std::exp2 ((k - pass.baseKeyTrack) * pass.pitchOffset / 12.0f) + a * e * kContourRangeHz;

    // As in updateCutoffTarget, NaN fails the comparison and becomes kMinCutoff. The sample-rate
    // limit comes last, so it wins over the fixed maximum.
    f = f >= kMinCutoff ? juce::jmin (f, kMaxModulatedCutoff) : kMinCutoff;
    f = juce::jmin (f, pass.maxCutoff);

    if (f != lastAppliedCutoff)
        computeCoefficients (f);

    // Has to follow computeCoefficients, which may just have changed amplitudeCorrection. With q
    // 0.5 and a correction of 0.933 the feedback is about 1.87; q above 1 counts as 1.
    resonance4 = q < 0.0f ? 0.0f : amplitudeCorrection * 4.0f * juce::jmin (1.0f, q);

    return { g > 0.0f ? juce::jmin (g, kMaxDrive) : 0.0f, tune, resonance4 };
}

bool Ladder::controlsSettled (const ControlPass& pass) const noexcept
{
    // A destination read sample by sample without its block of sums needs the per-sample path.
    for (int d = 0; d < kNumPerSampleDestinations; ++d)
        if (pass.routed[d] && pass.targets[d] == nullptr)
            return false;
    return ! cutoffSmoothed.isSmoothing() && ! resonance.isSmoothing() && ! drive.isSmoothing()
           && ! contourAmount.isSmoothing() && contour.isSteady();
}

// Needs i of at least 1, since it looks back one sample. For a single routed input with sums 0.2,
// 0.2, 0.3, 0.3, renderControls evaluates the controls at samples 0 and 2 only.
bool Ladder::sumsMoved (const ControlPass& pass, int i) const noexcept
{
    for (int d = 0; d < kNumPerSampleDestinations; ++d)
        if (pass.targets[d] != nullptr && modulationSums[(size_t) d][(size_t) i] != modulationSums[(size_t) d][(size_t) i - 1])
            return true;
    return false;
}

// Writes the block's controls into the arrays of params. numSamples must stay within the prepared
// size, which beginBlock ensures by capping it.
void Ladder::renderControls (int numSamples)
{
    auto pass = beginControls();
    if (numSamples <= (int) modulationSums[0].size())
        for (int d = 0; d < kNumPerSampleDestinations; ++d)
            if (pass.routed[d])
                pass.targets[d] = fillModulationSums (context, destinations[d], modulationSums[(size_t) d].data(), 0, numSamples);

    auto* driveOut = params->drive.data();
    auto* tuneOut = params->tune.data();
    auto* feedbackOut = params->resonance4.data();

    // Settled ramps and contour: the controls move only where a routed input's sum moves, and a
    // step of the contour or a ramp changes nothing, so one evaluation serves until then.
    if (controlsSettled (pass) && numSamples > 0)
    {
        auto controls = nextControls (pass, 0);
        for (int i = 0; i < numSamples; ++i)
        {
            if (i > 0 && sumsMoved (pass, i))
                controls = nextControls (pass, i);
            tuneOut[i] = controls.tune;
            feedbackOut[i] = controls.feedback;
            driveOut[i] = controls.drive;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto controls = nextControls (pass, i);
        tuneOut[i] = controls.tune;
        feedbackOut[i] = controls.feedback;
        driveOut[i] = controls.drive;
    }
}

// Does the work every block needs before rendering. False means there is nothing to filter: the
// ramps and contour have been moved on, the channels cleared, and the caller just returns.
bool Ladder::beginBlock (const juce::dsp::ProcessContextReplacing<float>& processContext, int& numSamples,
                         size_t& numChannelsToProcess)
{
    auto block = processContext.getOutputBlock();
    numSamples = (int) juce::jmin (block.getNumSamples(), (size_t) maximumBlockSize);
    numChannelsToProcess = (size_t) juce::jmin ((int) block.getNumChannels(), numChannels);

    applyPendingParameters();
    applyParameterTargets();

    if (processContext.isBypassed || enabled == 0 || numSamples <= 0 || numChannelsToProcess == 0)
    {
        // The full block length, not the capped one, so that ramps and contour keep pace with time
        // while the filter is off.
        const auto n = (int) block.getNumSamples();
        cutoffSmoothed.skip (n);
        resonance.skip (n);
        drive.skip (n);
        contourAmount.skip (n);
        // A steady contour can be moved on in one call; a moving one has to be stepped sample by
        // sample.
        if (contour.isSteady())
            contour.skipSteady (n);
        else
            for (int i = 0; i < n; ++i)
                contour.getNextSample();
        // Without this, sound from before the pause would still sit in the channels when filtering
        // resumes.
        reset();
        return false;
    }

    const auto currentCutoff = cutoff;
    const auto currentKeyTrack = keyTrack;
    // applyParameter changes cutoff and keyTrack without moving the ramp, and this comparison
    // catches that. It sits after the early return, so a change made while the filter is off is
    // picked up by the next active block.
    if (currentCutoff != lastCutoff || currentKeyTrack != lastKeyTrack)
    {
        lastCutoff = currentCutoff;
        lastKeyTrack = currentKeyTrack;
        updateCutoffTarget();
    }
    return true;
}

void Ladder::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    int numSamples = 0;
    size_t numChannelsToProcess = 0;
    if (! beginBlock (processContext, numSamples, numChannelsToProcess))
        return;

    auto block = processContext.getOutputBlock();

    // The usual stereo pair works out each sample's controls right beside the two channel ticks:
    // the ladder's chain is one long dependency per sample, and the control work fills the gaps.
    if (numChannelsToProcess == 2)
    {
        const auto pass = beginControls();
        auto& left = *channels.getUnchecked (0);
        auto& right = *channels.getUnchecked (1);
        auto* leftSamples = block.getChannelPointer (0);
        auto* rightSamples = block.getChannelPointer (1);
        const auto thermal = params->thermal;

        // Nothing routed and everything settled: one set of controls for the block.
        auto routed = false;
        for (int d = 0; d < kNumPerSampleDestinations; ++d)
            routed = routed || pass.routed[d];
        if (! routed && controlsSettled (pass) && numSamples > 0)
        {
            const auto controls = nextControls (pass, 0);
            for (int i = 0; i < numSamples; ++i)
            {
                leftSamples[i] = left.tick (leftSamples[i], controls.drive, controls.tune, controls.feedback, thermal);
                rightSamples[i] = right.tick (rightSamples[i], controls.drive, controls.tune, controls.feedback, thermal);
            }
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            // One set of controls serves both channels; asking once per channel would run the
            // ramps and contour at double speed.
            const auto controls = nextControls (pass, i);
            leftSamples[i] = left.tick (leftSamples[i], controls.drive, controls.tune, controls.feedback, thermal);
            rightSamples[i] = right.tick (rightSamples[i], controls.drive, controls.tune, controls.feedback, thermal);
        }
        return;
    }

    // Each channel here runs through the whole block by itself, so the controls are rendered first
    // and every channel reads the same arrays.
    renderControls (numSamples);

    for (size_t c = 0; c < numChannelsToProcess; ++c)
        channels.getUnchecked ((int) c)->processSamples (block.getChannelPointer (c), numSamples);
}

// True means voice is filled and the caller still has to run the pack on it. False means this
// block is finished, either filtered by process or skipped by beginBlock.
bool Ladder::prepareForPack (const juce::dsp::ProcessContextReplacing<float>& processContext, LadderPack::Voice& voice)
{
    auto block = processContext.getOutputBlock();
    // The pack path takes exactly two channels and a block that fits the prepared arrays; anything
    // else is filtered here at once.
    if (block.getNumChannels() != 2 || numChannels != 2 || (int) block.getNumSamples() > maximumBlockSize)
    {
        process (processContext);
        return false;
    }

    int numSamples = 0;
    size_t numChannelsToProcess = 0;
    if (! beginBlock (processContext, numSamples, numChannelsToProcess))
        return false;

    renderControls (numSamples);
    // voice owns nothing: it points at this filter's channels and control arrays and at the
    // caller's samples. It has to be used before the next renderControls overwrites the arrays or
    // prepare resizes them.
    voice.left = channels.getUnchecked (0);
    voice.right = channels.getUnchecked (1);
    voice.leftSamples = block.getChannelPointer (0);
    voice.rightSamples = block.getChannelPointer (1);
    voice.drive = params->drive.data();
    voice.tune = params->tune.data();
    voice.feedback = params->resonance4.data();
    voice.thermal = params->thermal;
    return true;
}
} // namespace zyo
