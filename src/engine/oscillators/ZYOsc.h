#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/CircularBuffer.h"
#include "dsp/oscillators/QuaternionPack.h"
#include "engine/oscillators/OscBase.h"
#include "modulation/ModulatableModule.h"

#include <array>
#include <atomic>
#include <vector>

namespace zyo
{
// Quaternion oscillator: a unit quaternion is rotated a little every sample; two of its components
// (or their averages), after a sample-rate reducer and a bit crusher, form the stereo output.
class ZYOsc : public OscBase, public juce::AudioProcessorValueTreeState::Listener, public ModulatableModule
{
public:
    using Quaternion = QuaternionPack::Quaternion; // l, i, j, k
    using DisplayRing = CircularBuffer<Quaternion>;

    enum Parameter
    {
        ip,
        im,
        jp,
        jm,
        kp,
        km,
        clip,
        freq,
        bitDepth,
        downsample,
        numModulatable
    };

    static constexpr float kComponentLimit = QuaternionPack::kComponentLimit;
    static constexpr float kDisplayRate = 44100.0f;

    ZYOsc();
    ~ZYOsc() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void noteOn (int note, float velocity, float bend) override;
    // Restarts the generator of the kick offsets and draws the next offsets from it. Audio stopped.
    void setRandomSeed (juce::int64 seed);
    void noteOff (float, bool) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    // The synth's way through a block when it steps the rotations of all voices together:
    // beginPacked reads the block's controls and fills this voice's share of the pack (for at most
    // getPackCapacity() samples); after QuaternionPack::process, finishPacked turns the rotated
    // quaternions into the block's output, as process would have.
    int getPackCapacity() const noexcept { return (int) trace.size(); }
    void beginPacked (QuaternionPack::Voice& packed, int numSamples) noexcept;
    void finishPacked (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void setNote (int note, float fraction) override;
    void setPitchBend (float newBend) override { bend = newBend; }

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    // Where the monitored oscillator publishes its quaternion records and its smoothed level.
    void setDisplayTargets (DisplayRing* ring, std::atomic<float>* level) noexcept;

    // Any thread: the quaternion is handed to the audio thread and applied at its next block.
    void setQuaternion (const Quaternion& q, bool clearPendingKick);
    // Any thread: the quaternion as of the end of the last rendered block (or as last set).
    Quaternion getQuaternion() const noexcept;

    float getFrequencyHz() const noexcept { return frequencyHz; }
    float getPhaseIncrement() const noexcept { return phaseIncrement; }
    const Quaternion& getOutputQuaternion() const noexcept { return outputQuaternion; }
    const Quaternion& getNormalisedQuaternion() const noexcept { return normalisedQuaternion; }
    const Quaternion& getHeldQuaternion() const noexcept { return heldQuaternion; }
    float getPendingKick() const noexcept { return pendingKick; }

    // Bit crusher of one component at depth b (below 24); values outside the 32-bit range saturate.
    static float crush (float value, float depth) noexcept;
    // Hold rate of the sample-rate reducer in Hz for amount d at rate fs.
    static float holdRateHz (float amount, float sampleRate) noexcept;

private:
    void drawRandomOffsets();
    void applyPendingQuaternion() noexcept;
    void beginBlock() noexcept;
    void fillPackVoice (QuaternionPack::Voice& packed, int numSamples) noexcept;
    void renderTrace (const juce::dsp::ProcessContextReplacing<float>& context, int offset, int numSamples) noexcept;
    void publishQuaternion() noexcept;

    std::atomic<int> retriggerMode { 2 };
    float pendingKick = 1.0f;
    std::atomic<int> bucket { 2 };
    float holdPhase = 0.0f;
    Quaternion heldQuaternion {};
    float appliedFrequency = 440.0f;
    std::array<float, 3> randomOffsets {};
    Quaternion normalisedQuaternion {};
    Quaternion quaternion {};
    Quaternion outputQuaternion {};
    float blockValues[numModulatable] {};
    std::vector<Quaternion> trace; // the quaternion after each step of the current block
    int packedSamples = 0;
    int noteNumber = 69;
    float notePitch = 69.0f;
    float frequencyHz = 440.0f;
    float bend = 0.0f;
    float phaseIncrement = 440.0f / 48000.0f;
    float sampleRate = 48000.0f;
    float displayStep = 1.0f;
    float displayPhase = 0.0f;
    juce::Random random;
    int destinations[numModulatable] { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    std::atomic<float> parameterValues[numModulatable] { { 0.0f }, { 0.0f }, { 0.0f }, { 0.01f }, { 1.0f },
                                                         { 0.1f }, { 1.0f }, { 440.0f }, { 24.0f }, { 1.0f } };
    DisplayRing* displayRing = nullptr;
    std::atomic<float>* displayLevel = nullptr;

    std::array<std::atomic<float>, 4> pendingQuaternion {};
    std::atomic<int> pendingQuaternionMask { 0 };
    std::atomic<bool> pendingKickClear { false };
    std::array<std::atomic<float>, 4> publishedQuaternion {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOsc)
};
} // namespace zyo
