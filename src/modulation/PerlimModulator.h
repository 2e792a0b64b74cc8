#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/ModulationSource.h"

#include <array>

namespace zyo
{
// Per-voice noise-field source ("PIM2@n", parameters "PIM2_"). Four probes read a drifting 2D
// Perlin field (fractal for 2 and 3 octaves) on an integer grid; each sample is equalised by a
// fixed distribution curve, shaped by a contrast power and scaled by the probe's amplitude.
// Notes do not reset it: the field runs continuously per voice.
class PerlimModulator : public ModulationSource,
                        public ITriggerable,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public ModulatableModulator
{
public:
    static constexpr int kNumOutputs = 4;
    static constexpr int kNumProbes = 4;
    static constexpr int kMaxOctaves = 3;
    static constexpr int kCurveSize = 1024;
    static constexpr int kDefaultSeed = 5462;
    static constexpr float kGridSpan = 127.0f;       // grid units across the probe square
    static constexpr float kDriftPerSpeed = 100.0f;  // grid units per second at speed 1
    static constexpr float kFrequencyPerScale = 0.01f;

    using Curve = std::array<float, kCurveSize>;

    struct Position
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Drift accumulates for as long as the voice runs, so it is kept in double: in single
    // precision a small per-tick step falls below the offset's resolution after some hours and
    // the field stops moving.
    struct Offset
    {
        double x = 0.0;
        double y = 0.0;
    };

    explicit PerlimModulator (const juce::String& name);

    // The 23 parameter IDs, in listener order.
    static juce::StringArray parameterIds();

    // Equalisation curve for 1, 2 or 3 octaves (monotone from -1 to 1 over the raw range).
    static const Curve& distributionCurve (int octaves);
    // The curve's value for a raw noise value (clamped to [-1, 1]), linearly interpolated.
    static float equalise (float raw, int octaves) noexcept;
    // sign(v) |v|^(1 / c); c = 1 leaves v as it is.
    static float applyContrast (float value, float contrastValue) noexcept;

    void computeOutputs (float* outputs, int sampleIndex) override;
    void publishToDisplay (const float* values) override;

    void updateModulationIndices() override;

    void trigger (float) override {}
    void release (float) override {}

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyParameter (const juce::String& parameterID, float newValue) override;

    float speed = 1.0f;
    float scale = 1.0f;
    float contrast = 1.0f;
    int octaves = 2;
    float directionX = -0.5f;
    float directionY = 0.5f;
    std::array<float, kNumProbes> amplitude { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<Position, kNumProbes> position { Position { 0.25f, 0.25f }, Position { 0.75f, 0.25f },
                                                Position { 0.25f, 0.75f }, Position { 0.75f, 0.75f } };
    std::array<bool, kNumProbes> bipolar { true, true, true, true };
    float currentSpeed = 1.0f;
    float currentScale = 1.0f;
    float currentContrast = 1.0f;
    float currentDirectionX = -0.5f;
    float currentDirectionY = 0.5f;
    int currentOctaves = 2;
    Offset fieldOffset;
    int seed = kDefaultSeed;

    int octavesSlot = -1;
    int speedSlot = -1;
    int scaleSlot = -1;
    int contrastSlot = -1;
    int directionXSlot = -1;
    int directionYSlot = -1;
    std::array<int, kNumProbes> amplitudeSlots { -1, -1, -1, -1 };

    // Restarts the reseed generator (its stream of the processor's random source). Audio stopped.
    void setRandomSeed (juce::int64 newSeed) { random.setSeed (newSeed); }

private:
    juce::Random random;
    float blockModulated (int slot, float base) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerlimModulator)
};
} // namespace zyo
