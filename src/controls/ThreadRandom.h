#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// The random generator of the calling thread, seeded randomly on its first use there.
inline juce::Random& threadRandom()
{
    thread_local juce::Random random;
    return random;
}
} // namespace zyo
