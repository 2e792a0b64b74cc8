/*
 * Tests the combo box that offers beat divisions through a grouped menu and keeps a choice
 * parameter in step with it. A menu id is mapped to a division index by the table in
 * beat_divisions, the index is written to the parameter, and the owner is told through
 * onDivisionChanged. In the other direction a parameter change reaches the box through the message
 * thread, so tests pump messages before they read it. Index 6, "1/4", is what unknown ids and
 * out-of-range indices fall back to.
 */
#include <gtest/gtest.h>

#include "controls/BeatDivisionComboBox.h"
#include "controls/BeatDivisions.h"
#include "controls/ControlsTestRig.h"
#include "common/ChoiceLists.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;
using zyo::BeatDivisionComboBox;

namespace
{
struct DivisionRig
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        // The placeholder is removed, which leaves 36 choices with indices 0 to 35. The default of
        // 6 equals the box's own fallback, so a new rig starts with both sides agreeing.
        l.add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { "LFO1_BEAT_DIVISION", 0 },
                                                               "LFO1 Beat Division",
                                                               zyo::choices::withoutPlaceholder (zyo::choices::beatDivisions), 6));
        return l;
    }

    DivisionRig()
    {
        // Fills the box itself with the first ten divisions, item id i + 1 for index i. The menu
        // is built separately and holds all 36, and randomize() picks from these ten.
        for (int i = 0; i < 10; ++i)
            box.addItem (zyo::beat_divisions::kDivisions[(size_t) i].label, i + 1);
        box.setLockableParameter (state.getParameter ("LFO1_BEAT_DIVISION"));
        box.setDivisionParameter (state, "LFO1_BEAT_DIVISION");
        box.onDivisionChanged = [this] (int index) { calls.push_back (index); };
    }

    int parameterIndex() { return static_cast<LockableAudioParameterChoice*> (state.getParameter ("LFO1_BEAT_DIVISION"))->getIndex(); }
    void setParameter (int index)
    {
        auto* p = state.getParameter ("LFO1_BEAT_DIVISION");
        p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
    }

    // The order matters: the state needs the processor, and the box is bound to the state. Members
    // are destroyed in reverse, so the box goes before the parameters it follows.
    HeadlessProcessor processor;
    juce::AudioProcessorValueTreeState state { processor, nullptr, "PARAMETERS", layout() };
    BeatDivisionComboBox box;
    std::vector<int> calls;
};

// Every (id, enabled, ticked) of a menu and its submenus, with the submenu names in between.
void collect (const juce::PopupMenu& menu, std::vector<juce::PopupMenu::Item>& items)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // An entry that opens a submenu is replaced by that submenu's items, so the result lists
        // what can be chosen, in menu order.
        auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collect (*item.subMenu, items);
        else if (! item.isSeparator)
            items.push_back (item);
    }
}
} // namespace

TEST (BeatDivisionComboBox, MenuIdsGiveTheDivisionsOfTheTable)
{
    using zyo::beat_divisions::divisionForMenuId;
    using zyo::beat_divisions::getLabel;
    // Ids are a group's thousand plus the position in the group, and indices run on across groups:
    // 1000 to 1010 give 0 to 10, so 2000 starts at 11 and 2002 is 13. Ids past the end of a group,
    // such as 5007 or 1999, and unknown ones like 42 give the default 6.
    const std::vector<std::pair<int, int>> cases { { 1000, 0 }, { 1006, 6 }, { 1010, 10 }, { 2000, 11 }, { 2002, 13 },
                                                   { 3005, 22 }, { 4000, 23 }, { 4005, 28 }, { 5000, 29 },
                                                   { 5006, 35 }, { 5007, 6 }, { 42, 6 }, { 1999, 6 } };
    for (const auto& [id, index] : cases)
        EXPECT_EQ (divisionForMenuId (id), index) << id;

    EXPECT_EQ (getLabel (13), "1/12T");
    EXPECT_EQ (getLabel (35), "1/31");
    EXPECT_EQ (getLabel (36), "1/4");
    EXPECT_EQ (getLabel (-1), "1/4");

    // The labels are the parameter's choice texts, in order.
    for (int i = 0; i < zyo::beat_divisions::kNumDivisions; ++i)
        EXPECT_EQ (getLabel (i), zyo::choices::beatDivisions[i]);
}

TEST (BeatDivisionComboBox, MenuHoldsAllThirtySixWithTheShownOneTicked)
{
    DivisionRig rig;
    rig.box.setDivisionIndex (13);
    const auto menu = rig.box.buildDivisionMenu();

    std::vector<juce::PopupMenu::Item> items;
    collect (menu, items);
    ASSERT_EQ (items.size(), 36u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].itemID, zyo::beat_divisions::kDivisions[i].menuId);
        EXPECT_EQ (items[i].text, zyo::beat_divisions::kDivisions[i].menuText);
        EXPECT_EQ (zyo::beat_divisions::divisionForMenuId (items[i].itemID), (int) i);
        EXPECT_EQ (items[i].isTicked, i == 13u);
        EXPECT_TRUE (items[i].isEnabled);
    }

    // collect() drops the group names, so the top level is walked again to check them and their
    // order.
    juce::StringArray groups;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr)
            groups.add (it.getItem().text);
    EXPECT_EQ (groups, (juce::StringArray { "Triplets", "Quintuplets", "Septuplets", "Prime Chaos" }));
}

TEST (BeatDivisionComboBox, ChoosingADivisionWritesTheParameterAndTellsTheOwner)
{
    DivisionRig rig;
    // No messages are pumped before the checks: the write, the shown index and the owner's call
    // must all be done when handleDivisionChoice() returns.
    rig.box.handleDivisionChoice (2002);
    EXPECT_EQ (rig.parameterIndex(), 13);
    EXPECT_EQ (rig.box.getDivisionIndex(), 13);
    EXPECT_EQ (rig.calls, std::vector<int> { 13 });

    // The ticked division again: no write, no call.
    rig.setParameter (20);
    // Lets the box take up index 20 first. Menu id 3003 is that same division, as 3005 is 22.
    pumpMessages (20);
    rig.calls.clear();
    rig.box.handleDivisionChoice (3003);
    EXPECT_TRUE (rig.calls.empty());
    // A menu closed without a choice returns 0. That must not be treated like other unknown ids,
    // or the fallback would move the parameter from 20 to 6.
    rig.box.handleDivisionChoice (0);
    EXPECT_TRUE (rig.calls.empty());
}

TEST (BeatDivisionComboBox, LockedParameterStillChangesFromTheMenu)
{
    DivisionRig rig;
    rig.box.setLocked (true);
    // The lock keeps randomising away from the parameter, not a deliberate choice from the menu.
    rig.box.handleDivisionChoice (5006);
    EXPECT_EQ (rig.parameterIndex(), 35);
}

TEST (BeatDivisionComboBox, FollowsTheParameterWithoutCallingTheOwner)
{
    DivisionRig rig;
    rig.setParameter (22);
    pumpMessages (20);
    EXPECT_EQ (rig.box.getDivisionIndex(), 22);
    EXPECT_TRUE (rig.calls.empty());
}

TEST (BeatDivisionComboBox, ParameterChangedOnAnotherThreadReachesTheBoxOnTheMessageThread)
{
    DivisionRig rig;
    std::thread automation ([&rig] { rig.setParameter (30); });
    automation.join();

    // Nothing touched the box on that thread; the message thread shows the new division.
    EXPECT_EQ (rig.box.getDivisionIndex(), 6);
    // Waits until the change has been delivered, for at most 2000 ms, instead of relying on a
    // fixed delay.
    EXPECT_TRUE (pumpMessagesUntil ([&rig] { return rig.box.getDivisionIndex() == 30; }, 2000));
}

TEST (BeatDivisionComboBox, OutOfRangeValuesShowTheDefault)
{
    DivisionRig rig;
    rig.box.setDivisionIndex (40);
    EXPECT_EQ (rig.box.getDivisionIndex(), 6);
    // Calls the listener directly because the parameter itself cannot hold 36: its last index is
    // 35.
    rig.box.parameterChanged ("LFO1_BEAT_DIVISION", 36.0f);
    // Moves the box off 6 first, so that the 6 expected below shows a real fallback and not an
    // untouched start value.
    rig.setParameter (3);
    pumpMessages (20);
    rig.box.parameterChanged ("LFO1_BEAT_DIVISION", 36.0f);
    pumpMessages (20);
    EXPECT_EQ (rig.box.getDivisionIndex(), 6);
    // A change reported for another parameter id is ignored; otherwise the box would now show 3.
    rig.box.parameterChanged ("OTHER", 3.0f);
    pumpMessages (20);
    EXPECT_EQ (rig.box.getDivisionIndex(), 6);
}

TEST (BeatDivisionComboBox, RandomisingPicksOneOfItsEntriesAsTheDivision)
{
    DivisionRig rig;
    for (int i = 0; i < 30; ++i)
    {
        rig.box.randomize();
        // The ten items of the rig bound the result to 0 to 9, although the parameter would accept
        // up to 35.
        EXPECT_GE (rig.box.getDivisionIndex(), 0);
        EXPECT_LE (rig.box.getDivisionIndex(), 9);
        EXPECT_EQ (rig.parameterIndex(), rig.box.getDivisionIndex());
    }

    rig.box.setLocked (true);
    const auto before = rig.parameterIndex();
    for (int i = 0; i < 10; ++i)
        rig.box.randomize();
    EXPECT_EQ (rig.parameterIndex(), before);

    // Without items there is nothing to pick, so the default stays.
    BeatDivisionComboBox empty;
    empty.randomize();
    EXPECT_EQ (empty.getDivisionIndex(), 6);
}
