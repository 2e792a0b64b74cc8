#include "common/DisplayData.h"

namespace zyo
{
DisplayData::DisplayData (int chaosGraphArraySize)
{
    for (auto& flag : voiceActive)
        flag.store (false, std::memory_order_relaxed);

    chaosGraphBuffer.resize (juce::jmax (1, chaosGraphArraySize));

    for (auto& row : modulationHistories)
        for (auto& ring : row)
            ring.resize (kModulationHistoryLength);
}

// Members go in reverse order: the histories (last row first), then the chaos graph.
DisplayData::~DisplayData() = default;

CircularBuffer<float>* DisplayData::getModulationHistory (int row, int voice) noexcept
{
    if (row < 0 || row >= kNumModulationOutputs || voice < 0 || voice >= kNumVoices)
        return nullptr;
    return &modulationHistories[(size_t) row][(size_t) voice];
}
} // namespace zyo
