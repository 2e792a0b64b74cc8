#include <gtest/gtest.h>

#include "processor/ZYOAudioProcessor.h"
#include "support/HostAutomation.h"
#include "support/MessageLoop.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kRounds = 30;
constexpr int kFlushTimeoutMs = 5000;

class HostAutomationUndo : public ::testing::TestWithParam<HostThreadCase>
{
};
} // namespace

// A host automating every parameter, with the parameter state's timer writing each round into its
// tree: nothing of it reaches the undo history, however long it plays. (The state used to take
// every host change into one transaction that was never closed, so the history grew by one action
// per parameter and round, without end.)
TEST_P (HostAutomationUndo, HostChangesLeaveNothingInTheUndoHistory)
{
    ZYOAudioProcessor processor;
    HostAutomation host (processor.parameters, HostAutomation::automatableParameters (processor.parameters),
                         GetParam().thread);
    ASSERT_GT (host.parameters().size(), 100);
    // A first round written: whatever the construction left for the timer is written with it.
    host.automateOnce();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.treeHoldsTheLastRound(); }, kFlushTimeoutMs));
    processor.undoManager.clearUndoHistory();

    for (int round = 0; round < kRounds; ++round)
    {
        host.automateOnce();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return host.treeHoldsTheLastRound(); }, kFlushTimeoutMs)) << round;
        ASSERT_EQ (processor.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 0) << "after round " << round;
    }
    EXPECT_FALSE (processor.undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostAutomationUndo, ::testing::ValuesIn (kHostThreadCases), hostThreadCaseName);
