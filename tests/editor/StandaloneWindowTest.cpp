#include <gtest/gtest.h>

#include "editor/EditorTestRig.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A processor made as the given wrapper makes it, with the program's editor installed.
std::unique_ptr<ZYOAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    EditorRig::install();
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<ZYOAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

juce::Rectangle<int> outerBounds (juce::Component& window)
{
    const auto frame = window.getPeer() != nullptr ? window.getPeer()->getFrameSizeIfPresent()
                                                   : juce::ComponentPeer::OptionalBorderSize();
    return (frame ? *frame : juce::BorderSize<int>()).addedTo (window.getScreenBounds());
}
} // namespace

TEST (StandaloneWindow, PositionInsideAreaMovesUpAndLeftOnlyAsFarAsNeeded)
{
    const juce::Rectangle<int> area (0, 30, 1920, 1170);

    const struct
    {
        juce::Rectangle<int> window;
        juce::Point<int> expected;
    } cases[] {
        { { 100, 200, 1670, 600 }, { 100, 200 } },    // inside: stays
        { { 100, 300, 1670, 986 }, { 100, 214 } },    // past the bottom: up by the overshoot
        { { 400, 300, 1670, 600 }, { 250, 300 } },    // past the right edge: left
        { { 100, 10, 1670, 600 }, { 100, 30 } },      // above the area: down to its top
        { { 100, 300, 1670, 1300 }, { 100, 30 } },    // taller than the area: its top at the area's top
        { { -50, 300, 2000, 600 }, { 0, 300 } },      // wider: its left at the area's left
    };

    for (const auto& c : cases)
        EXPECT_EQ (positionInsideArea (c.window, area), c.expected) << c.window.toString();
}

// The chevron grows the window downward; in the standalone the window then moves up until it lies
// in its display's user area again. A host's window is left where the host put it.
TEST (StandaloneWindow, ExpandingKeepsTheStandaloneWindowOnItsDisplay)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    // The window spans the screen's bottom, where the host test looks at its preset bar.
    const ScopedPointerLock screenBottom;

    for (const auto type : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        auto processor = makeProcessor (type);
        std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);

        juce::DocumentWindow window ("ZYO", juce::Colours::black, 0);
        window.setContentNonOwned (editor.get(), true);
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        window.setTopLeftPosition (area.getX(), area.getBottom() - window.getHeight() - 40);
        window.setVisible (true);
        pumpMessages (50);
        const auto before = outerBounds (window);
        ASSERT_LE (before.getBottom(), area.getBottom());

        editor->getContent()->selectorRow.getCollapseButton().clicked();
        pumpMessages (50);
        ASSERT_EQ (editor->getHeight(), 960);
        const auto after = outerBounds (window);

        if (type == juce::AudioProcessor::wrapperType_Standalone)
        {
            EXPECT_LE (after.getBottom(), area.getBottom()) << after.toString() << " in " << area.toString();
            EXPECT_GE (after.getY(), area.getY());
            EXPECT_GE (after.getX(), area.getX());
        }
        else
        {
            EXPECT_EQ (after.getPosition(), before.getPosition());
        }

        window.clearContentComponent();
        editor.reset();
    }
}
