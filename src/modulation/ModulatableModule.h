#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
class ModulationContext;

// Base of every module whose parameters can be modulation targets. Registration binds the
// module to its voice's context and names it "voice_<n>"; until then every lookup yields -1
// and the module runs unmodulated.
class ModulatableModule
{
public:
    virtual ~ModulatableModule() = default;

    // Resolves every modulatable parameter to its destination slot (-1 when it has none).
    virtual void updateModulationIndices() = 0;

    // index = slot of "<parameterID>@<voice>" in the context's matrix, or -1.
    void findDestinationIndex (const juce::String& parameterID, int& index) const;

    // The context's modulated value of a destination; base when unbound or dest < 0.
    inline float getModulated (int destination, float base, int sampleIndex) const noexcept;

    ModulationContext* context = nullptr;
    juce::String name;
};
} // namespace zyo

#include "modulation/ModulationContext.h"

namespace zyo
{
inline float ModulatableModule::getModulated (int destination, float base, int sampleIndex) const noexcept
{
    return context != nullptr ? context->getModulatedValue (destination, base, sampleIndex) : base;
}
} // namespace zyo
