#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "editor/LiveEditor.h"
#include "visuals/ChaosGraph.h"
#include "visuals/support/ScreenGrab.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Every module panel that shows (the oscillator area, the filter slot, the amplifier and output,
// the voices selector and, when the row is expanded, the modulation sources).
std::vector<juce::Component*> showingPanels (PluginEditorContent& c)
{
    std::vector<juce::Component*> panels;
    for (auto* panel : std::initializer_list<juce::Component*> { &c.zyoGui, &c.vpsUi, &c.lissajouModUi, &c.spacerPanel,
                                                                 &c.noiseOscUi, &c.voicesSelector, &c.ladderGui,
                                                                 &c.xpanderFilterGui, &c.westCoastFilterGui,
                                                                 &c.polyvoksFilterGui, &c.vcaGui, &c.outGui })
        if (panel->isShowing())
            panels.push_back (panel);
    for (auto* module : c.sourceRow.sourceModules)
        if (auto* panel = dynamic_cast<juce::Component*> (module); panel != nullptr && panel->isShowing())
            panels.push_back (panel);
    return panels;
}

class EditorUnderTypeChanges : public ::testing::TestWithParam<bool>
{
};
} // namespace

// The oscillator and filter types change 200 times through their parameters while the settings
// page, the preset browser and the expanded row open and close between the changes and every
// panel is clicked. Each OpenGL view leaves its window with its context: the editor's window
// never holds more OpenGL child windows than views that show (a view taken out of the window
// with a live context left its child window and a dangling repaint listener behind, and the next
// Expose event crashed the process), and none while the settings page or the browser covers the
// editor (a child window draws over its siblings).
TEST_P (EditorUnderTypeChanges, SwitchesPanelsTwoHundredTimesWithoutLeavingWindowsBehind)
{
    LiveEditor live (GetParam());
    if (! live.hasWindow())
        GTEST_SKIP() << "needs an X display";

    for (int change = 0; change < 200; ++change)
    {
        live.rig.setParameter (ids::OSC_TYPE_, (float) (change % 3));
        live.rig.setParameter (ids::FILTER_TYPE, (float) ((change * 3) % 5));   // 4: no filter panel
        pumpMessages (15);

        auto& c = live.content();
        switch (change % 4)
        {
            case 0:
                live.clickCentre (c.menu.settingsButton);
                EXPECT_TRUE (c.settingsMenu->isShowing()) << change;
                EXPECT_EQ (countChildWindows (*live.editor), 0) << "an OpenGL window over the settings, " << change;
                live.clickCentre (c.settingsMenu->cancelButton);
                if (c.settingsMenu->isVisible())
                    c.settingsMenu->cancelButton.triggerClick();   // scrolled out of the page
                pumpMessages (15);
                EXPECT_FALSE (c.settingsMenu->isVisible()) << change;
                break;
            case 1:
                live.clickCentre (c.menu.presetManagerUi.presetNameButton);
                EXPECT_NE (c.menu.presetManagerUi.browserModal, nullptr) << change;
                EXPECT_EQ (countChildWindows (*live.editor), 0) << "an OpenGL window over the browser, " << change;
                live.click (*live.editor, { 3, live.editor->getHeight() - 3 });   // outside the browser
                EXPECT_EQ (c.menu.presetManagerUi.browserModal, nullptr) << change;
                break;
            case 2:
                live.clickCentre (c.selectorRow.getCollapseButton());
                break;
            default:
                for (auto* panel : showingPanels (c))
                    live.clickCentre (*panel);
                break;
        }

        ASSERT_EQ (countChildWindows (*live.editor), showingOpenGLViews (*live.editor)) << "after change " << change;
    }

    // Clicks still arrive: the main oscillator's graph steps to its next scene.
    live.rig.setParameter (ids::OSC_TYPE_, 0.0f);
    pumpMessages (100);
    auto* graph = live.content().zyoGui.getChaosGraph();
    ASSERT_NE (graph, nullptr);
    const auto mode = graph->getMode();
    live.clickCentre (*graph);
    EXPECT_EQ (graph->getMode(), (mode + 1) % ChaosScenes::kNumModes);

    pumpMessages (300);
    saveScreenshot (grabScreenArea (*live.editor), GetParam() ? "editor_after_type_changes_gl" : "editor_after_type_changes");
}

INSTANTIATE_TEST_SUITE_P (OpenGLOnAndOff, EditorUnderTypeChanges, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& paramInfo) { return paramInfo.param ? "OpenGL" : "Software"; });
