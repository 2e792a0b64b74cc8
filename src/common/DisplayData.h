#pragma once

#include <juce_core/juce_core.h>

#include "common/CircularBuffer.h"
#include "common/LogSink.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zyo
{
// What the audio thread publishes for the displays: the modulation history rings, the main
// oscillator's ring and level, voice activity, the monitored voice and the noise-field views.
// The audio thread writes, the editor reads without a lock. Everything is allocated at its
// final size here, so audio never allocates.
class DisplayData
{
public:
    static constexpr int kNumVoices = 8;
    static constexpr int kNumModulationOutputs = 19;
    static constexpr int kModulationHistoryLength = 256;

    // One record of the chaos-graph ring: a quaternion, or (x, y, 1, 0) from the Lissajous driver.
    using ChaosGraphSample = std::array<float, 4>;

    // What the noise-field modulator of one voice last drew, for its panel.
    struct NoiseFieldView
    {
        std::atomic<float> fieldOffsetX { 0.0f };
        std::atomic<float> fieldOffsetY { 0.0f };
        std::atomic<std::int32_t> seed { 0 };
        std::atomic<float> speed { 1.0f };
        std::atomic<float> scale { 1.0f };
        std::atomic<float> contrast { 1.0f };
        std::atomic<float> directionX { 0.5f };
        std::atomic<float> directionY { -0.5f };
        std::atomic<std::int32_t> octaves { 2 };
    };

    // Rows of modulationHistories, one per modulator output.
    enum HistoryRow
    {
        mlfo1Row = 0,    // outputs 0-1
        mlfo2Row = 2,    // outputs 0-1
        pim2Row = 4,     // outputs 0-3
        mpeRow = 8,      // outputs 0-6
        dslope1Row = 15  // outputs 0-3
    };

    // The chaos-graph ring gets chaosGraphArraySize records (at least 1).
    explicit DisplayData (int chaosGraphArraySize);
    ~DisplayData();

    // Voice v's ring of modulation output row (nullptr out of range).
    CircularBuffer<float>* getModulationHistory (int row, int voice) noexcept;

    std::atomic<int> monitoredVoice { 0 };
    std::array<std::atomic<bool>, kNumVoices> voiceActive {};
    CircularBuffer<ChaosGraphSample> chaosGraphBuffer;
    std::atomic<float> chaosGraphLevel { 0.0f };
    std::array<NoiseFieldView, kNumVoices> noiseFieldViews;
    std::array<std::array<CircularBuffer<float>, kNumVoices>, kNumModulationOutputs> modulationHistories;
    // Where the modulation side logs (the processor's logger); null drops the lines.
    LogSink* logger = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayData)
};
} // namespace zyo
