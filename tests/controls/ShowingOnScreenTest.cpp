/*
 * Compares isShowingOnScreen with JUCE's own isShowing for a window, a panel in it and a view in
 * the panel, while visibility and the desktop window change step by step. The steps build on each
 * other, so their order matters.
 */
#include <gtest/gtest.h>

#include "controls/ShowingOnScreen.h"
#include "visuals/support/DesktopHost.h"

namespace zyo
{
namespace
{
TEST (ShowingOnScreen, AnswersAsTheFrameworkDoesForEveryWayOfNotShowing)
{
    ZYO_REQUIRE_DISPLAY();
    juce::Component window, panel, view;
    panel.addAndMakeVisible (view);
    window.addAndMakeVisible (panel);

    const auto same = [&] (const char* state)
    {
        for (auto* c : { &window, &panel, &view })
            EXPECT_EQ (isShowingOnScreen (*c), c->isShowing()) << state;
    };

    window.setVisible (true);
    same ("no window");
    EXPECT_FALSE (isShowingOnScreen (view));

    window.setBounds (0, 0, 200, 100);
    window.addToDesktop (0);
    same ("on the desktop");
    EXPECT_TRUE (isShowingOnScreen (view));

    panel.setVisible (false);
    same ("parent hidden");
    panel.setVisible (true);
    view.setVisible (false);
    same ("itself hidden");
    // Visible again, so that from here only the missing desktop window can keep the view from
    // showing.
    view.setVisible (true);

    window.removeFromDesktop();
    same ("window gone");
    window.addToDesktop (0);
    same ("on a new window");
    EXPECT_TRUE (isShowingOnScreen (view));
    window.removeFromDesktop();
}
} // namespace
} // namespace zyo
