#pragma once

#include "processor/SharedDataObject.h"

namespace zyo
{
// The display ring that the monitored voice's oscillators fill on the audio thread, and its
// smoothed level. Views read both without a lock and never write them.
using DisplaySample = DisplayData::ChaosGraphSample;
using DisplayRing = CircularBuffer<DisplaySample>;

inline const DisplayRing* displayRingOf (const SharedDataObject& data) noexcept
{
    return &data.chaosGraphBuffer;
}

inline const std::atomic<float>* displayLevelOf (const SharedDataObject& data) noexcept
{
    return &data.chaosGraphLevel;
}
} // namespace zyo
