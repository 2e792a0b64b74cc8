/*
 * Checks where the editor content puts its panels and which of them it shows, against fixed pixel
 * rectangles. The layout tests set a size, which lays out the children at once, and then read
 * their bounds. The panel tests request an oscillator or filter type and look at which panels are
 * children of the content afterwards. A request made through parameterChanged takes effect in
 * applyRequestedTypes, which the tests call themselves or, for a change from another thread, leave
 * to the message loop. The last test leaves the layout and checks the program list that the
 * processor gives the host.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "editor/EditorTestRig.h"
#include "presets/PresetManager.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
using Bounds = juce::Rectangle<int>;

// One row of the layout table. The panel is given as a function because the table is built once,
// while every test has a content of its own.
struct Expectation
{
    const char* name;
    std::function<juce::Component& (PluginEditorContent&)> part;
    Bounds bounds;
};

// Bounds in a window 1670 wide and 537 high. The height left between the bar and the selector row
// is 537 - 35 - 80 = 422. Columns are taken from the right: 1670 - 110 = 1560 for out, 1380 for
// the envelope, 1080 for the filter. The voices take 40 on the left, which leaves 1040 for the
// oscillator, and the three VPS parts share it as 618 + 260 + 162. Panels that replace each other
// have the same rectangle, and those not shown at the moment are laid out too.
const std::vector<Expectation>& collapsedLayout()
{
    static const std::vector<Expectation> table {
        { "top bar", [] (PluginEditorContent& c) -> juce::Component& { return c.menu; }, { 0, 0, 1670, 35 } },
        { "out", [] (PluginEditorContent& c) -> juce::Component& { return c.outGui; }, { 1560, 35, 110, 422 } },
        { "envelope", [] (PluginEditorContent& c) -> juce::Component& { return c.vcaGui; }, { 1380, 35, 180, 422 } },
        { "ladder", [] (PluginEditorContent& c) -> juce::Component& { return c.ladderGui; }, { 1080, 35, 300, 422 } },
        { "polyvoks", [] (PluginEditorContent& c) -> juce::Component& { return c.polyvoksFilterGui; }, { 1080, 35, 300, 422 } },
        { "voices", [] (PluginEditorContent& c) -> juce::Component& { return c.voicesSelector; }, { 0, 35, 40, 422 } },
        { "main oscillator", [] (PluginEditorContent& c) -> juce::Component& { return c.zyoGui; }, { 40, 35, 1040, 422 } },
        { "noise oscillator", [] (PluginEditorContent& c) -> juce::Component& { return c.noiseOscUi; }, { 40, 35, 1040, 422 } },
        { "vps", [] (PluginEditorContent& c) -> juce::Component& { return c.vpsUi; }, { 40, 35, 618, 422 } },
        { "lissajous", [] (PluginEditorContent& c) -> juce::Component& { return c.lissajouModUi; }, { 658, 35, 260, 422 } },
        { "spacer", [] (PluginEditorContent& c) -> juce::Component& { return c.spacerPanel; }, { 918, 35, 162, 422 } },
        { "selector row", [] (PluginEditorContent& c) -> juce::Component& { return c.selectorRow; }, { 0, 457, 1670, 80 } },
    };
    return table;
}
} // namespace

TEST (EditorLayout, CollapsedWindowPlacesEveryPanel)
{
    ContentRig rig (537);
    for (const auto& row : collapsedLayout())
        EXPECT_EQ (row.part (rig.content).getBounds(), row.bounds) << row.name;
    // In the collapsed window the source row is not merely hidden: it takes no space at all.
    EXPECT_FALSE (rig.content.sourceRow.isVisible());
    EXPECT_TRUE (rig.content.sourceRow.getBounds().isEmpty());
}

TEST (EditorLayout, ExpandedWindowAddsTheSourceRowBelow)
{
    ContentRig rig (537);
    // The flag and the visibility are set before the resize, so that the layout it runs already
    // finds the row expanded.
    rig.processor.sharedData.modulationControlsExpanded = true;
    rig.content.sourceRow.setVisible (true);
    rig.content.setSize (1670, 960);

    // The upper part must not move when the window grows. The same table holds, and the additional
    // 960 - 537 = 423 pixels all go to the source row.
    for (const auto& row : collapsedLayout())
        EXPECT_EQ (row.part (rig.content).getBounds(), row.bounds) << row.name;

    auto& sources = rig.content.sourceRow;
    EXPECT_EQ (sources.getBounds(), Bounds (0, 537, 1670, 423));
    // These bounds are relative to the source row, so y starts at 0 again. Three panels of 170 end
    // at 510, the next takes 740 up to 1250, and the last 420 reach the full 1670.
    EXPECT_EQ (sources.mpeInputGui.getBounds(), Bounds (0, 0, 170, 423));
    EXPECT_EQ (sources.lfo1Gui.getBounds(), Bounds (170, 0, 170, 423));
    EXPECT_EQ (sources.lfo2Gui.getBounds(), Bounds (340, 0, 170, 423));
    EXPECT_EQ (sources.pim2Gui.getBounds(), Bounds (510, 0, 740, 423));
    EXPECT_EQ (sources.dualSlopeGui.getBounds(), Bounds (1250, 0, 420, 423));
}

TEST (EditorLayout, SourceRowSkipsHiddenPanelsAndRunsOutOfWidth)
{
    ContentRig rig;
    auto& sources = rig.content.sourceRow;
    // A hidden panel leaves no gap: the last one moves up to 510 and takes the whole rest, 1670 -
    // 510 = 1160. Visibility is changed before setSize both times, since the new size is what runs
    // the layout.
    sources.pim2Gui.setVisible (false);
    sources.setSize (1670, 423);
    EXPECT_EQ (sources.dualSlopeGui.getBounds(), Bounds (510, 0, 1160, 423));

    sources.pim2Gui.setVisible (true);
    // Width is given out from the left until it is used up: 170 + 170 leaves 60 for the third
    // panel and nothing for the two after it.
    sources.setSize (400, 423);
    EXPECT_EQ (sources.lfo2Gui.getBounds(), Bounds (340, 0, 60, 423));
    EXPECT_EQ (sources.pim2Gui.getWidth(), 0);
    EXPECT_EQ (sources.dualSlopeGui.getWidth(), 0);
}

TEST (EditorLayout, NarrowContentGivesTheOscillatorAreaNoWidth)
{
    ContentRig rig;
    // The right-hand columns keep their full width first: 600 - 110 - 180 - 300 = 10. The voices
    // get those 10 instead of 40, and the oscillator area ends up empty.
    rig.content.setSize (600, 537);
    EXPECT_EQ (rig.content.outGui.getBounds(), Bounds (490, 35, 110, 422));
    EXPECT_EQ (rig.content.vcaGui.getBounds(), Bounds (310, 35, 180, 422));
    EXPECT_EQ (rig.content.ladderGui.getBounds(), Bounds (10, 35, 300, 422));
    EXPECT_EQ (rig.content.voicesSelector.getBounds(), Bounds (0, 35, 10, 422));
    EXPECT_EQ (rig.content.zyoGui.getWidth(), 0);
}

TEST (EditorLayout, SpacerTurnsTheLogoToFitItsHeight)
{
    // The logo's own rectangle, centred in the panel and still lying on its side. Its height is
    // 0.6 of the panel's width, so 162 gives 97 and 300 gives 180, and its width follows from the
    // picture's proportions. It may be wider than the panel, hence the negative x.
    struct Case { int w, h; Bounds beforeTurn; };
    for (auto c : { Case { 162, 422, { -23, 162, 209, 97 } }, Case { 300, 422, { -44, 121, 388, 180 } } })
    {
        spacer panel;
        panel.setSize (c.w, c.h);
        auto& logo = *panel.logo;
        // getBounds leaves out the component's transform while getBoundsInParent applies it. The
        // height before the turn is therefore the width on screen, within a pixel of rounding.
        EXPECT_EQ (logo.getBounds(), c.beforeTurn) << c.w;
        const auto onScreen = logo.getBoundsInParent().toFloat();   // after the quarter turn
        EXPECT_NEAR (onScreen.getWidth(), (float) c.beforeTurn.getHeight(), 1.0f) << c.w;
        EXPECT_NEAR (onScreen.getCentreY(), (float) c.h / 2.0f, 1.0f) << c.w;
    }
    // Here the height sets the limit. At 0.6 of 400 the logo would be 240 across and, in the same
    // proportions, about 517 long, so it is shrunk until its length is the panel's 422.
    spacer tall;
    tall.setSize (400, 422);
    EXPECT_NEAR (tall.logo->getBoundsInParent().toFloat().getHeight(), 422.0f, 1.0f);
}

TEST (EditorPanels, OscillatorTypeShowsItsPanels)
{
    ContentRig rig;
    auto& c = rig.content;
    // A panel counts as shown only if it is both a child of the content and visible.
    auto shown = [&c] (juce::Component& panel) { return panel.getParentComponent() == &c && panel.isVisible(); };

    rig.setParameter (ids::OSC_TYPE_, 0.0f);   // the default preset picks the VPS oscillator
    c.applyRequestedTypes();
    EXPECT_TRUE (shown (c.zyoGui));
    EXPECT_FALSE (shown (c.vpsUi));

    // Calls the listener directly, so the content receives the type without the stored parameter
    // changing.
    c.parameterChanged (ids::OSC_TYPE_, 1.0f);
    c.applyRequestedTypes();
    EXPECT_FALSE (shown (c.zyoGui));
    EXPECT_TRUE (shown (c.vpsUi) && shown (c.lissajouModUi) && shown (c.spacerPanel));
    EXPECT_EQ (c.vpsUi.getWidth(), 618);
    EXPECT_EQ (c.lissajouModUi.getBounds(), Bounds (658, 35, 260, 422));
    EXPECT_EQ (c.spacerPanel.getBounds(), Bounds (918, 35, 162, 422));
    // The three VPS parts take consecutive places among the children, in this order, so they are
    // inserted as a group.
    const auto vpsIndex = c.getIndexOfChildComponent (&c.vpsUi);
    EXPECT_EQ (c.getIndexOfChildComponent (&c.lissajouModUi), vpsIndex + 1);
    EXPECT_EQ (c.getIndexOfChildComponent (&c.spacerPanel), vpsIndex + 2);

    c.parameterChanged (ids::OSC_TYPE_, 5.0f);   // above the list: the VPS panels
    c.applyRequestedTypes();
    // The content keeps the type it really shows, 1, and not the 5 that was asked for.
    EXPECT_EQ (c.currentOscillatorType, 1);
    c.parameterChanged (ids::OSC_TYPE_, 2.0f);
    c.applyRequestedTypes();
    EXPECT_TRUE (shown (c.noiseOscUi));
    // Leaving the VPS oscillator has to take away all three of its parts, not only the main one.
    EXPECT_FALSE (shown (c.vpsUi) || shown (c.lissajouModUi) || shown (c.spacerPanel));
    c.parameterChanged (ids::OSC_TYPE_, 0.0f);
    c.applyRequestedTypes();
    EXPECT_TRUE (shown (c.zyoGui));
    EXPECT_FALSE (shown (c.noiseOscUi));
}

TEST (EditorPanels, FilterTypeShowsItsPanelOrNone)
{
    ContentRig rig;
    auto& c = rig.content;
    // Being a child of the content is enough here, as a filter panel that is switched out is
    // detached from it.
    auto shown = [&c] (juce::Component& panel) { return panel.getParentComponent() == &c; };

    c.parameterChanged (ids::FILTER_TYPE, 3.0f);
    c.applyRequestedTypes();
    EXPECT_TRUE (shown (c.polyvoksFilterGui));
    EXPECT_FALSE (shown (c.ladderGui));
    // Type 4 has no panel, so the filter area stays empty. The request for type 1 after it shows
    // that the content recovers from that state.
    c.parameterChanged (ids::FILTER_TYPE, 4.0f);
    c.applyRequestedTypes();
    for (auto* panel : std::initializer_list<juce::Component*> { &c.ladderGui, &c.xpanderFilterGui, &c.westCoastFilterGui, &c.polyvoksFilterGui })
        EXPECT_FALSE (shown (*panel));
    c.parameterChanged (ids::FILTER_TYPE, 1.0f);
    c.applyRequestedTypes();
    EXPECT_TRUE (shown (c.xpanderFilterGui));
    EXPECT_EQ (c.xpanderFilterGui.getBounds(), Bounds (1080, 35, 300, 422));
    c.parameterChanged ("LADDER_FREQ", 0.0f);
    EXPECT_EQ (c.currentFilterType, 1);
}

TEST (EditorPanels, ParameterChangeFromAnotherThreadSwitchesOnTheMessageThread)
{
    ContentRig rig;
    auto& c = rig.content;
    std::thread host ([&rig] { rig.setParameter (ids::FILTER_TYPE, 2.0f); });
    // After the join the change has surely been made, yet the message loop has not run since. The
    // old type must therefore still be in place, and the switch comes only while pumpUntil runs
    // the loop.
    host.join();
    EXPECT_EQ (c.currentFilterType, 0);   // posted, not run on the host thread
    EXPECT_TRUE (pumpUntil ([&c] { return c.currentFilterType == 2; }, 2000));
    EXPECT_EQ (c.westCoastFilterGui.getParentComponent(), &c);
}

TEST (EditorPanels, ConstructionFollowsTheStoredTypes)
{
    // The stored filter type has no Polyvoks choice; the default preset stores VPS and Ladder.
    struct Case { float oscillator, filter; juce::Component* (*expectedOscillator) (PluginEditorContent&);
                  // Plain function pointers suffice, as the lambdas in the table capture nothing.
                  // The absent panel is the one belonging to the other row's oscillator.
                  juce::Component* (*expectedFilter) (PluginEditorContent&); juce::Component* (*absent) (PluginEditorContent&); };
    const Case cases[] {
        { 0.0f, 2.0f, [] (PluginEditorContent& c) -> juce::Component* { return &c.zyoGui; },
          [] (PluginEditorContent& c) -> juce::Component* { return &c.westCoastFilterGui; },
          [] (PluginEditorContent& c) -> juce::Component* { return &c.vpsUi; } },
        { 1.0f, 1.0f, [] (PluginEditorContent& c) -> juce::Component* { return &c.vpsUi; },
          [] (PluginEditorContent& c) -> juce::Component* { return &c.xpanderFilterGui; },
          [] (PluginEditorContent& c) -> juce::Component* { return &c.zyoGui; } },
    };
    for (const auto& row : cases)
    {
        // This rig comes without a content, so both types can be stored before the content is
        // constructed and reads them.
        EditorRig rig;
        rig.setParameter (ids::OSC_TYPE_, row.oscillator);
        rig.setParameter (ids::FILTER_TYPE, row.filter);
        PluginEditorContent content (rig.processor, nullptr);
        EXPECT_EQ (row.expectedOscillator (content)->getParentComponent(), &content) << row.oscillator;
        EXPECT_EQ (row.expectedFilter (content)->getParentComponent(), &content) << row.filter;
        EXPECT_EQ (row.absent (content)->getParentComponent(), nullptr) << row.oscillator;
        // Neither row picks the ladder or the Polyvoks filter, and the settings have not been
        // opened, so none of these has a parent. The number of modules is the same whichever types
        // are shown.
        EXPECT_EQ (content.ladderGui.getParentComponent(), nullptr);
        EXPECT_EQ (content.polyvoksFilterGui.getParentComponent(), nullptr);
        EXPECT_EQ (content.settingsMenu->getParentComponent(), nullptr);
        EXPECT_EQ (content.modules.size(), 9u);
    }
}

TEST (EditorHost, AnEmptyLibraryStillGivesTheHostOneProgram)
{
    EditorRig rig;
    // A library without any preset file (the default preset's file removed by hand).
    auto& presets = *rig.processor.presetManager;
    // The search includes subfolders, so presets sorted into folders go as well. The manager
    // notices only with the rescan that follows.
    for (const auto& file : PresetManager::presetsRootFolder().findChildFiles (juce::File::findFiles, true, "*.noodle"))
        file.deleteFile();
    presets.rescanLibrary();
    ASSERT_EQ (presets.getNumPrograms(), 0);
    // The processor reports one program although the manager has none. Index 0 is named "Default",
    // and an index on either side of it gives an empty name.
    EXPECT_EQ (rig.processor.getNumPrograms(), 1);
    EXPECT_EQ (rig.processor.getProgramName (0), "Default");
    EXPECT_EQ (rig.processor.getProgramName (1), juce::String());
    EXPECT_EQ (rig.processor.getProgramName (-1), juce::String());
}
