#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/ParameterIds.h"
#include "dsp/oscillators/VPSLaneBank.h"
#include "dsp/oscillators/VPSPack.h"
#include "engine/oscillators/LissajouOsc.h"
#include "engine/oscillators/OscBase.h"
#include "modulation/ModulatableModule.h"

#include <array>
#include <atomic>
#include <vector>

namespace zyo
{
// Vector-phase-shaping oscillator: a seven-lane unison whose inflection point (d, v) the owned
// Lissajous generator moves once per sample; spread detunes the lanes, sub modes drop outer
// lanes by octaves, mix and size set the centre/side gains and the stereo width.
//
// Parameter changes may come from any thread: they land in atomics, and the audio thread takes
// them up (ramps while bypassed, at once while rendering, since the modulated reads follow
// every change sample by sample).
class VPSOsc : public OscBase, public juce::AudioProcessorValueTreeState::Listener, public ModulatableModule
{
public:
    enum Parameter
    {
        freq,
        spread,
        mix,
        size,
        dValue,
        vValue,
        modD,
        modV,
        subMode,
        numModulatable
    };

    enum RetriggerMode
    {
        retriggerNone = 0,
        retriggerReset = 1,
        retriggerRandom = 2
    };

    static constexpr float kRampSeconds = 0.003f;
    static constexpr float kModDDepth = 0.5f;
    static constexpr float kModVDepth = 5.0f;

    // The parameters this oscillator listens to (the processor registers it for each).
    static constexpr std::array<const char*, 11> kListenedParameters { ids::VPS_FREQ,      ids::VPS_SPREAD_,       ids::VPS_MIX_,
                                                                       ids::VPS_SIZE_,     ids::VPS_D_VALUE_,      ids::VPS_V_VALUE_,
                                                                       ids::VPS_MOD_D_,    ids::VPS_MOD_V_,        ids::VPS_SUB_MODE_,
                                                                       ids::VPS_RETRIG_MODE_, ids::VPS_AA_ENABLED_ };

    VPSOsc();
    ~VPSOsc() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void noteOn (int note, float velocity, float bend) override;
    // Restarts the generator of the random retrigger phases. Audio stopped.
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }
    void noteOff (float, bool) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    // A block rendered together with other voices' (not bypassed): when the block is stereo and
    // no control but d and v moves within it, the block's d and v are worked out, `packed` is
    // filled for VPSPack and the result is true; otherwise the block is rendered here, as process
    // would, and the result is false.
    bool beginPacked (VPSPack::Voice& packed, juce::dsp::AudioBlock<float>& block) noexcept;
    void setNote (int note, float fraction) override;
    void setPitchBend (float bend) override;
    void setMonitored (bool shouldBeMonitored) override;
    bool isMonitored() const override { return monitored; }
    void clearDisplayBuffer() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    LissajouOsc& getLissajous() noexcept { return lissajous; }
    const float* getLissajousOutput() const noexcept { return lissajousOutput; }

    float getFrequencyHz() const noexcept { return frequencyHz; }
    float getDetune() const noexcept { return detune; }
    float getParameterValue (int parameter) const noexcept { return parameterValues[(size_t) parameter].load (std::memory_order_relaxed); }
    int getDestination (int parameter) const noexcept { return destinations[(size_t) parameter]; }
    const VPSLaneBank& getLanes() const noexcept { return lanes; }

private:
    juce::Random random;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void takeParameterTargets() noexcept;
    void updatePitch() noexcept;
    void applySubMode (float value) noexcept;
    // Each modulated parameter's values over a piece of the block, formed once per piece.
    struct Piece
    {
        std::array<bool, numModulatable> routed {};
        std::array<float, numModulatable> bases {};
        std::array<const float*, numModulatable> values {};
        int start = 0;
    };
    Piece beginBlockPieces() const noexcept;
    void startPiece (Piece& piece, int start, int count) noexcept;
    float valueOf (const Piece& piece, Parameter p, int sampleIndex) const noexcept;
    // Takes up this sample's spread, mix, size, frequency and sub mode (steps 3 to 6 of a sample).
    void applyControls (const Piece& piece, int sampleIndex) noexcept;
    float inflectionAt (const Piece& piece, int sampleIndex, float x) const noexcept;
    float slopeAt (const Piece& piece, int sampleIndex, float y) const noexcept;
    void renderBlock (juce::dsp::AudioBlock<float>& block) noexcept;
    void advanceBypassed (int numSamples) noexcept;

    const float* lissajousOutput = nullptr;
    LissajouOsc lissajous;
    float frequencyHz = 440.0f;
    float sampleRate = 48000.0f;
    int noteNumber = 69;
    float notePitch = 69.0f;
    Ramp frequencyRamp, bendRamp, spreadRamp, mixRamp, sizeRamp;
    VPSLaneBank lanes;
    std::atomic<bool> aaEnabled { true };
    std::atomic<int> retriggerMode { retriggerRandom };
    float detune = 0.0f;
    float appliedSubMode = 0.0f;
    VPSDcBlocker dcLeft, dcRight;
    std::array<int, numModulatable> destinations;
    // Each routed parameter's modulation sums over the block being rendered (sized in prepare).
    std::array<std::vector<float>, numModulatable> modulationSums;
    // The Lissajous curve over the block being rendered.
    std::vector<float> curveX, curveY;
    std::array<std::atomic<float>, numModulatable> parameterValues { 440.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VPSOsc)
};
} // namespace zyo
