#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zyo
{
// The processor's one seedable source of randomness. Each consumer (the voice shuffle, each
// voice's oscillators and modulators) draws from a generator of its own, seeded from this
// source and the consumer's stream number: the same seed gives the same render whichever
// thread draws first, and no generator is shared between threads.
class RandomSource
{
public:
    // Streams of the consumers; a voice's streams start at voiceStream (voice).
    enum Stream : std::int64_t
    {
        voiceShuffleStream = 0,
        zyoscStream = 0,
        noiseStream = 1,
        vpsStream = 2,
        lfo1Stream = 3,
        lfo2Stream = 4,
        noiseFieldStream = 5,
        streamsPerVoice = 8
    };

    static constexpr std::int64_t voiceStream (int voiceIndex) noexcept { return 1 + (std::int64_t) voiceIndex * streamsPerVoice; }

    // Seeded from the system's generator: a different sequence each run.
    RandomSource() : seed (juce::Random::getSystemRandom().nextInt64()) {}
    explicit RandomSource (juce::int64 seedToUse) noexcept : seed (seedToUse) {}

    void setSeed (juce::int64 newSeed) noexcept { seed = newSeed; }
    juce::int64 getSeed() const noexcept { return seed; }

    // The seed of one stream: the source seed and the stream number mixed (splitmix64), so
    // neighbouring streams are unrelated.
    juce::int64 streamSeed (std::int64_t stream) const noexcept
    {
        auto z = (std::uint64_t) seed + 0x9e3779b97f4a7c15ull * (std::uint64_t) (stream + 1);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return (juce::int64) (z ^ (z >> 31));
    }

private:
    juce::int64 seed;
};
} // namespace zyo
