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
    return value > low ? (value < high ? value : high) : low;
}

constexpr std::array<float, WestCoastFilter::numModulatable> kDefaults { 1.0f, 0.0f, 0.5f, 1.0f, 5.0f };
} // namespace

WestCoastFilter::WestCoastFilter()
    : params (new WestCoastParams<float>()), channels (params)
{
    destinations.fill (-1);
    for (size_t p = 0; p < smoothers.size(); ++p)
        smoothers[p].setCurrentAndTargetValue (kDefaults[p]);
}

WestCoastFilter::~WestCoastFilter() = default;

void WestCoastFilter::updateModulationIndices()
{
    findDestinationIndices (kDestinationIds, destinations);
}

void WestCoastFilter::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.contains (ids::WESTCOAST_DRIVE))
        parameterValues[drive].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_SYMMETRY))
        parameterValues[symmetry].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_CONTROL))
        parameterValues[control].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_VACTROL_PROFILE))
        parameterValues[vactrolProfile].store (std::trunc (newValue), std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_SPAN))
        parameterValues[span].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_LPG_MODE))
        lpgMode.store (juce::jlimit (0, 2, (int) newValue), std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_KEYBOARD_STRIKE))
    {
        keyboardStrike.store ((int) newValue, std::memory_order_relaxed);
        params->requestRelease(); // a held strike lets go
    }
    else if (parameterID.contains (ids::WESTCOAST_LPG_POLES))
        lpgPoles.store ((int) newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_MIRROR))
        mirror.store (newValue > 0.5f, std::memory_order_relaxed);
    else if (parameterID.contains (ids::WESTCOAST_WAVEFOLDER_TONE))
        tone.store ((int) newValue > 0 ? 1 : 0, std::memory_order_relaxed);
}

void WestCoastFilter::noteOn (int newNote, float, float bend)
{
    note = newNote;
    finePitch = bend;
    const int strikeMode = keyboardStrike.load (std::memory_order_relaxed);
    if (strikeMode > noStrike)
    {
        params->strikeLevel = 1.0;
        params->strikeHold = strikeMode == hold;
        ++params->strikeCount;
    }
}

void WestCoastFilter::noteOff (float, bool)
{
    if (keyboardStrike.load (std::memory_order_relaxed) == hold)
        params->requestRelease();
}

void WestCoastFilter::setNotePitch (float fractionalNote)
{
    note = (int) fractionalNote;
    finePitch = fractionalNote - std::trunc (fractionalNote);
}

void WestCoastFilter::takeParameterTargets() noexcept
{
    for (size_t p = 0; p < smoothers.size(); ++p)
        setTargetIfChanged (smoothers[p], parameterValues[p].load (std::memory_order_relaxed));
}

void WestCoastFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    const int rampLength = (int) std::floor (sampleRate * kRampSeconds);
    takeParameterTargets();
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
    const bool mirrored = mirror.load (std::memory_order_relaxed);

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
        p.symmetryR[index] = mirrored ? -p.symmetryL[index] : p.symmetryL[index];
        p.control[index] = clampOrLow (c, 0.0f, 1.0f);
        // Round half away from zero within the profile range.
        p.vactrolProfile[index] = std::trunc (clampOrLow (profile, 0.0f, 4.0f) + 0.49999997f);
        p.span[index] = clampOrLow (n, 0.5f, 6.0f);
    }

    p.lpgMode = lpgMode.load (std::memory_order_relaxed);
    p.lpgPoles = lpgPoles.load (std::memory_order_relaxed);
    p.mirror = mirrored;
    p.tone = tone.load (std::memory_order_relaxed);
}

void WestCoastFilter::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    auto block = processContext.getOutputBlock();
    const int numSamples = (int) block.getNumSamples();
    takeParameterTargets();

    if (processContext.isBypassed || enabled == 0)
    {
        for (auto& s : smoothers)
            s.skip (numSamples);
        return;
    }

    processInPreparedPieces (block, (int) params->drive.size(), preparedChannels,
                             [this] (int, int count) { fillControls (count); }, channels);
}
} // namespace zyo
