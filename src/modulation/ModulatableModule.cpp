#include "modulation/ModulatableModule.h"

namespace zyo
{
void ModulatableModule::findDestinationIndex (const juce::String& parameterID, int& index) const
{
    index = -1;
    if (context == nullptr || context->getMatrix() == nullptr)
        return;

    // The module name is "voice_<n>": the voice index follows the last underscore.
    const auto voice = name.fromLastOccurrenceOf ("_", false, false);
    index = context->getMatrix()->getSlotIndex (parameterID + "@" + voice);
}
} // namespace zyo
