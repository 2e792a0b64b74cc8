#include <gtest/gtest.h>

#include "controls/ModulationEditing.h"
#include "support/MessageLoop.h"
#include "support/PointerEvents.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

// A control's menu opens at the pointer at every screen scale (at 75 % it opened a third of the
// pointer's distance from the screen's corner further out: the position was divided by the scale
// twice).
TEST (MenuPosition, IsThePointerAtEveryScreenScale)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty());
    const ScopedPointerLock pointer;
    auto& desktop = juce::Desktop::getInstance();
    const auto scaleBefore = desktop.getGlobalScaleFactor();

    for (const auto scale : { 1.0f, 0.75f, 0.5f, 1.25f })
    {
        desktop.setGlobalScaleFactor (scale);
        const juce::Point<int> at { 300, 200 };   // in the editor's units at this scale
        movePointerTo (at);
        ASSERT_EQ (juce::Desktop::getMousePosition(), at) << scale;
        EXPECT_EQ (getMenuPosition(), at) << "at scale " << scale;
    }

    desktop.setGlobalScaleFactor (scaleBefore);
}
