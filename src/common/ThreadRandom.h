#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// One generator per thread, seeded by the framework on first use in that thread, so drawing
// needs no lock and threads never share a generator.
inline juce::Random& threadRandom() noexcept
{
    thread_local juce::Random random;
    return random;
}
} // namespace zyo
