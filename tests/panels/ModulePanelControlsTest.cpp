/*
 * Runs the same four checks on every entry of panelEntries(), so a panel joins them by being
 * listed there. The fixture builds a fresh rig and panel for each test and drives the panel
 * through the entry's menu and handle functions and the IGUIModule interface, without naming a
 * concrete panel class.
 */
#include <gtest/gtest.h>

#include "panels/PanelEntries.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
class ModulePanels : public ::testing::TestWithParam<size_t>
{
protected:
    void SetUp() override
    {
        // The noise field draws its map without OpenGL here.
        ZYOSingleton::getInstance()->config.openGLEnabled = false;
        panel = entry().make (rig);
        panel->setSize (entry().width, entry().height);
    }

    const PanelEntry& entry() const { return panelEntries()[GetParam()]; }
    IGUIModule& module() { return moduleOf (*panel); }
    std::vector<MenuRow> menuRows() { return rowsOf (entry().menu (*panel)); }

    // Declared before the panel so that it is destroyed after it; the panel is built from this
    // rig.
    PanelRig rig;
    std::unique_ptr<juce::Component> panel;
};
} // namespace

TEST_P (ModulePanels, listControlsInOrder)
{
    juce::StringArray ids;
    for (auto* control : module().getControls())
        ids.add (control->getParameterID());

    EXPECT_EQ (ids, entry().controlIDs);
}

TEST_P (ModulePanels, menuRowsFollowTheLockState)
{
    EXPECT_EQ (menuRows(), moduleRows (true, false) + entry().ownMenuRows);

    entry().handle (*panel, 2);  // "Lock Module"
    for (auto* control : module().getControls())
        EXPECT_TRUE (control->isLocked()) << control->getParameterID();
    EXPECT_TRUE (module().isModuleFullyLocked());
    EXPECT_EQ (menuRows(), moduleRows (false, true) + entry().ownMenuRows);

    entry().handle (*panel, 3);  // "Unlock Module"
    EXPECT_FALSE (module().isAnyControlLocked());
    EXPECT_EQ (menuRows(), moduleRows (true, false) + entry().ownMenuRows);

    // One locked control is enough for "Unlock Module".
    module().getControls().back()->setLocked (true);
    EXPECT_EQ (menuRows(), moduleRows (true, true) + entry().ownMenuRows);
}

TEST_P (ModulePanels, dismissedAndUnknownResultsChangeNothing)
{
    // Flushed here and again after the calls, so both XML copies are taken at the same stage of
    // the parameter updates.
    flushParameterState();
    const auto before = rig.state().copyState().toXmlString();

    entry().handle (*panel, 0);
    entry().handle (*panel, 99);
    flushParameterState();

    EXPECT_EQ (rig.state().copyState().toXmlString(), before);
    EXPECT_FALSE (module().isAnyControlLocked());
}

TEST_P (ModulePanels, randomizeLeavesLockedControlsAlone)
{
    auto controls = module().getControls();
    // Stops the test here, because front() on an empty list is undefined.
    ASSERT_FALSE (controls.empty());
    auto* locked = controls.front();
    locked->setLocked (true);
    const auto lockedValue = locked->getValue();

    // Five rounds, since a single random draw could land on the old value and hide a control that
    // ignores its lock.
    for (int round = 0; round < 5; ++round)
        entry().handle (*panel, 1);
    flushParameterState();

    EXPECT_EQ (locked->getValue(), lockedValue);
    for (auto* control : controls)
        EXPECT_TRUE (std::isfinite (control->getValue())) << control->getParameterID();
}

// The index is the parameter and the entry's name becomes the test suffix. GoogleTest rejects
// spaces there and needs unique suffixes, so two names must not differ in spaces alone.
INSTANTIATE_TEST_SUITE_P (Each, ModulePanels, ::testing::Range<size_t> (0, panelEntries().size()),
                          [] (const auto& testInfo)
                          {
                              auto name = juce::String (panelEntries()[testInfo.param].name).removeCharacters (" ");
                              return name.toStdString();
                          });
