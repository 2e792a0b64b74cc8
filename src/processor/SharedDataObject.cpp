#include "processor/SharedDataObject.h"

#include "modulation/ModulationUIManager.h"
#include "services/ZYOSingleton.h"

namespace
{
int chaosGraphSizeSetting()
{
    if (auto* singleton = ZYOSingleton::getInstance())
        return singleton->config.chaosGraphArraySize;
    return 1000;
}
} // namespace

SharedDataObject::SharedDataObject() : SharedDataObject (chaosGraphSizeSetting()) {}

SharedDataObject::SharedDataObject (int chaosGraphArraySize)
    : modulationUIManager (std::make_unique<ModulationUIManager>())
{
    for (auto& flag : voiceActive)
        flag.store (false, std::memory_order_relaxed);

    chaosGraphBuffer.resize (juce::jmax (1, chaosGraphArraySize));

    for (auto& row : modulationHistories)
        for (auto& ring : row)
            ring.resize (kModulationHistoryLength);
}

// Members go in reverse order: the histories (last row first), the UI manager, the chaos graph.
SharedDataObject::~SharedDataObject() = default;

CircularBuffer<float>* SharedDataObject::getModulationHistory (int row, int voice) noexcept
{
    if (row < 0 || row >= kNumModulationOutputs || voice < 0 || voice >= kNumVoices)
        return nullptr;
    return &modulationHistories[(size_t) row][(size_t) voice];
}
