#include "engine/oscillators/VPSOsc.h"

#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <algorithm>
#include <cmath>

namespace zyo
{
namespace
{
// Clamp that sends NaN to the lower bound, so a broken modulation value cannot reach the lanes.
inline float clampOrLow (float value, float low, float high) noexcept
{
    return value > low ? (value < high ? value : high) : low;
}

// One generator per thread, seeded by the framework on first use there.
} // namespace

VPSOsc::VPSOsc()
{
    lissajousOutput = lissajous.getOutputPointer();
    destinations.fill (-1);
    frequencyRamp.setCurrentAndTargetValue (440.0f);
    for (auto* ramp : { &bendRamp, &spreadRamp, &mixRamp, &sizeRamp })
        ramp->setCurrentAndTargetValue (0.0f);
    lanes.setGains (mixRamp.getCurrentValue(), sizeRamp.getCurrentValue());
}

void VPSOsc::updateModulationIndices()
{
    findDestinationIndex (ids::VPS_FREQ, destinations[freq]);
    findDestinationIndex (ids::VPS_SPREAD_, destinations[spread]);
    findDestinationIndex (ids::VPS_MIX_, destinations[mix]);
    findDestinationIndex (ids::VPS_SIZE_, destinations[size]);
    findDestinationIndex (ids::VPS_D_VALUE_, destinations[dValue]);
    findDestinationIndex (ids::VPS_V_VALUE_, destinations[vValue]);
    findDestinationIndex (ids::VPS_MOD_D_, destinations[modD]);
    findDestinationIndex (ids::VPS_MOD_V_, destinations[modV]);
    findDestinationIndex (ids::VPS_SUB_MODE_, destinations[subMode]);
}

void VPSOsc::parameterChanged (const juce::String& parameterID, float newValue)
{
    const std::pair<const char*, Parameter> stored[] = { { ids::VPS_FREQ, freq },          { ids::VPS_SPREAD_, spread },
                                                         { ids::VPS_MIX_, mix },           { ids::VPS_SIZE_, size },
                                                         { ids::VPS_D_VALUE_, dValue },    { ids::VPS_V_VALUE_, vValue },
                                                         { ids::VPS_MOD_D_, modD },        { ids::VPS_MOD_V_, modV },
                                                         { ids::VPS_SUB_MODE_, subMode } };
    for (const auto& [id, parameter] : stored)
        if (parameterID.contains (id))
        {
            parameterValues[(size_t) parameter].store (newValue, std::memory_order_relaxed);
            return;
        }

    if (parameterID.contains (ids::VPS_RETRIG_MODE_))
        retriggerMode.store ((int) newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::VPS_AA_ENABLED_))
        aaEnabled.store (newValue == 1.0f, std::memory_order_relaxed);
}

void VPSOsc::updatePitch() noexcept
{
    frequencyHz = (float) ((double) frequencyRamp.getCurrentValue() * std::exp2 (((double) notePitch - 69.0) / 12.0));
}

void VPSOsc::applySubMode (float value) noexcept
{
    appliedSubMode = value;
    // Out-of-range values (and NaN) select the "any other" row: every lane at 1.
    const bool representable = value > -1.0f && value < (float) VPSLaneBank::kNumSubModes;
    lanes.setSubMode (representable ? (int) value : -1);
}

void VPSOsc::setNote (int note, float fraction)
{
    notePitch = (float) note + fraction;
    noteNumber = note;
    frequencyRamp.getNextValue();
    updatePitch();
    lissajous.setNote (note, notePitch);
    lissajous.updateFrequencies();
}

void VPSOsc::setPitchBend (float bend)
{
    bendRamp.setTargetValue (bend);
    lissajous.updateFrequencies();
}

void VPSOsc::setMonitored (bool shouldBeMonitored)
{
    monitored = shouldBeMonitored;
    lissajous.setDisplayEnabled (shouldBeMonitored);
}

void VPSOsc::clearDisplayBuffer()
{
    auto* ring = lissajous.getDisplayRing();
    if (! lissajous.isDisplayEnabled() || ring == nullptr)
        return;

    for (int i = ring->size(); --i >= 0;)
        ring->push ({});
}

void VPSOsc::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    const int rampLength = (int) std::floor (sampleRate * kRampSeconds);

    lissajous.setSampleRate (sampleRate);
    lissajous.setRampLength (rampLength);
    dcLeft.prepare (sampleRate);
    dcRight.prepare (sampleRate);
    for (auto& sums : modulationSums)
        sums.assign (spec.maximumBlockSize, 0.0f);
    curveX.assign (spec.maximumBlockSize, 0.0f);
    curveY.assign (spec.maximumBlockSize, 0.0f);

    takeParameterTargets();
    for (auto* ramp : { &frequencyRamp, &bendRamp, &spreadRamp, &mixRamp, &sizeRamp })
        ramp->reset (rampLength);
    // The ramps jump to their targets here, so the lanes must take the values now: rendering only
    // recomputes them when a value moves away from its ramp.
    lanes.setGains (mixRamp.getCurrentValue(), sizeRamp.getCurrentValue());

    setNote (noteNumber, bendRamp.getTargetValue());
    detune = VPSLaneBank::detuneForSpread (spreadRamp.getCurrentValue());
}

void VPSOsc::noteOn (int, float, float bend)
{
    setPitchBend (bend);
    if (lissajous.shouldRetrigger())
        lissajous.resetPhases();

    switch (retriggerMode.load (std::memory_order_relaxed))
    {
        case retriggerReset:
            lanes.resetPhases();
            break;
        case retriggerRandom:
        {
            for (int k = 0; k < VPSLaneBank::kNumLanes; ++k)
                lanes.setPhase (k, random.nextFloat());
            break;
        }
        default:
            break;
    }
}

void VPSOsc::takeParameterTargets() noexcept
{
    const std::pair<Ramp*, Parameter> ramps[] = { { &frequencyRamp, freq }, { &spreadRamp, spread }, { &mixRamp, mix }, { &sizeRamp, size } };
    for (const auto& [ramp, parameter] : ramps)
        ramp->setTargetValue (getParameterValue (parameter));
}

void VPSOsc::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    auto block = processContext.getOutputBlock();
    takeParameterTargets();

    if (processContext.isBypassed)
    {
        block.clear();
        advanceBypassed ((int) block.getNumSamples());
        return;
    }

    // Alone, a block whose controls hold still takes the same way as in a pack of voices: the
    // block's d and v first, then the lanes (which a single voice renders with its own lane bank).
    VPSPack::Voice share;
    if (beginPacked (share, block))
        VPSPack::process (&share, 1, (int) block.getNumSamples());
}

// The routing only changes between blocks: a parameter nothing modulates is its base value, and a
// modulated one has its sums formed for a whole piece of the block at once.
VPSOsc::Piece VPSOsc::beginBlockPieces() const noexcept
{
    Piece piece;
    for (size_t p = 0; p < piece.routed.size(); ++p)
    {
        piece.routed[p] = isDestinationModulated (context, destinations[p]);
        piece.bases[p] = getParameterValue ((int) p);
    }
    return piece;
}

// Turns each routed parameter's sums over the piece into its values, once per piece.
void VPSOsc::startPiece (Piece& piece, int start, int count) noexcept
{
    piece.start = start;
    for (size_t p = 0; p < piece.routed.size(); ++p)
    {
        piece.values[p] = nullptr;
        if (! piece.routed[p])
            continue;
        auto* sums = modulationSums[p].data();
        if (const auto* target = fillModulationSums (context, destinations[p], sums, start, count))
        {
            // Sums that hold still over the piece (a held controller) are mapped once.
            const auto first = sums[0];
            if (count > 0 && std::all_of (sums + 1, sums + count, [first] (float sum) { return sum == first; }))
                juce::FloatVectorOperations::fill (sums, applyModulationSum (*target, piece.bases[p], first), count);
            else
                for (int i = 0; i < count; ++i)
                    sums[i] = applyModulationSum (*target, piece.bases[p], sums[i]);
            piece.values[p] = sums;
        }
    }
}

forcedinline float VPSOsc::valueOf (const Piece& piece, Parameter p, int sampleIndex) const noexcept
{
    const auto index = (size_t) p;
    if (const auto* v = piece.values[index])
        return v[sampleIndex - piece.start];
    return piece.routed[index] ? context->getModulatedValue (destinations[index], piece.bases[index], sampleIndex) : piece.bases[index];
}

forcedinline void VPSOsc::applyControls (const Piece& piece, int n) noexcept
{
    const float spreadValue = valueOf (piece, spread, n);
    if (spreadRamp.isSmoothing() || spreadValue != spreadRamp.getCurrentValue())
    {
        spreadRamp.setCurrentAndTargetValue (spreadValue);
        detune = VPSLaneBank::detuneForSpread (spreadValue);
    }

    const float mixValue = valueOf (piece, mix, n);
    const float sizeValue = valueOf (piece, size, n);
    if (mixRamp.isSmoothing() || sizeRamp.isSmoothing() || mixValue != mixRamp.getCurrentValue()
        || sizeValue != sizeRamp.getCurrentValue())
    {
        mixRamp.setCurrentAndTargetValue (mixValue);
        sizeRamp.setCurrentAndTargetValue (sizeValue);
        lanes.setGains (mixValue, sizeValue);
    }

    const float freqValue = valueOf (piece, freq, n);
    if (frequencyRamp.isSmoothing() || freqValue != frequencyRamp.getCurrentValue())
    {
        frequencyRamp.setCurrentAndTargetValue (freqValue);
        updatePitch();
    }

    const float subValue = valueOf (piece, subMode, n);
    if (subValue != appliedSubMode)
        applySubMode (subValue);
}

forcedinline float VPSOsc::inflectionAt (const Piece& piece, int n, float x) const noexcept
{
    return clampOrLow (valueOf (piece, dValue, n) + valueOf (piece, modD, n) * kModDDepth * x, VPSLaneBank::kMinD, 1.0f);
}

forcedinline float VPSOsc::slopeAt (const Piece& piece, int n, float y) const noexcept
{
    const float vRaw = valueOf (piece, vValue, n) + valueOf (piece, modV, n) * kModVDepth * y;
    return vRaw > 0.0f ? vRaw : 0.0f;
}

void VPSOsc::renderBlock (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int numSamples = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    float* left = numChannels > 0 ? block.getChannelPointer (0) : nullptr;
    float* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    const bool antiAliased = aaEnabled.load (std::memory_order_relaxed);

    auto piece = beginBlockPieces();
    const int capacity = (int) modulationSums[0].size();
    const auto lissajousRouting = lissajous.getRouting();

    int nextPiece = capacity > 0 ? 0 : -1;
    for (int n = 0; n < numSamples; ++n)
    {
        float x, y;
        if (n == nextPiece)
        {
            startPiece (piece, n, juce::jmin (capacity, numSamples - n));
            nextPiece = n + capacity;
            lissajous.processBlock (lissajousRouting, curveX.data(), curveY.data(), juce::jmin (capacity, numSamples - n));
        }
        if (capacity > 0)
        {
            x = curveX[(size_t) (n - piece.start)];
            y = curveY[(size_t) (n - piece.start)];
        }
        else
        {
            lissajous.process (lissajousRouting);
            x = lissajousOutput[0];
            y = lissajousOutput[1];
        }

        const float d = inflectionAt (piece, n, x);
        const float v = slopeAt (piece, n, y);
        applyControls (piece, n);

        auto out = lanes.render (frequencyHz, detune, d, v, antiAliased, sampleRate);
        if (antiAliased)
        {
            out.left = dcLeft.process (out.left);
            out.right = dcRight.process (out.right);
        }

        if (left != nullptr)
            left[n] = out.left;
        if (right != nullptr)
            right[n] = out.right;
    }
}

bool VPSOsc::beginPacked (VPSPack::Voice& packed, juce::dsp::AudioBlock<float>& block) noexcept
{
    takeParameterTargets();

    const int numSamples = (int) block.getNumSamples();
    const int capacity = (int) juce::jmin (modulationSums[0].size(), curveX.size());
    if (block.getNumChannels() != 2 || numSamples <= 0 || numSamples > capacity)
    {
        renderBlock (block);
        return false;
    }

    // The controls that set the lanes must hold still after the block's first sample (where the
    // per-sample path takes them up as well); forming the sums changes nothing, so a block that
    // fails this renders sample by sample from the start.
    auto piece = beginBlockPieces();
    startPiece (piece, 0, numSamples);
    for (const auto p : { spread, mix, size, freq, subMode })
    {
        const auto index = (size_t) p;
        if (! piece.routed[index])
            continue;
        const auto* values = piece.values[index];
        if (values == nullptr || ! std::all_of (values, values + numSamples, [first = values[0]] (float v) { return v == first; }))
        {
            renderBlock (block);
            return false;
        }
    }

    // The same steps as the per-sample path's: the curve, the first sample's controls, then d and
    // v of every sample, written over the curve.
    lissajous.processBlock (lissajous.getRouting(), curveX.data(), curveY.data(), numSamples);
    applyControls (piece, 0);
    auto* d = curveX.data();
    auto* v = curveY.data();
    const auto routedWithoutSums = [&piece] (Parameter p) { return piece.routed[(size_t) p] && piece.values[(size_t) p] == nullptr; };
    if (routedWithoutSums (dValue) || routedWithoutSums (modD) || routedWithoutSums (vValue) || routedWithoutSums (modV))
    {
        for (int n = 0; n < numSamples; ++n)
        {
            d[n] = inflectionAt (piece, n, d[n]);
            v[n] = slopeAt (piece, n, v[n]);
        }
    }
    else
    {
        // Each input either moves through its sums or holds its base: the same arithmetic as
        // inflectionAt and slopeAt, in a loop without look-ups.
        const auto input = [&piece] (Parameter p, int n)
        {
            const auto* values = piece.values[(size_t) p];
            return values != nullptr ? values[n] : piece.bases[(size_t) p];
        };
        for (int n = 0; n < numSamples; ++n)
        {
            d[n] = clampOrLow (input (dValue, n) + input (modD, n) * kModDDepth * d[n], VPSLaneBank::kMinD, 1.0f);
            const float vRaw = input (vValue, n) + input (modV, n) * kModVDepth * v[n];
            v[n] = vRaw > 0.0f ? vRaw : 0.0f;
        }
    }

    packed.lanes = &lanes;
    packed.dcLeft = &dcLeft;
    packed.dcRight = &dcRight;
    packed.d = d;
    packed.v = v;
    packed.left = block.getChannelPointer (0);
    packed.right = block.getChannelPointer (1);
    packed.frequencyHz = frequencyHz;
    packed.sampleRate = sampleRate;
    packed.detune = detune;
    packed.antiAliased = aaEnabled.load (std::memory_order_relaxed);
    return true;
}

void VPSOsc::advanceBypassed (int numSamples) noexcept
{
    // Sub-mode changes are taken now, so the first rendered sample does not jump.
    const float subValue = getParameterValue (subMode);
    if (subValue != appliedSubMode)
        applySubMode (subValue);

    lissajous.advance (lissajous.getRouting(), numSamples);
    int n = 0;
    for (; n < numSamples; ++n)
    {
        const bool moving = spreadRamp.isSmoothing() || mixRamp.isSmoothing() || sizeRamp.isSmoothing()
                            || frequencyRamp.isSmoothing();
        if (! moving)
            break;

        if (spreadRamp.isSmoothing())
            detune = VPSLaneBank::detuneForSpread (spreadRamp.getNextValue());
        if (mixRamp.isSmoothing() || sizeRamp.isSmoothing())
            lanes.setGains (mixRamp.getNextValue(), sizeRamp.getNextValue());
        if (frequencyRamp.isSmoothing())
        {
            frequencyRamp.getNextValue();
            updatePitch();
        }

        lanes.advance (frequencyHz, detune, sampleRate);
    }

    // The ramps have settled: the rest of the block steps the phases by the same amounts.
    lanes.advance (frequencyHz, detune, sampleRate, numSamples - n);
}
} // namespace zyo
