/*
 * Fills the block with white noise at a level that can be modulated per sample. parameterChanged
 * stores the base level, updateModulationIndices finds its destination, and process combines the
 * two.
 */
#include "engine/oscillators/NoiseOsc.h"

#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

namespace zyo
{
void NoiseOsc::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.contains (ids::NOISE_LEVEL_))
        level.store (newValue, std::memory_order_relaxed);
}

void NoiseOsc::updateModulationIndices()
{
    findDestinationIndex (ids::NOISE_LEVEL_, levelDestination);
}

void NoiseOsc::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    auto block = processContext.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    // Channels beyond the second are left untouched.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), 2);

    if (processContext.isBypassed)
    {
        // The block is overwritten, not added to, so bypass has to clear what it held.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::clear (block.getChannelPointer ((size_t) c), numSamples);
        return;
    }

    auto* left = numChannels > 0 ? block.getChannelPointer (0) : nullptr;
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    const auto base = level.load (std::memory_order_relaxed);
    // The routing only changes between blocks: an unrouted level is one gain for the block.
    const auto modulated = isDestinationModulated (context, levelDestination);

    for (int n = 0; n < numSamples; ++n)
    {
        auto gain = modulated ? context->getModulatedValue (levelDestination, base, n) : base;
        // Written so that NaN fails the comparison and gives silence.
        gain = gain > 0.0f ? juce::jmin (gain, 1.0f) : 0.0f;
        // nextFloat lies in [0, 1), so a draw of 0.75 at gain 0.5 gives 0.25.
        const auto l = (2.0f * random.nextFloat() - 1.0f) * gain;
        // Drawn even without a right channel, so a given seed yields the same left channel in mono
        // and stereo.
        const auto r = (2.0f * random.nextFloat() - 1.0f) * gain;
        if (left != nullptr)
            left[n] = l;
        if (right != nullptr)
            right[n] = r;
    }
}
} // namespace zyo
