/*
 * Prepares the per-sample controls and the key strikes for the channels, which do the folding and
 * gating. Parameter changes are handed over, land in parameterValues or the switch members through
 * applyParameter, and become ramp targets at the next block. fillControls steps the ramps, applies
 * modulation and writes clamped values to the shared params; note events write strikes and release
 * requests to the same record. prepare must come before process, because it sizes the control
 * arrays that set the length of a piece.
 */
#include "engine/filters/WestCoastFilter.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"

#include <cmath>

namespace zyo
{
namespace
{
// Clamp that sends NaN to the lower bound, so a broken modulation value cannot reach the audio.
inline float clampOrLow (float value, float low, float high) noexcept
{
    // The test against low comes first because any comparison with NaN is false, which selects
    // low.
    return value > low ? (value < high ? value : high) : low;
}

// In Parameter order, and equal to the initial parameterValues, so ramps and stored values agree
// from the start.
constexpr std::array<float, WestCoastFilter::numModulatable> kDefaults { 1.0f, 0.0f, 0.5f, 1.0f, 5.0f };
} // namespace

WestCoastFilter::WestCoastFilter()
    : HandOverFilter (kListenedParameters), params (new WestCoastParams<float>()), channels (params)
{
    // The array has no initialiser of its own; -1 stands for no destination until
    // updateModulationIndices has run.
    destinations.fill (-1);
    for (size_t p = 0; p < smoothers.size(); ++p)
        smoothers[p].setCurrentAndTargetValue (kDefaults[p]);
}

WestCoastFilter::~WestCoastFilter() = default;

void WestCoastFilter::updateModulationIndices()
{
    findDestinationIndices (kListenedParameters, destinations);
}

void WestCoastFilter::parameterChanged (const juce::String& parameterID, float newValue)
{
    HandOverFilter::parameterChanged (parameterID, newValue);
    // The release is requested right away, without waiting for the new setting to be applied at
    // the next block or note.
    if (parameterID == ids::WESTCOAST_KEYBOARD_STRIKE)
        params->requestRelease();
}

void WestCoastFilter::applyParameter (int index, float newValue)
{
    switch (index)
    {
        case drive:
        case symmetry:
        case control:
        case span:                 parameterValues[(size_t) index] = newValue; break;
        // Whole profiles only: 2.7 is stored as 2. The ramp and modulation can still produce
        // fractions, which fillControls rounds.
        case vactrolProfile:       parameterValues[vactrolProfile] = std::trunc (newValue); break;
        case lpgModeSwitch:        lpgMode = juce::jlimit (0, 2, (int) newValue); break;
        case keyboardStrikeSwitch: keyboardStrike = (int) newValue; break;
        case lpgPolesSwitch:       lpgPoles = (int) newValue; break;
        case mirrorSwitch:         mirror = newValue > 0.5f; break;
        case toneSwitch:           tone = (int) newValue > 0 ? 1 : 0; break;
        default:                   break;
    }
}

void WestCoastFilter::setDrive (float newDrive)
{
    // Older handed-over changes are applied first, otherwise a pending drive would overwrite this
    // newer one at the next block.
    applyPendingParameters();
    parameterValues[drive] = newDrive;
}

// A note event comes after whatever was handed over before it (the strike setting decides it).
void WestCoastFilter::noteOn (int newNote, float, float bend)
{
    applyPendingParameters();
    note = newNote;
    finePitch = bend;
    if (keyboardStrike > noStrike)
    {
        params->strikeLevel = 1.0;
        params->strikeHold = keyboardStrike == hold;
        // Raised last, once the level and hold flag belonging to this strike are set.
        ++params->strikeCount;
    }
}

void WestCoastFilter::noteOff (float, bool)
{
    applyPendingParameters();
    // Only a held strike waits for the key to go up; with the plain strike setting a note off
    // requests nothing.
    if (keyboardStrike == hold)
        params->requestRelease();
}

void WestCoastFilter::setNotePitch (float fractionalNote)
{
    note = (int) fractionalNote;
    finePitch = fractionalNote - std::trunc (fractionalNote);
}

void WestCoastFilter::takeParameterTargets() noexcept
{
    // Runs after applyPendingParameters, so that the targets include the latest changes.
    for (size_t p = 0; p < smoothers.size(); ++p)
        setTargetIfChanged (smoothers[p], parameterValues[p]);
}

void WestCoastFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    const int rampLength = (int) std::floor (sampleRate * kRampSeconds);
    applyPendingParameters();
    takeParameterTargets();
    // Resetting a smoother also jumps it to its target, which is why the targets are taken just
    // before: the first block starts without a ramp.
    for (auto& s : smoothers)
        s.reset (rampLength);

    const auto capacity = (size_t) spec.maximumBlockSize;
    params->drive.assign (capacity, 1.0f);
    params->symmetryL.assign (capacity, 0.0f);
    params->symmetryR.assign (capacity, 0.0f);
    params->control.assign (capacity, 0.5f);
    params->vactrolProfile.assign (capacity, 1.0f);
    params->span.assign (capacity, 5.0f);

    WestCoastChannel::setNextChannelIndex (preparedChannels);
    channels.prepare (spec);
    preparedChannels = (int) spec.numChannels;
    reset();
}

void WestCoastFilter::reset()
{
    channels.reset();
}

void WestCoastFilter::fillControls (int numSamples) noexcept
{
    auto& p = *params;
    const bool mirrored = mirror;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto index = (size_t) i;
        const float d = getModulated (destinations[drive], smoothers[drive].getNextValue(), i);
        const float s = getModulated (destinations[symmetry], smoothers[symmetry].getNextValue(), i);
        const float c = getModulated (destinations[control], smoothers[control].getNextValue(), i);
        const float profile = getModulated (destinations[vactrolProfile], smoothers[vactrolProfile].getNextValue(), i);
        const float n = getModulated (destinations[span], smoothers[span].getNextValue(), i);

        p.drive[index] = clampOrLow (d, 0.0f, 10.0f);
        p.symmetryL[index] = clampOrLow (s, -1.0f, 1.0f);
        // The right side negates the value already clamped, so it stays within -1 to 1: a left 0.3
        // gives -0.3 when mirrored.
        p.symmetryR[index] = mirrored ? -p.symmetryL[index] : p.symmetryL[index];
        p.control[index] = clampOrLow (c, 0.0f, 1.0f);
        // Round half away from zero within the profile range.
        p.vactrolProfile[index] = std::trunc (clampOrLow (profile, 0.0f, 4.0f) + 0.49999997f);
        p.span[index] = clampOrLow (n, 0.5f, 6.0f);
    }

    // The switches are not ramped: one value holds for the whole piece.
    p.lpgMode = lpgMode;
    p.lpgPoles = lpgPoles;
    p.mirror = mirrored;
    p.tone = tone;
}

void WestCoastFilter::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    auto block = processContext.getOutputBlock();
    const int numSamples = (int) block.getNumSamples();
    applyPendingParameters();
    takeParameterTargets();

    if (processContext.isBypassed || enabled == 0)
    {
        // Only the ramps move on here; the audio stays as it is and the channels keep their state.
        for (auto& s : smoothers)
            s.skip (numSamples);
        return;
    }

    // No piece is longer than the control arrays, so fillControls cannot write past their end.
    processInPreparedPieces (block, (int) params->drive.size(), preparedChannels,
                             [this] (int, int count) { fillControls (count); }, channels);
}
} // namespace zyo
