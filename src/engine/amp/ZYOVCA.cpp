/*
 * Turns note events, parameter values and modulation into one gain per sample for a voice. The
 * listener only stores values and raises a flag; computeGains clears it, passes the stored
 * settings to the envelope and gate, and picks a modulated or an unmodulated path. Both paths end
 * in gainFor, which adds a gated base level to a velocity-scaled envelope, and leave the results
 * in gains. prepare sizes the buffers, so it has to run before computeGains can produce anything.
 */
#include "engine/amp/ZYOVCA.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
constexpr double kRampSeconds = 0.003;
constexpr float kAppliedTolerance = 1.0e-6f;
// Opening the gate over a few milliseconds keeps a note start from clicking.
constexpr double kGateOpenSeconds = 0.003;
constexpr double kGateDecaySeconds = 0.001;

// Linear in decibels, 100 dB across amounts 0 to 1: 1 gives 0 dB and a gain of 1, 0.5 gives -50 dB
// and a gain of about 0.003.
inline float amountToGain (float amount) noexcept
{
    return decibelsToGain (100.0f * amount - 100.0f);
}
} // namespace

ZYOVCA::ZYOVCA()
{
    envelope.setSustainInDecibels (true);
    gate.setAttackTime (kGateOpenSeconds);
    gate.setDecayTime (kGateDecaySeconds);
    gate.setSustain (1.0);
    // The gate starts from the release and curve that applied records for the envelope, 0.5 and
    // 0.8.
    setGateRelease (applied[3]);
    setGateCurve (applied[4]);
}

void ZYOVCA::setGateRelease (double seconds)
{
    gate.setReleaseTime (seconds);
}

void ZYOVCA::setGateCurve (double curve)
{
    gate.setCurve (curve);
}

ZYOVCA::~ZYOVCA() = default;

void ZYOVCA::prepare (const juce::dsp::ProcessSpec& spec)
{
    // This size becomes the limit computeGains clamps to. Resizing can move the storage, so a
    // pointer from getGains has to be fetched again after prepare.
    const auto size = (size_t) spec.maximumBlockSize;
    if (gains.size() != size)
        gains.resize (size, 0.0f);
    for (auto& buffer : modulationBuffers)
        buffer.resize (size, 0.0f);

    // At 44.1 kHz this is floor (132.3) = 132 steps. reset lands each ramp on its old target, so
    // the current parameter values are set after it.
    const auto steps = (int) std::floor (kRampSeconds * spec.sampleRate);
    gainSmoother.reset (steps);
    envAmountSmoother.reset (steps);
    velAmountSmoother.reset (steps);
    // Start from what the parameters ask for, so the first block after a prepare does not ramp.
    gainSmoother.setCurrentAndTargetValue (amountToGain (values[amountValue].load (std::memory_order_relaxed)));
    envAmountSmoother.setCurrentAndTargetValue (values[adsrAmountValue].load (std::memory_order_relaxed));
    velAmountSmoother.setCurrentAndTargetValue (values[velAmountValue].load (std::memory_order_relaxed));
    envelope.prepare (spec.sampleRate);
    gate.prepare (spec.sampleRate);
}

void ZYOVCA::parameterChanged (const juce::String& parameterID, float newValue)
{
    static const char* const parameterIds[numValues] = { ids::VCA_AMOUNT,   ids::VCA_VEL_AMOUNT, ids::ADSR_AMOUNT,
                                                         ids::ADSR_ATTACK,  ids::ADSR_DECAY,     ids::ADSR_SUSTAIN,
                                                         ids::ADSR_RELEASE, ids::ENVELOPE_CURVES };
    // v indexes both parameterIds and values, so the table must keep the order of Value. Matching
    // is by substring and the first hit ends the search: an ID containing two entries goes to the
    // earlier one.
    for (int v = 0; v < numValues; ++v)
    {
        if (parameterID.contains (parameterIds[v]))
        {
            values[v].store (newValue, std::memory_order_relaxed);
            break;
        }
    }
    // Release pairs with the acquire in applyPendingParameters: whoever sees the flag also sees
    // the value stored before it.
    paramsDirty.store (true, std::memory_order_release);
}

void ZYOVCA::updateModulationIndices()
{
    findDestinationIndex (ids::VCA_AMOUNT, destinations[amountDest]);
    findDestinationIndex (ids::VCA_VEL_AMOUNT, destinations[velAmountDest]);
    findDestinationIndex (ids::ADSR_AMOUNT, destinations[adsrAmountDest]);
    findDestinationIndex (ids::ADSR_ATTACK, destinations[attackDest]);
    findDestinationIndex (ids::ADSR_DECAY, destinations[decayDest]);
    findDestinationIndex (ids::ADSR_SUSTAIN, destinations[sustainDest]);
    findDestinationIndex (ids::ADSR_RELEASE, destinations[releaseDest]);
    findDestinationIndex (ids::ENVELOPE_CURVES, destinations[curvesDest]);
}

void ZYOVCA::noteOn (float newVelocity)
{
    envelope.noteOn();
    gate.noteOn();
    // Velocity is not ramped; gainFor uses the new value from the next computed gain on.
    velocity = newVelocity;
}

void ZYOVCA::noteOff()
{
    envelope.noteOff();
    gate.noteOff();
}

void ZYOVCA::applyPendingParameters()
{
    // The flag is cleared before the values are read, so a change landing during the reads raises
    // it again and is picked up by the next call. Clearing it afterwards could lose that change.
    if (! paramsDirty.exchange (false, std::memory_order_acquire))
        return;

    const auto attack = values[attackValue].load (std::memory_order_relaxed);
    const auto decay = values[decayValue].load (std::memory_order_relaxed);
    const auto sustain = values[sustainValue].load (std::memory_order_relaxed);
    const auto release = values[releaseValue].load (std::memory_order_relaxed);
    const auto curves = values[curvesValue].load (std::memory_order_relaxed);

    if (curves != applied[4])
    {
        envelope.setCurve (curves);
        setGateCurve (curves);
    }
    envelope.setAttackTime (attack);
    envelope.setDecayTime (decay);
    envelope.setSustain (sustain);
    envelope.setReleaseTime (release);
    setGateRelease (release);

    // applyEnvelopeValue compares against applied, so it has to record what the envelope was just
    // given.
    applied[0] = attack;
    applied[1] = decay;
    applied[2] = sustain;
    applied[3] = release;
    applied[4] = curves;
}

// A null context counts as unmodulated, which keeps computeGains from choosing computeModulated
// without one.
bool ZYOVCA::anyDestinationModulated() const
{
    if (context == nullptr)
        return false;
    for (auto destination : destinations)
        if (isDestinationModulated (context, destination))
            return true;
    return false;
}

// Advances the three ramps by one step, so it runs once per sample while they move. The gate
// scales only the base level; the envelope term follows e alone. With base 1, g 1, envelope amount
// 0.5, e 0.8, velocity amount 0.5 and velocity 0.6, the velocity factor is 1 - 0.5 + 0.3 = 0.8 and
// the gain 1 + 0.5 * 0.8 * 0.8 = 1.32. A negative sum is cut to 0.
float ZYOVCA::gainFor (float baseGain, float adsrAmount, float velAmount, float e, float g) noexcept
{
    setTargetIfChanged (gainSmoother, baseGain);
    setTargetIfChanged (envAmountSmoother, adsrAmount);
    setTargetIfChanged (velAmountSmoother, velAmount);
    const auto k = gainSmoother.getNextValue();
    const auto l = envAmountSmoother.getNextValue();
    const auto m = velAmountSmoother.getNextValue();
    return juce::jmax (0.0f, k * g + l * e * (1.0f - m + m * velocity));
}

bool ZYOVCA::computeGains (int numSamples)
{
    // A request beyond the prepared size is cut short, and a negative count becomes 0.
    numSamples = juce::jlimit (0, (int) gains.size(), numSamples);
    const auto modulated = anyDestinationModulated();
    applyPendingParameters();
    return modulated ? computeModulated (numSamples) : computeFast (numSamples);
}

bool ZYOVCA::computeFast (int numSamples)
{
    const auto baseGain = amountToGain (values[amountValue].load (std::memory_order_relaxed));
    const auto adsrAmount = values[adsrAmountValue].load (std::memory_order_relaxed);
    const auto velAmount = values[velAmountValue].load (std::memory_order_relaxed);
    auto any = false;

    // Settled levels and a held note or a silent voice: one gain for the whole block.
    setTargetIfChanged (gainSmoother, baseGain);
    setTargetIfChanged (envAmountSmoother, adsrAmount);
    setTargetIfChanged (velAmountSmoother, velAmount);
    // The targets are set before this test because isSmoothing reports a new value only once the
    // ramp has it.
    if (! gainSmoother.isSmoothing() && ! envAmountSmoother.isSmoothing() && ! velAmountSmoother.isSmoothing()
        && envelope.isSteady() && gate.isSteady() && numSamples > 0)
    {
        const auto e = envelope.skipSteady (numSamples);
        const auto g = juce::jmin (1.0f, gate.skipSteady (numSamples));
        // With the ramps settled, one call returns the same gain that numSamples calls would.
        const auto gain = gainFor (baseGain, adsrAmount, velAmount, e, g);
        juce::FloatVectorOperations::fill (gains.data(), gain, numSamples);
        return gain > 0.0f;
    }

    for (int k = 0; k < numSamples; ++k)
    {
        const auto e = envelope.getNextSample();
        const auto g = juce::jmin (1.0f, gate.getNextSample());
        const auto gain = gainFor (baseGain, adsrAmount, velAmount, e, g);
        gains[(size_t) k] = gain;
        any = any || gain > 0.0f;
    }
    return any;
}

// The comparison is with the last value handed over, not the previous sample, so slow drift adds
// up: steps of 0.0000004 are passed on at the third one, at a distance of 0.0000012. Release and
// curve go to the gate as well, so it keeps closing with the envelope.
void ZYOVCA::applyEnvelopeValue (int index, float value, void (Envelope<float, double>::*setter) (double))
{
    if (std::abs (value - applied[index]) > kAppliedTolerance)
    {
        (envelope.*setter) ((double) value);
        applied[index] = value;
        if (index == 3)
            setGateRelease (value);
        else if (index == 4)
            setGateCurve (value);
    }
}

bool ZYOVCA::computeModulated (int numSamples)
{
    // Links each destination to the stored parameter that serves as its base value.
    static constexpr Value order[numDestinations] = { amountValue, velAmountValue, adsrAmountValue, attackValue,
                                                      decayValue,  sustainValue,   releaseValue,    curvesValue };
    for (int d = 0; d < numDestinations; ++d)
    {
        auto* buffer = modulationBuffers[d].data();
        // Read once per call, so a parameter change during the loop cannot split the block.
        const auto base = values[order[d]].load (std::memory_order_relaxed);
        const auto destination = destinations[d];
        if (isDestinationModulated (context, destination))
            for (int k = 0; k < numSamples; ++k)
                buffer[k] = context->getModulatedValue (destination, base, k);
        else
            std::fill (buffer, buffer + numSamples, base);
    }

    auto any = false;
    for (int k = 0; k < numSamples; ++k)
    {
        // Settings go in before getNextSample, so sample k is already shaped by its own
        // modulation.
        applyEnvelopeValue (0, modulationBuffers[attackDest][(size_t) k], &Envelope<float, double>::setAttackTime);
        applyEnvelopeValue (1, modulationBuffers[decayDest][(size_t) k], &Envelope<float, double>::setDecayTime);
        applyEnvelopeValue (2, modulationBuffers[sustainDest][(size_t) k], &Envelope<float, double>::setSustain);
        applyEnvelopeValue (3, modulationBuffers[releaseDest][(size_t) k], &Envelope<float, double>::setReleaseTime);
        applyEnvelopeValue (4, modulationBuffers[curvesDest][(size_t) k], &Envelope<float, double>::setCurve);

        const auto e = envelope.getNextSample();
        const auto g = juce::jmin (1.0f, gate.getNextSample());
        // Modulation acts on the amount before the decibel mapping: moving it by 0.1 shifts the
        // base level by 10 dB.
        const auto gain = gainFor (amountToGain (modulationBuffers[amountDest][(size_t) k]),
                                   modulationBuffers[adsrAmountDest][(size_t) k],
                                   modulationBuffers[velAmountDest][(size_t) k], e, g);
        gains[(size_t) k] = gain;
        any = any || gain > 0.0f;
    }
    return any;
}
} // namespace zyo
