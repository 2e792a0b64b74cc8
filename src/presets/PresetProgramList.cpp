/*
 * Answers the host's program count and name queries from a cached list, which is rebuilt under the
 * library lock whenever the dirty flag is set.
 */
#include "presets/PresetProgramList.h"

namespace zyo
{
PresetProgramList::PresetProgramList (const juce::XmlElement& libraryIndex, juce::CriticalSection& libraryLock)
    : index (libraryIndex), lock (libraryLock)
{
}

void PresetProgramList::rebuild()
{
    const juce::ScopedLock scopedLock (lock);
    programList = buildProgramList (index);
}

int PresetProgramList::getNumPrograms()
{
    const juce::ScopedLock scopedLock (lock);

    // The flag is cleared before the rebuild, so a markDirty during it is kept for the next query.
    if (programListDirty.exchange (false))
        rebuild();

    return (int) programList.size();
}

juce::String PresetProgramList::getProgramName (int programIndex)
{
    const juce::ScopedLock scopedLock (lock);

    if (programListDirty.exchange (false))
        rebuild();

    return juce::isPositiveAndBelow (programIndex, programList.size()) ? programList[(size_t) programIndex].name
                                                                       : juce::String();
}
} // namespace zyo
