/*
 * Applies a drive level in decibels and a left/right balance to a block, with short ramps against
 * sudden jumps. Parameter changes arrive through atomics, and process() reads them once per block,
 * adds modulation where it is routed and feeds two smoothers. A settled, unmodulated block takes
 * one multiplication per channel; otherwise both gains are worked out for each sample. prepare()
 * sets the ramp length and should come before process().
 */
#include "engine/amp/VoiceGain.h"

#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <cmath>

namespace zyo
{
namespace
{
// At 48000 Hz this makes a ramp of 144 steps.
constexpr double kRampSeconds = 0.003;

// Balance p takes level u away from the other side only.
inline float leftGain (float u, float p) noexcept { return p > 0.0f ? u * (1.0f - p) : u; }
// At p = -0.25 the right side drops to 0.75 u while the left stays at u; at p = 0 both sides keep
// the full level.
inline float rightGain (float u, float p) noexcept { return p < 0.0f ? u * (1.0f + p) : u; }
} // namespace

VoiceGain::VoiceGain() = default;
VoiceGain::~VoiceGain() = default;

void VoiceGain::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.contains (ids::OUT_DRIVE))
    {
        drive.store (newValue, std::memory_order_relaxed);
        // The flag tells prepare() that a real value has arrived, so it does not put the default
        // back over it.
        driveSet.store (true, std::memory_order_relaxed);
    }
    else if (parameterID.contains (ids::OUT_BALANCE))
    {
        balance.store (newValue, std::memory_order_relaxed);
        balanceSet.store (true, std::memory_order_relaxed);
    }
}

void VoiceGain::updateModulationIndices()
{
    findDestinationIndex (ids::OUT_DRIVE, driveDestination);
    findDestinationIndex (ids::OUT_BALANCE, balanceDestination);
}

void VoiceGain::prepare (double sampleRate)
{
    const auto steps = (int) std::floor (kRampSeconds * sampleRate);
    levelSmoother.reset (steps);
    balanceSmoother.reset (steps);

    // Without a parameter value the smoother is placed directly on the default, so the first block
    // does not ramp up to it.
    if (! driveSet.load (std::memory_order_relaxed))
    {
        drive.store (kDefaultDriveDb, std::memory_order_relaxed);
        levelSmoother.setCurrentAndTargetValue (kDefaultLevel);
    }
    if (! balanceSet.load (std::memory_order_relaxed))
    {
        balance.store (0.0f, std::memory_order_relaxed);
        balanceSmoother.setCurrentAndTargetValue (0.0f);
    }
}

void VoiceGain::process (juce::dsp::AudioBlock<float> block, bool silent) noexcept
{
    const auto numSamples = (int) block.getNumSamples();

    if (silent)
    {
        // The ramps move on by the block's length, so a voice that becomes audible again does not
        // resume an outdated ramp.
        levelSmoother.skip (numSamples);
        balanceSmoother.skip (numSamples);
        return;
    }

    auto* left = block.getNumChannels() > 0 ? block.getChannelPointer (0) : nullptr;
    auto* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    const auto baseDrive = drive.load (std::memory_order_relaxed);
    const auto baseBalance = balance.load (std::memory_order_relaxed);
    // The routing only changes between blocks: an unrouted drive is one gain for the whole block.
    const auto driveModulated = isDestinationModulated (context, driveDestination);
    const auto balanceModulated = isDestinationModulated (context, balanceDestination);
    const auto baseLevel = decibelsToGain (baseDrive);

    // Settled and unmodulated: one gain per channel for the whole block.
    if (! driveModulated && ! balanceModulated)
    {
        // The targets are set before the smoothing test, so a new parameter value starts a ramp
        // and leads to the loop below.
        setTargetIfChanged (levelSmoother, baseLevel);
        setTargetIfChanged (balanceSmoother, baseBalance);
        if (! levelSmoother.isSmoothing() && ! balanceSmoother.isSmoothing())
        {
            const auto u = levelSmoother.getTargetValue();
            const auto p = balanceSmoother.getTargetValue();
            if (left != nullptr)
                juce::FloatVectorOperations::multiply (left, leftGain (u, p), numSamples);
            if (right != nullptr)
                juce::FloatVectorOperations::multiply (right, rightGain (u, p), numSamples);
            return;
        }
    }

    // A modulated drive holds each value over a control step: convert it once per value.
    auto lastDrive = baseDrive;
    // Starting from the base pair means a modulated value equal to the base drive needs no
    // conversion.
    auto lastLevel = baseLevel;
    for (int k = 0; k < numSamples; ++k)
    {
        auto level = baseLevel;
        if (driveModulated)
        {
            const auto modulatedDrive = context->getModulatedValue (driveDestination, baseDrive, k);
            if (modulatedDrive != lastDrive)
            {
                lastDrive = modulatedDrive;
                lastLevel = decibelsToGain (modulatedDrive);
            }
            level = lastLevel;
        }
        const auto b = balanceModulated ? context->getModulatedValue (balanceDestination, baseBalance, k) : baseBalance;
        setTargetIfChanged (levelSmoother, level);
        // Each smoother advances exactly once per sample, outside the channel checks, so the ramp
        // time is the same for mono and stereo and both sides share one level and balance.
        const auto u = levelSmoother.getNextValue();
        setTargetIfChanged (balanceSmoother, b);
        const auto p = balanceSmoother.getNextValue();

        if (left != nullptr)
            left[k] *= leftGain (u, p);
        if (right != nullptr)
            right[k] *= rightGain (u, p);
    }
}
} // namespace zyo
