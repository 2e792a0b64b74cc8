#include <gtest/gtest.h>

#include "modulation/editing/ModulationUIManager.h"
#include "processor/SharedDataObject.h"
#include "services/ZYOSingleton.h"

using namespace zyo;

TEST (SharedDataObject, StartsWithItsDisplayDataAtFinalSize)
{
    SharedDataObject shared (250);
    EXPECT_EQ (shared.chaosGraphBuffer.size(), 250);
    EXPECT_EQ (shared.chaosGraphBuffer.getWriteIndex(), 0);
    EXPECT_EQ (shared.chaosGraphLevel, 0.0f);
    EXPECT_EQ (shared.monitoredVoice.load(), 0);
    EXPECT_FALSE (shared.modulationControlsExpanded.load());
    ASSERT_NE (shared.modulationUIManager, nullptr);
    EXPECT_EQ (shared.modulationUIManager->modulationSystem, nullptr);
    EXPECT_EQ (shared.modulationSystem, nullptr);
    EXPECT_EQ (shared.logger, nullptr);
    EXPECT_EQ (shared.undoManager, nullptr);

    for (int row = 0; row < SharedDataObject::kNumModulationOutputs; ++row)
        for (int voice = 0; voice < SharedDataObject::kNumVoices; ++voice)
        {
            auto* ring = shared.getModulationHistory (row, voice);
            ASSERT_NE (ring, nullptr);
            EXPECT_EQ (ring->size(), 256);
            EXPECT_EQ (ring->getWriteIndex(), 0);
        }
    EXPECT_EQ (shared.getModulationHistory (19, 0), nullptr);
    EXPECT_EQ (shared.getModulationHistory (0, 8), nullptr);

    const auto& view = shared.noiseFieldViews[3];
    EXPECT_EQ (view.fieldOffsetX.load(), 0.0f);
    EXPECT_EQ (view.seed.load(), 0);
    EXPECT_EQ (view.speed.load(), 1.0f);
    EXPECT_EQ (view.contrast.load(), 1.0f);
    EXPECT_EQ (view.directionX.load(), 0.5f);
    EXPECT_EQ (view.directionY.load(), -0.5f);
    EXPECT_EQ (view.octaves.load(), 2);

    // A zero-sized chaos graph still holds one record.
    SharedDataObject tiny (0);
    EXPECT_EQ (tiny.chaosGraphBuffer.size(), 1);
}

TEST (SharedDataObject, ChaosGraphSizeComesFromTheSettings)
{
    SharedDataObject shared;
    EXPECT_EQ (shared.chaosGraphBuffer.size(), ZYOSingleton::getInstance()->config.chaosGraphArraySize);
}

TEST (CircularBuffer, WrapsAtItsLength)
{
    CircularBuffer<float> ring (3);
    for (int i = 1; i <= 4; ++i)
        ring.push ((float) i);
    EXPECT_EQ (ring.getWriteIndex(), 1);
    EXPECT_EQ (ring[0], 4.0f);
    EXPECT_EQ (ring[2], 3.0f);
    EXPECT_EQ (ring.latest(), 4.0f);

    CircularBuffer<float> empty;
    empty.push (1.0f);  // no storage: ignored
    EXPECT_EQ (empty.size(), 0);
    EXPECT_EQ (empty.latest(), 0.0f);
}
