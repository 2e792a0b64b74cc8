/*
 * Drives the editor content through its command entry points and reads the outcome back from
 * menus, controls, parameters and a fake overlay. The context menu is built afresh from the
 * current lock state, while its results are handed over as plain ids, so no popup has to be on
 * screen. Knob changes and button clicks arrive asynchronously, so the tests that cause them run
 * the message loop before they read anything. Module types are requested by parameter id and then
 * applied in a second call.
 */
#include <gtest/gtest.h>

#include "common/ParameterIds.h"
#include "controls/IParameterControl.h"
#include "editor/EditorTestRig.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A content with one knob each of the envelope and MPE-input panels at hand; the ladder filter
// and the noise oscillator (left out of "Randomize All") are real panels as well.
struct CommandsRig : ContentRig
{
    // Converts the normalised 0 to 1 value back to the parameter's own range, so comparisons are
    // made in real units.
    float value (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // These references can use the content because the base class is fully built before the
    // members of this struct are initialised.
    IParameterControl& envelope = *content.vcaGui.findControl (ids::ADSR_ATTACK);
    IParameterControl& source = *content.sourceRow.mpeInputGui.findControl (ids::MPE_ENV_ATTACK);
};

// The overlay lies above every panel; only the tooltip window (always on top) may be above it.
bool overlayOnTop (PluginEditorContent& c, juce::Component& overlayComponent)
{
    // The last child is the one drawn on top. If that is the tooltip window, the overlay has to be
    // the child right below it.
    auto index = c.getNumChildComponents() - 1;
    if (c.getChildComponent (index) == &c.tooltipWindow)
        --index;
    return c.getChildComponent (index) == &overlayComponent;
}

// Element 0 belongs to id 1 and element 3 to id 4. An absent row reads as disabled, so { true,
// true, false, true } means that only "Unlock All" cannot be chosen.
std::vector<bool> enabledRows (const ControlMenu& menu)
{
    std::vector<bool> rows;
    for (int id : { 1, 2, 3, 4 })
        rows.push_back (menu.findItem (id) != nullptr && menu.findItem (id)->enabled);
    return rows;
}
} // namespace

TEST (EditorCommands, MenuRowsFollowTheLocks)
{
    CommandsRig rig;
    auto& c = rig.content;
    const auto menu = c.buildContextMenu();
    // The separator counts as an item, so four rows with ids make five items.
    ASSERT_EQ (menu.getItems().size(), 5u);
    EXPECT_EQ (menu.findItem (1)->text, "Randomize All");
    EXPECT_EQ (menu.findItem (2)->text, "Lock All");
    EXPECT_EQ (menu.findItem (3)->text, "Unlock All");
    EXPECT_EQ (menu.getItems()[3].kind, ControlMenu::Item::Kind::separator);
    EXPECT_EQ (menu.findItem (4)->text, "Settings");
    // With nothing locked there is nothing to unlock, so the third row is off.
    EXPECT_EQ (enabledRows (menu), (std::vector<bool> { true, true, false, true }));

    rig.source.setLocked (true);   // one lock anywhere: unlock offered, randomise still offered
    EXPECT_EQ (enabledRows (c.buildContextMenu()), (std::vector<bool> { true, true, true, true }));

    // Locking everything turns off the first two rows, as no control is left to randomise or lock.
    // The noise panel stays unlocked and does not keep those rows enabled. Both filter panels
    // checked here are locked, though a filter type shows one of them at most.
    c.handleContextMenuResult (PluginEditorContent::kLockAllId);
    EXPECT_TRUE (rig.envelope.isLocked() && rig.source.isLocked());
    EXPECT_TRUE (c.ladderGui.isModuleFullyLocked() && c.westCoastFilterGui.isModuleFullyLocked());
    EXPECT_FALSE (c.noiseOscUi.isAnyControlLocked());
    EXPECT_EQ (enabledRows (c.buildContextMenu()), (std::vector<bool> { false, false, true, true }));

    c.handleContextMenuResult (PluginEditorContent::kUnlockAllId);
    EXPECT_FALSE (rig.envelope.isLocked() || rig.source.isLocked() || c.ladderGui.isAnyControlLocked());
}

TEST (EditorCommands, RandomizeAllSkipsLockedControlsAndTheNoisePanel)
{
    CommandsRig rig;
    rig.content.ladderGui.setModuleLocked (true);
    // Taken once, before the loop, so the final comparison covers every attempt and not just the
    // last.
    const auto filterBefore = rig.value (ids::LADDER_FREQ);
    const auto noiseBefore = rig.value (ids::NOISE_LEVEL_);

    bool envelopeMoved = false, sourceMoved = false;
    // A random value may land on the old one, so a single attempt could fail by chance. Each
    // attempt compares with values read just before it, and the loop ends early once both knobs
    // have moved.
    for (int attempt = 0; attempt < 8 && ! (envelopeMoved && sourceMoved); ++attempt)
    {
        const auto envelopeBefore = rig.value (ids::ADSR_ATTACK), sourceBefore = rig.value (ids::MPE_ENV_ATTACK);
        rig.content.handleContextMenuResult (PluginEditorContent::kRandomizeAllId);
        pumpMessages (30);   // knobs hand their new values to the parameters asynchronously
        envelopeMoved = envelopeMoved || rig.value (ids::ADSR_ATTACK) != envelopeBefore;
        sourceMoved = sourceMoved || rig.value (ids::MPE_ENV_ATTACK) != sourceBefore;
    }
    EXPECT_TRUE (envelopeMoved);
    EXPECT_TRUE (sourceMoved);
    EXPECT_EQ (rig.value (ids::LADDER_FREQ), filterBefore);
    EXPECT_EQ (rig.value (ids::NOISE_LEVEL_), noiseBefore);
}

TEST (EditorCommands, RightClickOnTheBarBackgroundOnlyOpensTheMenu)
{
    CommandsRig rig;
    auto& c = rig.content;
    // Counting modal components tells whether a menu opened. The count is compared with the one
    // from before the clicks, so a component that was already modal does not matter.
    auto openMenus = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    const auto before = openMenus();

    // Two clicks that must not open the menu: the left button on the bar, then the right button on
    // a panel under it.
    c.mouseDown (mouseAt (c.menu, { 300, 10 }, leftButton()));
    c.mouseDown (mouseAt (c.vcaGui, { 20, 100 }, rightButton()));   // below the bar's height
    EXPECT_EQ (openMenus(), before);
}

TEST (EditorCommands, ClassicPitchBendReachesTheInstrumentLimited)
{
    ContentRig rig;
    rig.processor.synth.setMpeMode (false);
    // Put back at the end, so the values tried here do not stay in the configuration.
    const int kept = rig.config().classicMidiPitchBendRange;
    // The range is limited to 0 to 96 on its way to the instrument: 7 passes unchanged, 500
    // becomes 96 and -4 becomes 0. Legacy mode has to stay on after each save.
    for (auto [stored, applied] : { std::pair { 7, 7 }, std::pair { 500, 96 }, std::pair { -4, 0 } })
    {
        rig.config().classicMidiPitchBendRange = stored;
        rig.content.onSettingsSaved();
        EXPECT_EQ (rig.processor.mpeInstrument.getLegacyModePitchbendRange(), applied) << stored;
        EXPECT_TRUE (rig.processor.mpeInstrument.isLegacyModeEnabled());
    }
    rig.config().classicMidiPitchBendRange = kept;
}

TEST (EditorCommands, OverlayModesDriveTheOverlay)
{
    // Records what the content asks of an overlay: the setters keep the last value, and the two
    // counters tell how often routes were marked and listeners registered.
    struct FakeOverlay : IConnectionOverlay
    {
        juce::Component& getOverlayComponent() override { return component; }
        bool isOverlayEnabled() const override { return enabled; }
        void setOverlayEnabled (bool e) override { enabled = e; }
        int getDisplayMode() const override { return mode; }
        void setDisplayMode (int m) override { mode = m; }
        void markRoutesDirty() override { ++dirtyMarks; }
        void registerHighlightListeners() override { ++registrations; }
        juce::Component component;
        bool enabled = false;
        int mode = 0, dirtyMarks = 0, registrations = 0;
    };
    FakeOverlay* overlay = nullptr;
    // The factory has to be set before the rig exists, because the content makes its overlay while
    // it is being constructed. The raw pointer is kept before ownership moves to the caller, so
    // the test can look at the fake while the content holds it.
    PluginEditorContent::overlayFactory() = [&overlay] (SharedDataObject*, ModulationSelectorRow&, PluginEditorContent&)
    {
        auto made = std::make_unique<FakeOverlay>();
        overlay = made.get();
        return std::unique_ptr<IConnectionOverlay> (std::move (made));
    };
    ContentRig rig;
    // The factory outlives this test but its lambda refers to a local variable, so it is cleared
    // as soon as the content is built.
    PluginEditorContent::overlayFactory() = nullptr;
    auto& c = rig.content;
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlayOnTop (c, overlay->component));
    EXPECT_EQ (overlay->registrations, 1);
    EXPECT_EQ (overlay->component.getBounds(), c.getLocalBounds());

    // The content's mode is not the overlay's display mode: 1 enables it with display mode 1, 2
    // enables it with display mode 0, and 0 disables and hides it.
    c.setOverlayMode (1);
    EXPECT_TRUE (overlay->enabled && overlay->component.isVisible());
    EXPECT_EQ (overlay->mode, 1);
    c.setOverlayMode (2);
    EXPECT_TRUE (overlay->enabled);
    EXPECT_EQ (overlay->mode, 0);
    // Earlier calls may have marked routes already, so the switch is measured from here. The
    // registrations need no such baseline: one comes from construction and the second from the
    // switch.
    const auto marks = overlay->dirtyMarks;

    c.parameterChanged (ids::FILTER_TYPE, 2.0f);   // a switch keeps the overlay on top and re-routes
    c.applyRequestedTypes();
    EXPECT_TRUE (overlayOnTop (c, overlay->component));
    EXPECT_EQ (overlay->dirtyMarks, marks + 1);
    EXPECT_EQ (overlay->registrations, 2);

    c.setOverlayMode (0);
    EXPECT_FALSE (overlay->enabled || overlay->component.isVisible());
}

TEST (EditorCommands, SettingsFreezeTheLiveViewsUntilClosed)
{
    ContentRig rig;
    auto& c = rig.content;
    c.showSettings();
    ASSERT_EQ (c.settingsMenu->getParentComponent(), &c);
    EXPECT_TRUE (c.settingsMenu->isVisible());
    EXPECT_EQ (c.settingsMenu->getBounds(), c.getLocalBounds());
    EXPECT_TRUE (c.sourceRow.pim2Gui.isStaticImageShown());
    EXPECT_TRUE (c.lissajouModUi.isFrozen());

    // triggerClick only posts the click, so the menu closes and the views resume once the message
    // loop has run.
    c.settingsMenu->cancelButton.triggerClick();
    pumpMessages (50);
    EXPECT_FALSE (c.settingsMenu->isVisible());
    EXPECT_FALSE (c.sourceRow.pim2Gui.isStaticImageShown());
    EXPECT_FALSE (c.lissajouModUi.isFrozen());
}
