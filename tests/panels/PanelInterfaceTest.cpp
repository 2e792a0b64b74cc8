#include <gtest/gtest.h>

#include "controls/ControlsTestRig.h"
#include "controls/CustomPopupMenu.h"
#include "controls/MyRotarySlider.h"
#include "panels/IGUIModule.h"
#include "panels/PanelMenu.h"
#include "panels/PanelTestRig.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A panel of three knobs on the rig's lockable parameters; the third sits two components deep.
struct KnobPanel : juce::Component, IGUIModule
{
    // The rig must outlive the panel, since the knobs are attached to its state and undo manager.
    explicit KnobPanel (ParameterRig& rig)
    {
        const juce::String ids[] { "UNIT", "BIPOLAR", "SKEWED" };
        for (int i = 0; i < 3; ++i)
            knobs[i].attachToParameter (attachments[i], ids[i], rig.state, &rig.undoManager);

        addAndMakeVisible (knobs[0]);
        addAndMakeVisible (knobs[1]);
        addAndMakeVisible (outer);
        outer.addAndMakeVisible (inner);
        inner.addAndMakeVisible (knobs[2]);

        setBounds (0, 0, 400, 300);
        knobs[0].setBounds (0, 0, 80, 100);
        knobs[1].setBounds (100, 0, 80, 100);
        // Every level has a different non-zero offset, so a conversion that skipped one parent
        // would give a visibly wrong position for the third knob.
        outer.setBounds (30, 40, 300, 200);
        inner.setBounds (7, 11, 200, 150);
        knobs[2].setBounds (5, 3, 80, 100);

        // Registration order matters: getControls and getAvoidanceAreas are both expected to
        // follow it.
        for (auto& knob : knobs)
            addControl (&knob);
    }

    juce::Component outer, inner;
    MyRotarySlider knobs[3];
    // Declared after the knobs, so the attachments are destroyed before the knobs they are tied
    // to.
    std::unique_ptr<zyo::SliderParameterAttachment> attachments[3];
};

struct EmptyPanel : juce::Component, IGUIModule
{
};

// Writes down parameter changes and gesture edges in arrival order, so a test can compare the
// whole sequence at once.
struct GestureRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events.add ("set"); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events.add ("begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events.add ("end"); }
    juce::StringArray events;
};

// A missing row counts as disabled, so an expected "false" does not prove that the row exists; the
// tests check the row list separately.
bool isEnabled (const ControlMenu& menu, int id)
{
    const auto* item = menu.findItem (id);
    return item != nullptr && item->enabled;
}

// Reduces a submenu to its ids and texts and leaves the enabled state out. A null submenu gives an
// empty list.
std::vector<std::pair<int, juce::String>> rowsOf (const ControlMenu::Item* subMenu)
{
    std::vector<std::pair<int, juce::String>> rows;
    if (subMenu != nullptr)
        for (const auto& child : subMenu->children)
            rows.emplace_back (child.id, child.text);
    return rows;
}
} // namespace

TEST (PanelInterface, LockStatesDriveTheMenuRowsAndRandomising)
{
    ParameterRig rig;
    KnobPanel panel (rig);

    auto menu = buildModuleMenu (panel);
    ASSERT_EQ (menu.getItems().size(), 3u);
    EXPECT_EQ (menu.getItems()[0].text, "Randomize Module");
    EXPECT_EQ (menu.getItems()[1].text, "Lock Module");
    EXPECT_EQ (menu.getItems()[2].text, "Unlock Module");
    EXPECT_TRUE (isEnabled (menu, 1));
    EXPECT_TRUE (isEnabled (menu, 2));
    EXPECT_FALSE (isEnabled (menu, 3)); // nothing locked

    // One locked knob out of three is the mixed state: there is still something to randomise or
    // lock and already something to unlock, so all three rows are enabled.
    panel.knobs[1].setLocked (true);
    EXPECT_FALSE (panel.isModuleFullyLocked());
    EXPECT_TRUE (panel.isAnyControlLocked());
    menu = buildModuleMenu (panel, ModuleMenuTexts::all());
    EXPECT_EQ (menu.getItems()[0].text, "Randomize");
    EXPECT_EQ (menu.getItems()[1].text, "Lock All");
    EXPECT_EQ (menu.getItems()[2].text, "Unlock All");
    EXPECT_TRUE (isEnabled (menu, 1) && isEnabled (menu, 2) && isEnabled (menu, 3));

    // Randomising leaves the locked knob alone and moves the others.
    const float before[] { rig.value ("UNIT"), rig.value ("BIPOLAR"), rig.value ("SKEWED") };
    // The flags collect movement over eight attempts, because a single random draw may land on or
    // very near the old value. The locked knob gets the stricter check and must be unchanged after
    // every attempt.
    bool unitMoved = false, skewedMoved = false;
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        EXPECT_TRUE (handleModuleMenuResult (panel, panel_menu::randomizeId));
        pumpMessages (10); // the knobs hand their new values over asynchronously
        unitMoved |= rig.value ("UNIT") != before[0];
        skewedMoved |= rig.value ("SKEWED") != before[2];
        EXPECT_EQ (rig.value ("BIPOLAR"), before[1]);
    }
    EXPECT_TRUE (unitMoved);
    EXPECT_TRUE (skewedMoved);

    // With every knob locked, just the unlock row is left enabled.
    EXPECT_TRUE (handleModuleMenuResult (panel, panel_menu::lockId));
    EXPECT_TRUE (panel.isModuleFullyLocked());
    menu = buildModuleMenu (panel);
    EXPECT_FALSE (isEnabled (menu, 1));
    EXPECT_FALSE (isEnabled (menu, 2));
    EXPECT_TRUE (isEnabled (menu, 3));

    const float locked[] { rig.value ("UNIT"), rig.value ("BIPOLAR"), rig.value ("SKEWED") };
    // Calls the module directly rather than through its disabled menu row: the locks themselves
    // must protect the values.
    panel.randomizeModule();
    pumpMessages (10);
    EXPECT_EQ (rig.value ("UNIT"), locked[0]);
    EXPECT_EQ (rig.value ("BIPOLAR"), locked[1]);
    EXPECT_EQ (rig.value ("SKEWED"), locked[2]);

    EXPECT_TRUE (handleModuleMenuResult (panel, panel_menu::unlockId));
    EXPECT_FALSE (panel.isAnyControlLocked());
    // Ids outside the three module rows are reported as not handled, so a panel can go on to try
    // its own items. 0 is also what a JUCE menu returns when it is dismissed without a choice.
    EXPECT_FALSE (handleModuleMenuResult (panel, 0));
    EXPECT_FALSE (handleModuleMenuResult (panel, 4));
}

TEST (PanelInterface, EmptyListAndLookups)
{
    EmptyPanel empty;
    // With no controls, "all are locked" holds and "at least one is locked" does not. Code that
    // uses these two answers must not assume that a fully locked module has a locked control.
    EXPECT_TRUE (empty.isModuleFullyLocked());
    EXPECT_FALSE (empty.isAnyControlLocked());
    EXPECT_TRUE (empty.getAvoidanceAreas().empty());
    EXPECT_TRUE (empty.getNoGoAreas().empty());
    EXPECT_EQ (empty.findControl ("UNIT"), nullptr);

    ParameterRig rig;
    KnobPanel panel (rig);
    EXPECT_EQ (panel.findControl ("BIPOLAR"), &panel.knobs[1]);
    // IDs match by exact case, and an empty ID finds nothing here.
    EXPECT_EQ (panel.findControl ("bipolar"), nullptr);
    EXPECT_EQ (panel.findControl (""), nullptr);

    const auto controls = panel.getControls();
    ASSERT_EQ (controls.size(), 3u);
    EXPECT_EQ (controls[0], &panel.knobs[0]);
    EXPECT_EQ (controls[2], &panel.knobs[2]);
}

TEST (PanelInterface, AvoidanceAreasArriveInPanelCoordinates)
{
    ParameterRig rig;
    KnobPanel panel (rig);

    // Each knob reports its areas in its own coordinates, so the expected list is rebuilt by
    // shifting them by the knob's offset in the panel. For the nested knob the parents' positions
    // add up: x = 30 + 7 + 5 = 42 and y = 40 + 11 + 3 = 54.
    const auto areas = panel.getAvoidanceAreas();
    std::vector<juce::Rectangle<float>> expected;
    const juce::Point<float> offsets[] { { 0, 0 }, { 100, 0 }, { 30 + 7 + 5, 40 + 11 + 3 } };
    for (int i = 0; i < 3; ++i)
        for (const auto& area : panel.knobs[i].getConnectionAreas())
            expected.push_back (area + offsets[i]);

    // The sizes have to match before the loop, which indexes both lists. The non-empty check keeps
    // the test from passing on two empty lists.
    ASSERT_EQ (areas.size(), expected.size());
    ASSERT_FALSE (areas.empty());
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_EQ (areas[i], expected[i]) << i;
    EXPECT_FALSE (panel.knobs[2].getConnectionAreas().front().isEmpty());
}

TEST (PanelMenus, OscillatorTypeSubmenuNeverListsTheNoiseOscillator)
{
    // The label is spelled as UTF-8 bytes, so it has to go through fromUTF8 to become the right
    // text whatever the encoding of the source file.
    const juce::String zyoName = juce::String::fromUTF8 ("\xe7\x99\xba\xe6\x8c\xaf\xe5\x99\xa8\xe3\x81\x95\xe3\x82\x93");
    const std::vector<std::pair<int, juce::String>> expectedRows { { 10, zyoName }, { 11, "VPS Oscillator" } };

    // current type -> enabled state of items 10 and 11
    const struct { int current; bool ten, eleven; } cases[] { { 0, false, true }, { 1, true, false }, { 2, true, true } };
    for (const auto& c : cases)
    {
        ControlMenu menu;
        buildOscTypeMenu (menu, c.current);
        const auto* sub = menu.findSubMenu ("Osc Type");
        ASSERT_NE (sub, nullptr);
        EXPECT_EQ (rowsOf (sub), expectedRows);
        // findItem is given the id alone and still reaches rows inside the submenu.
        EXPECT_EQ (menu.findItem (10)->enabled, c.ten) << c.current;
        EXPECT_EQ (menu.findItem (11)->enabled, c.eleven) << c.current;
    }
}

TEST (PanelMenus, FilterTypeSubmenuOffersTheFirstThreeTypesAndLaterOnes)
{
    // Same rule as for the oscillators: 10 plus the current type is the disabled row. Type 3 has
    // no row, which leaves all three enabled.
    const struct { int current; bool ten, eleven, twelve; } cases[] {
        { 0, false, true, true }, { 1, true, false, true }, { 2, true, true, false }, { 3, true, true, true }
    };
    for (const auto& c : cases)
    {
        ControlMenu menu;
        buildFilterTypeMenu (menu, c.current);
        const auto* sub = menu.findSubMenu ("Filter Type");
        ASSERT_NE (sub, nullptr);
        EXPECT_EQ (rowsOf (sub), (std::vector<std::pair<int, juce::String>> { { 10, "Ladder" }, { 11, "Xpander" }, { 12, "West Coast" } }));
        EXPECT_EQ (menu.findItem (10)->enabled, c.ten);
        EXPECT_EQ (menu.findItem (11)->enabled, c.eleven);
        EXPECT_EQ (menu.findItem (12)->enabled, c.twelve);
        EXPECT_FALSE (sub->children[0].ticked);
    }

    // A longer list adds its later types from index 4 on, always enabled.
    ControlMenu longer;
    // Ids keep their list index, so skipping index 3 leaves a gap: "Comb" at index 4 becomes 10 +
    // 4 = 14, not 13. The closing "Dummy" gets no row either.
    buildFilterTypeMenu (longer, 0, { "Ladder", "Xpander", "West Coast", "Polyvoks", "Comb", "Dummy" });
    EXPECT_EQ (rowsOf (longer.findSubMenu ("Filter Type")),
               (std::vector<std::pair<int, juce::String>> { { 10, "Ladder" }, { 11, "Xpander" }, { 12, "West Coast" }, { 14, "Comb" } }));
    EXPECT_TRUE (longer.findItem (14)->enabled);
}

TEST (PanelMenus, TypeResultsSetTheParameterInsideOneGesture)
{
    HeadlessProcessor processor;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "FILTER_TYPE", 1 }, "Filter Type",
                                                              juce::StringArray { "Ladder", "Xpander", "West Coast" }, 0));
    juce::AudioProcessorValueTreeState state (processor, nullptr, "PARAMETERS", std::move (layout));
    auto* parameter = state.getParameter ("FILTER_TYPE");
    GestureRecorder recorder;
    processor.addListener (&recorder);
    // Parameter values are stored from 0 to 1, so they are converted back to a choice index before
    // comparing.
    const auto index = [parameter] { return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())); };

    // Ladder panel (own type 0): 11 and 12 switch, 10 and everything out of range do nothing.
    const struct { int result; bool handled; int index; } cases[] {
        { 10, false, 0 }, { 11, true, 1 }, { 12, true, 2 }, { 13, true, 3 }, { 14, false, 3 }, { 9, false, 3 }, { 3, false, 3 }
    };
    for (const auto& c : cases)
    {
        recorder.events.clear();
        EXPECT_EQ (applyFilterTypeResult (parameter, c.result, 0), c.handled) << c.result;
        // Id 13 is accepted as index 3, but this parameter has just three choices, so the value
        // ends at the last one, 2. Hence the cap on the expected index.
        EXPECT_EQ (index(), juce::jmin (c.index, 2)) << c.result;
        // An accepted id must give exactly one begin, set and end, even for 13, where the index
        // was already 2. A refused id must not open a gesture at all.
        EXPECT_EQ (recorder.events, c.handled ? juce::StringArray ("begin", "set", "end") : juce::StringArray()) << c.result;
    }

    // Without a parameter the result is refused and nothing is dereferenced.
    EXPECT_FALSE (applyFilterTypeResult (nullptr, 11, 0));
    // The filter parameter serves here too, as the helper takes whichever parameter it is given.
    // With own type 0, id 10 is refused and 11 accepted, just as for the filter.
    EXPECT_FALSE (applyOscTypeResult (parameter, 10, 0));
    EXPECT_TRUE (applyOscTypeResult (parameter, 11, 0));
    EXPECT_FALSE (applyOscTypeResult (parameter, 13, 0)); // 4 oscillator types: ids 10 to 12
    processor.removeListener (&recorder);
}

TEST (PanelMenus, PressFilterLetsOnePressThroughPer100Milliseconds)
{
    MenuPressFilter filter;
    // Refused presses do not restart the wait: 1150 comes just 51 ms after the refused 1099 but
    // 150 ms after the accepted 1000, so it passes. The limit itself is enough, as 1250 is exactly
    // 100 ms after 1150, while a repeat at the same time is refused.
    EXPECT_TRUE (filter.accept (1000));
    EXPECT_FALSE (filter.accept (1050));
    EXPECT_FALSE (filter.accept (1099));
    EXPECT_TRUE (filter.accept (1150));
    EXPECT_TRUE (filter.accept (1250));
    EXPECT_FALSE (filter.accept (1250));
}

TEST (PanelMenus, TitleAreaTestUsesTruncatedPositionsAndTheRightButton)
{
    juce::Component title;
    title.setSize (160, 16);

    // Positions are cut towards zero before the test against the 160 x 16 title. So 159.9 becomes
    // 159 and is inside, 160 is outside, -0.5 becomes 0 and is inside, and -1 stays outside. The
    // last case is well inside but uses the left button.
    const struct { float x, y; bool right; bool opens; } cases[] {
        { 0.0f, 0.0f, true, true }, { 159.9f, 15.9f, true, true }, { 160.0f, 5.0f, true, false },
        { 5.0f, 16.0f, true, false }, { -0.5f, 3.0f, true, true }, { -1.0f, 3.0f, true, false }, { 5.0f, 5.0f, false, false }
    };
    for (const auto& c : cases)
    {
        const auto event = mouseAt (title, { c.x, c.y }, c.right ? rightButton() : leftButton());
        EXPECT_EQ (isRightPressOnTitleArea (event, title), c.opens) << c.x << ", " << c.y;
    }
}

namespace
{
// A desktop window that is neither the program's menu nor a test window: the framework's menu.
juce::Component* findFrameworkMenu()
{
    // Returns null while no such window is up, so the caller can keep polling. Another visible
    // desktop window would be taken for the menu, so none may be open during the test.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); dynamic_cast<CustomPopupMenu*> (window) == nullptr && window->isVisible())
            return window;
    return nullptr;
}
} // namespace

TEST (PanelMenus, ResultOfAMenuWhosePanelIsGoneDoesNothing)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    ScopedPointerLock pointerLock;

    // The program's menu and the framework's: both are desktop windows that take the keys.
    for (const bool framework : { false, true })
    for (const bool deletePanel : { false, true })
    {
        SCOPED_TRACE (framework ? "framework menu" : "program menu");
        auto panel = std::make_unique<EmptyPanel>();
        ControlMenu menu;
        menu.addItem (1, "One");
        std::vector<int> results;
        // Keeps a reference to results, which must therefore outlive the menu; the wait further
        // down lets the menu go before the round ends.
        const auto record = [&results] (int result) { results.push_back (result); };
        if (framework)
            showFrameworkPanelMenu (*panel, menu, record);
        else
            showPanelMenu (*panel, menu, record);
        // The menu may not be up as soon as the show call returns, so the loop pumps messages
        // until it appears, for at most 500 rounds.
        juce::Component* open = nullptr;
        for (int i = 0; i < 500 && open == nullptr; ++i)
        {
            pumpMessages (10);
            open = framework ? findFrameworkMenu() : findOpenPopupMenu();
        }
        ASSERT_NE (open, nullptr);
        // A SafePointer becomes null when its component is deleted, so the end of the menu can be
        // seen without touching a dangling pointer.
        juce::Component::SafePointer<juce::Component> watch (open);

        if (deletePanel)
            panel.reset();

        // Down highlights the single row and return chooses it, so a live panel must receive id 1
        // exactly once. If the panel is gone, the same keys must close the menu without calling
        // back.
        open->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        open->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        for (int i = 0; i < 100 && watch != nullptr; ++i)
            pumpMessages (10);
        EXPECT_EQ (watch, nullptr); // the menu deleted itself

        if (deletePanel)
            EXPECT_TRUE (results.empty());
        else
            EXPECT_EQ (results, std::vector<int> { 1 });
    }
}
