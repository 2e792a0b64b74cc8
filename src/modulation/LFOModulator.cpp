/*
 * Produces two related waveforms per step, driven by one shared phase. Parameter changes are
 * posted by parameterChanged and reach the fields through applyParameter. For each step
 * computeOutputs fetches the modulated controls, advances the phase, derives the second output's
 * phase from it and sends both through shape. Restarts from notes, beat points, mode changes and
 * the retrigger parameter all go through resync. syncedRate is a cached value, so code that
 * changes the tempo, division, sync mode or manager has to call recomputeSyncedRate afterwards.
 */
#include "modulation/LFOModulator.h"

#include "common/DisplayData.h"
#include "common/ParameterIds.h"
#include "modulation/TempoSyncManager.h"

#include <cmath>

namespace zyo
{
namespace
{
// The LFO 1 and LFO 2 spelling of one parameter, in the order parameterChanged tests them.
struct IdPair
{
    const char* first;
    const char* second;
};

// These values index kMatchOrder and select the case in applyParameter, so both lists must keep
// the same order. numRows doubles as the "no match" result of the search.
enum ParameterRow
{
    rowRate,
    rowDepth2,
    rowDepth,
    rowMorph,
    rowSymmetry,
    rowSpices,
    rowBipolar,
    rowOutput2Phase,
    rowTempoSync,
    rowKeyboard,
    rowBeatDivision,
    rowSyncMode,
    rowRetrigger,
    numRows
};

// "LFO1_DEPTH_2" contains "LFO1_DEPTH", so the longer ID comes first.
const IdPair kMatchOrder[numRows] = {
    { zyo::ids::LFO1_RATE, zyo::ids::LFO2_RATE },
    { zyo::ids::LFO1_DEPTH_2, zyo::ids::LFO2_DEPTH_2 },
    { zyo::ids::LFO1_DEPTH, zyo::ids::LFO2_DEPTH },
    { zyo::ids::LFO1_MORPH, zyo::ids::LFO2_MORPH },
    { zyo::ids::LFO1_SYMMETRY, zyo::ids::LFO2_SYMMETRY },
    { zyo::ids::LFO1_SPICES, zyo::ids::LFO2_SPICES },
    { zyo::ids::LFO1_BIPOLAR, zyo::ids::LFO2_BIPOLAR },
    { zyo::ids::LFO1_OUTPUT_2_PHI, zyo::ids::LFO2_OUTPUT_2_PHI },
    { zyo::ids::LFO1_TEMPO_SYNC, zyo::ids::LFO2_TEMPO_SYNC },
    { zyo::ids::LFO1_KEYBOARD_ENABLED, zyo::ids::LFO2_KEYBOARD_ENABLED },
    { zyo::ids::LFO1_BEAT_DIVISION, zyo::ids::LFO2_BEAT_DIVISION },
    { zyo::ids::LFO1_SYNC_MODE, zyo::ids::LFO2_SYNC_MODE },
    { zyo::ids::LFO1_RETRIG_TRIGGER, zyo::ids::LFO2_RETRIG_TRIGGER },
};

} // namespace

float LFOModulator::freshSpice() noexcept
{
    // nextFloat yields 0 up to but not including 1, so the factor lies in -1 to just under 1: a
    // draw of 0.25 gives -0.5.
    return random.nextFloat() * 2.0f - 1.0f;
}

LFOModulator::LFOModulator (const juce::String& sourceKey)
    : ModulationSource (sourceKey, kNumOutputs),
      secondLfo (sourceKey.contains ("MLFO2"))
{
    // Both spellings, as the listener has always matched either.
    auto handedOver = parameterIdsFor (false);
    handedOver.addArray (parameterIdsFor (true));
    handOverParameters (handedOver);
}

LFOModulator::~LFOModulator()
{
    // The manager is called here, so it must outlive this object or be replaced through
    // setTempoSyncManager first.
    if (tempoSyncManager != nullptr)
        tempoSyncManager->removeListener (this);
}

juce::StringArray LFOModulator::parameterIdsFor (bool second)
{
    using namespace zyo::ids;
    if (second)
        return { LFO2_RATE, LFO2_DEPTH, LFO2_MORPH, LFO2_SYMMETRY, LFO2_SPICES, LFO2_BIPOLAR, LFO2_OUTPUT_2_PHI,
                 LFO2_DEPTH_2, LFO2_TEMPO_SYNC, LFO2_KEYBOARD_ENABLED, LFO2_BEAT_DIVISION, LFO2_SYNC_MODE,
                 LFO2_RETRIG_TRIGGER };
    return { LFO1_RATE, LFO1_DEPTH, LFO1_MORPH, LFO1_SYMMETRY, LFO1_SPICES, LFO1_BIPOLAR, LFO1_OUTPUT_2_PHI,
             LFO1_DEPTH_2, LFO1_TEMPO_SYNC, LFO1_KEYBOARD_ENABLED, LFO1_BEAT_DIVISION, LFO1_SYNC_MODE,
             LFO1_RETRIG_TRIGGER };
}

//==============================================================================
void LFOModulator::prepareToPlay (int blockSize, double newSampleRate)
{
    ModulationSource::prepareToPlay (blockSize, newSampleRate);
    phase = lastPhase1 = lastPhase2 = 0.0f;
    // Zero spices hold until the first restart or wrap. With spices at 0.4 the wave is scaled by
    // 0.6 until then.
    spice1 = spice2 = 0.0f;
    recomputeSyncedRate();
}

void LFOModulator::resync()
{
    phase = 0.0f;
    // With both last phases at 0, the next step cannot look like a wrap in computeOutputs, so the
    // spices drawn below last for the whole new cycle.
    lastPhase1 = 0.0f;
    lastPhase2 = 0.0f;
    spice1 = freshSpice();
    spice2 = freshSpice();
}

void LFOModulator::recomputeSyncedRate() noexcept
{
    // The cached rate is non-zero only while locked to a manager with a positive tempo. In lock
    // mode a rate of 0 gives a zero increment, so the phase stands still.
    if (tempoSyncManager != nullptr && tempoSync && syncMode == lock && tempoSyncManager->getBpm() > 0.0)
        syncedRate = (float) TempoSyncManager::BeatDivision::syncedRateHz (tempoSyncManager->getBpm(), beatDivision);
    else
        syncedRate = 0.0f;
}

float LFOModulator::blockModulated (int slot, float base) const noexcept
{
    // A slot of -1 means the parameter has no destination in the matrix, and the plain parameter
    // value is used.
    return (context != nullptr && slot >= 0) ? context->getBlockModulatedValue (slot, base) : base;
}

//==============================================================================
float LFOModulator::wrapPhase (float w) noexcept
{
    // The phase feeds back into the next step, so a NaN or infinity let through here would stay
    // for good.
    if (! std::isfinite (w))
        return 0.0f;
    if (w >= 0.0f && w < kTwoPi)
        return w;

    // floor rounds towards minus infinity, so negative input also lands in the cycle: -1 becomes
    // about 5.283, and 15 loses two cycles to become about 2.434.
    auto wrapped = w - kTwoPi * std::floor (w / kTwoPi);
    // Rounding can land exactly on 2 pi (or a hair below 0) for large w.
    if (! (wrapped >= 0.0f && wrapped < kTwoPi))
        wrapped = 0.0f;
    return wrapped;
}

float LFOModulator::shape (float p, float morphValue, float symmetryValue, float spicesValue, float spice,
                           bool isBipolar, float depthValue) noexcept
{
    // The parameter range keeps symmetry off the ends; so does this, against stray values.
    symmetryValue = juce::jlimit (0.001f, 0.999f, symmetryValue);
    // The cycle is bent so that x = symmetry falls on u = 0.5. With symmetry 0.25, half way
    // through the cycle (x = 0.5) gives u = 0.5 + 0.5 * 0.25 / 0.75, about 0.667.
    const auto x = p / kTwoPi;
    auto u = x < symmetryValue ? 0.5f * x / symmetryValue
                               : 0.5f + 0.5f * (x - symmetryValue) / (1.0f - symmetryValue);
    u = juce::jlimit (0.0f, 1.0f, u);

    const auto sine = std::sin (kTwoPi * u);
    const auto square = u < 0.5f ? 1.0f : -1.0f;
    // The triangle starts at -1, peaks at 1 where u = 0.5 and returns to -1, so both halves meet
    // without a jump.
    const auto triangle = u < 0.5f ? 4.0f * u - 1.0f : 3.0f - 4.0f * u;

    // Both branches give the pure sine at morph 1, so the crossfade is continuous there. Morph 0.5
    // is half sine and half square, 1.5 half sine and half triangle.
    auto wave = morphValue < 1.0f ? morphValue * sine + (1.0f - morphValue) * square
                                  : (2.0f - morphValue) * sine + (morphValue - 1.0f) * triangle;
    // The factor runs from 1 - 2 * spices up to 1. At spices 0.5 a spice of -1 silences the wave,
    // and at spices 1 it inverts it.
    wave *= (1.0f - spicesValue) + spice * spicesValue;

    // Unipolar output maps -1..1 to 0..1 before the depth is applied, so depth scales it from 0
    // and not from its centre.
    const auto v = isBipolar ? wave : 0.5f + 0.5f * wave;
    return v * depthValue;
}

void LFOModulator::computeOutputs (float* outputs, int sampleIndex)
{
    // The restart comes before the phase advance, so the step at the sync point already belongs to
    // the new cycle. isSyncPoint is tested last and is asked only while the transport plays with a
    // valid tempo and sample rate.
    if (beatTriggerActive() && tempoSyncManager != nullptr && tempoSyncManager->getIsPlaying()
        && tempoSyncManager->getBpm() > 0.0 && tempoSyncManager->getSampleRate() > 0.0
        && tempoSyncManager->isSyncPoint (sampleIndex, beatDivision, modulationRate, this))
        onSyncPoint (beatDivision, sampleIndex, modulationRate);

    // While locked, the rate parameter and its modulation are bypassed in favour of the cached
    // tempo rate.
    const auto r = (tempoSync && syncMode == lock) ? syncedRate : blockModulated (rateSlot, rate);
    const auto d1 = blockModulated (depthSlot, depth);
    const auto m = blockModulated (morphSlot, morph);
    const auto s = blockModulated (symmetrySlot, symmetry);
    const auto k = blockModulated (spicesSlot, spices);
    const auto phi = blockModulated (output2PhaseSlot, output2Phase);
    const auto d2 = blockModulated (depth2Slot, depth2);

    // Wrapped with floor, so an increment of any size (a high modulated rate against a low
    // modulation rate, or a negative one) keeps the phase inside one cycle.
    const auto increment = modulationRate > 0.0 ? (float) ((double) r * 2.0 * juce::MathConstants<double>::pi / modulationRate)
                                                : 0.0f;
    // At 2 Hz and 1000 steps per second the increment is about 0.01257 radians, or 500 steps per
    // cycle.
    phase = wrapPhase (increment + phase);

    // The offset is in degrees. A phase of 5.0 with 90 degrees gives about 6.571, which wraps to
    // 0.288.
    auto p2 = phase + phi * kDegreesToRadians;
    if (p2 >= kTwoPi)
        p2 -= kTwoPi;
    else if (p2 < 0.0f)
        p2 += kTwoPi;
    p2 = wrapPhase (p2);

    // A phase below the previous one marks a new cycle. Each output tests its own phase, so the
    // two draw their spices at different moments.
    if (phase < lastPhase1)
        spice1 = freshSpice();
    lastPhase1 = phase;
    if (p2 < lastPhase2)
        spice2 = freshSpice();
    lastPhase2 = p2;

    const auto isBipolar = bipolar >= 0.5f;
    outputs[0] = shape (phase, m, s, k, spice1, isBipolar, d1);
    outputs[1] = shape (p2, m, s, k, spice2, isBipolar, d2);
}

void LFOModulator::publishToDisplay (const float* values)
{
    publishToHistoryRows (values, secondLfo ? DisplayData::mlfo2Row : DisplayData::mlfo1Row);
}

//==============================================================================
void LFOModulator::updateModulationIndices()
{
    using namespace zyo::ids;
    // The lookup needs the context and name that registration sets, so this must run after both
    // are in place.
    findDestinationIndex (secondLfo ? LFO2_RATE : LFO1_RATE, rateSlot);
    findDestinationIndex (secondLfo ? LFO2_DEPTH : LFO1_DEPTH, depthSlot);
    findDestinationIndex (secondLfo ? LFO2_MORPH : LFO1_MORPH, morphSlot);
    findDestinationIndex (secondLfo ? LFO2_SYMMETRY : LFO1_SYMMETRY, symmetrySlot);
    findDestinationIndex (secondLfo ? LFO2_SPICES : LFO1_SPICES, spicesSlot);
    findDestinationIndex (secondLfo ? LFO2_OUTPUT_2_PHI : LFO1_OUTPUT_2_PHI, output2PhaseSlot);
    findDestinationIndex (secondLfo ? LFO2_DEPTH_2 : LFO1_DEPTH_2, depth2Slot);
}

void LFOModulator::trigger (float)
{
    // While beat trigger is active the beat alone restarts the cycle. Note velocity has no effect
    // on this source.
    if (! keyboardTrigger || beatTriggerActive())
        return;
    resync();
}

void LFOModulator::setTempoSyncManager (TempoSyncManager* manager)
{
    // Leaving the old manager before joining the new one means that passing the same manager again
    // does not register this listener twice.
    if (tempoSyncManager != nullptr)
        tempoSyncManager->removeListener (this);
    tempoSyncManager = manager;
    if (tempoSyncManager != nullptr)
        tempoSyncManager->addListener (this);

    recomputeSyncedRate();
    if (beatTriggerActive())
        resync();
}

void LFOModulator::onSyncPoint (int division, int, double)
{
    // Other divisions may be announced too, and only the selected one restarts the cycle.
    if (beatTriggerActive() && division == beatDivision)
        resync();
}

void LFOModulator::onTempoChanged (double)
{
    recomputeSyncedRate();
}

// A hand-over: the audio thread applies the change at the start of its next block.
void LFOModulator::parameterChanged (const juce::String& parameterID, float value)
{
    postParameter (parameterID, value);
}

void LFOModulator::applyParameter (const juce::String& parameterID, float value)
{
    // The first row whose ID occurs in parameterID wins, in either LFO's spelling. An unknown ID
    // leaves row at numRows and changes nothing.
    int row = 0;
    while (row < numRows && ! parameterID.contains (kMatchOrder[row].first) && ! parameterID.contains (kMatchOrder[row].second))
        ++row;

    switch (row)
    {
        case rowRate:         rate = value; break;
        case rowDepth2:       depth2 = value; break;
        case rowDepth:        depth = value; break;
        case rowMorph:        morph = value; break;
        case rowSymmetry:     symmetry = value; break;
        case rowSpices:       spices = value; break;
        case rowBipolar:      bipolar = value > 0.5f ? 1.0f : 0.0f; break;
        case rowOutput2Phase: output2Phase = value; break;

        case rowTempoSync:
            tempoSync = value > 0.5f;
            // Tested after the new value is stored, so switching sync on restarts the cycle in
            // beat trigger mode and switching it off does not.
            if (beatTriggerActive())
                resync();
            recomputeSyncedRate();
            break;

        case rowKeyboard:
            keyboardTrigger = value > 0.5f;
            break;

        case rowBeatDivision:
        {
            const auto d = (int) value;
            // The sign is tested on the float as well, because the cast would turn -0.5 into a
            // valid 0. Values out of range fall back to the default division.
            beatDivision = (value >= 0.0f && d >= 0 && d < TempoSyncManager::kNumBeatDivisions) ? d : TempoSyncManager::kDefaultBeatDivision;
            if (beatTriggerActive())
                resync();
            recomputeSyncedRate();
            break;
        }

        case rowSyncMode:
            syncMode = (int) value;
            if (beatTriggerActive())
                resync();
            recomputeSyncedRate();
            break;

        case rowRetrigger:
            // Only the high value restarts the cycle, so the parameter's return to 0 has no
            // effect.
            if (value > 0.5f)
                resync();
            break;

        default:
            break;
    }
}
} // namespace zyo
