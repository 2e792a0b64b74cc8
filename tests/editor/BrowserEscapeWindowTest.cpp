#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "editor/LiveEditor.h"
#include "support/PointerEvents.h"
#include "support/TestDisplay.h"
#include "visuals/ChaosGraph.h"
#include "visuals/support/ScreenGrab.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// How long a hand holds the button down in a click.
constexpr int kHoldMs = 90;
// How long a click may take to act: far longer than the editor needs (the chevron's resize of the
// window takes some 150 ms here), far shorter than a user waits before clicking again.
constexpr int kClickAnswerMs = 1000;

// A press, the button held as a hand holds it, and the release, all made by the X server. After
// each, before the event loop looks at the connection again, something else on the connection
// makes a round trip and so takes the event into Xlib's queue. In the program that is chance:
// the OpenGL render thread swaps buffers on the framework's connection, and the views' ticks and
// the tooltip ask the server whether the window shows and where the pointer is, all while a
// click may arrive; here it happens every time.
void handClick (RoundTripFrom reader)
{
    pressButtonWithServer();
    roundTripOnFrameworkConnection (reader);
    pumpMessages (kHoldMs);
    releaseButtonWithServer();
    roundTripOnFrameworkConnection (reader);
}

class BrowserEscape : public ::testing::TestWithParam<bool>
{
};
} // namespace

// Open the browser with a click on the preset name, rest the pointer on the editor, press
// Escape, then click the settings button or the chevron that expands the editor: all made by the
// X server as a hand makes them. Every first click acts, whoever read its events off the
// connection. The sound's oscillator is the one with the chaos graph, which holds still while the
// pointer rests and clicks: its frames put
// something on the connection about every 33 ms (a buffer swap, or a repaint in software), which
// hands a waiting click on by chance; an editor at rest gets nothing, as a user's often does.
TEST_P (BrowserEscape, EveryFirstClickAfterEscapeActs)
{
    ScopedPointerLock pointer;
    LiveEditor live (GetParam());
    if (! live.hasWindow())
        GTEST_SKIP() << "needs an X display";
    auto& c = live.content();
    auto& bar = c.menu.presetManagerUi;
    auto& chevron = c.selectorRow.getCollapseButton();
    auto& shared = live.rig.processor.sharedData;
    live.rig.setParameter (ids::OSC_TYPE_, 0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&c] { return c.zyoGui.isVisible() && c.zyoGui.getParentComponent() == &c; }, 2000));
    auto* graph = c.zyoGui.getChaosGraph();
    ASSERT_NE (graph, nullptr);
    const auto centreOf = [] (juce::Component& target) { return target.getScreenBounds().getCentre(); };
    // Asked without a round trip of its own (isShowing asks the server whether the window is
    // minimised).
    const auto settingsShown = [&c] { return c.settingsMenu->getParentComponent() == &c && c.settingsMenu->isVisible(); };

    // The window has the keyboard focus, as a window a user works in does, before the rounds.
    live.editor->grabKeyboardFocus();
    ASSERT_TRUE (pumpMessagesUntil ([&live] { return live.editor->getPeer()->isFocused(); }, 5000));
    movePointerTo (live.editor->getScreenBounds().getCentre(), live.editor.get());

    // Where the pointer rests while Escape is pressed: over the dimmed editor and over the browser.
    const juce::Point<int> restingPlaces[] { { 60, 300 }, { 800, 250 }, { 1600, 480 } };
    constexpr int kRounds = 8;
    int unanswered = 0;
    // A click that did nothing in time is counted; any later event on the connection then hands
    // it on (the nudge of movePointerTo): it was waiting, not lost, and the round goes on.
    const auto expectAnswer = [&] (auto&& acted, juce::Component& target, const char* what)
    {
        const auto answered = pumpMessagesUntil (acted, kClickAnswerMs);
        EXPECT_TRUE (answered) << what;
        if (answered)
            return true;
        ++unanswered;
        movePointerTo (centreOf (target), live.editor.get());
        return pumpMessagesUntil (acted, 5000);
    };
    for (int round = 0; round < kRounds; ++round)
    {
        const auto settings = round % 2 == 0;
        const auto reader = (round / 2) % 2 == 0 ? RoundTripFrom::otherThread : RoundTripFrom::messageThread;
        SCOPED_TRACE (testing::Message() << "round " << round << (settings ? ", the settings button" : ", the chevron")
                                         << (reader == RoundTripFrom::otherThread ? ", read by another thread" : ", read by the message thread"));

        movePointerTo (centreOf (bar.presetNameButton), live.editor.get());
        handClick (reader);
        ASSERT_TRUE (expectAnswer ([&bar] { return bar.browserModal != nullptr; }, bar.presetNameButton, "the preset name did not open the browser"));

        movePointerTo (live.editor->getScreenPosition() + restingPlaces[round % 3], live.editor.get());
        if (round == 0)
            saveScreenshot (grabScreenArea (*live.editor), "browser-escape-1-open");
        typeKeyWithServer ("Escape");
        ASSERT_TRUE (pumpMessagesUntil ([&bar] { return bar.browserModal == nullptr; }, 5000)) << "Escape did not close the browser";
        graph->renderingPaused = true;   // the browser lets it go on when it closes next

        // The pointer rests on the button until its tip shows, as a user's does before a click.
        auto& target = settings ? (juce::Component&) c.menu.settingsButton : (juce::Component&) chevron;
        movePointerTo (centreOf (target), live.editor.get());
        ASSERT_TRUE (pumpMessagesUntil ([&c] { return c.tooltipWindow.isVisible(); }, 5000));
        if (round == 0)
        {
            pumpMessages (100);   // the tip's paint
            saveScreenshot (grabScreenArea (*live.editor), "browser-escape-2-closed");
        }

        const auto expandedBefore = shared.modulationControlsExpanded.load();
        const auto acted = [&] { return settings ? settingsShown() : shared.modulationControlsExpanded.load() != expandedBefore; };
        handClick (reader);
        ASSERT_TRUE (expectAnswer (acted, target, "the first click after Escape did nothing"));

        if (settingsShown())
        {
            if (round == 0)
                saveScreenshot (grabScreenArea (*live.editor), "browser-escape-3-settings");
            c.settingsMenu->cancelButton.triggerClick();
            ASSERT_TRUE (pumpMessagesUntil ([&] { return ! settingsShown(); }, 2000));
        }
        else if (shared.modulationControlsExpanded.load())
        {
            // Back to the short editor, whose noise field view is gone again.
            if (round == 1)
            {
                pumpMessages (300);   // the resize's Expose events
                saveScreenshot (grabScreenArea (*live.editor), "browser-escape-4-expanded");
            }
            chevron.triggerClick();
            ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shared.modulationControlsExpanded.load(); }, 2000));
        }
    }

    EXPECT_EQ (unanswered, 0) << "clicks that did nothing, of " << 2 * kRounds;
}

INSTANTIATE_TEST_SUITE_P (OpenGLOnAndOff, BrowserEscape, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& paramInfo) { return paramInfo.param ? "OpenGL" : "Software"; });
