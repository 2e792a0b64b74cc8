/*
 * Sorts incoming parameter changes into the atomics that the audio steps read, and looks up the
 * modulation destinations that getRouting checks. Nothing here touches the generator.
 */
#include "engine/oscillators/LissajouOsc.h"

#include "common/ParameterIds.h"

namespace zyo
{
LissajouOsc::LissajouOsc()
{
    // The array has no initializer of its own, so this keeps getRouting from reading indeterminate
    // indices before updateModulationIndices has run.
    destinations.fill (-1);
}

// Only four parameters have a destination; the LFO and retrigger switches are used as stored.
void LissajouOsc::updateModulationIndices()
{
    findDestinationIndex (ids::LISSAJOU_FREQ_, destinations[freq]);
    findDestinationIndex (ids::LISSAJOU_RATIO_, destinations[ratio]);
    findDestinationIndex (ids::LISSAJOU_PHASE_, destinations[phase]);
    findDestinationIndex (ids::LISSAJOU_KEYTRACK_, destinations[keyTrack]);
}

// Matches by contained text, so an id with a suffix still fits; the first match wins and other ids
// are ignored. The switches turn on only at exactly 1.
void LissajouOsc::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Frequency, ratio, key tracking and phase differ from the generator's values in use, so
    // the next process step takes them up (and recomputes the frequencies).
    if (parameterID.contains (ids::LISSAJOU_FREQ_))
        parameterValues[freq].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::LISSAJOU_RATIO_))
        parameterValues[ratio].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::LISSAJOU_KEYTRACK_))
        parameterValues[keyTrack].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::LISSAJOU_LFO_))
        lfoMode.store (newValue == 1.0f, std::memory_order_relaxed);
    else if (parameterID.contains (ids::LISSAJOU_RETRIG_))
        retrigger.store (newValue == 1.0f, std::memory_order_relaxed);
    else if (parameterID.contains (ids::LISSAJOU_PHASE_))
        parameterValues[phase].store (newValue, std::memory_order_relaxed);
}
} // namespace zyo
