/*
 * Fills the singleton's look-and-feel slots by constructing one class per slot, strictly one after
 * another. Each object is handed over as soon as it exists, so after an exception the earlier ones
 * are already in their slots and the later slots have not been touched.
 */
#include "themes/LookAndFeelSet.h"

#include "themes/lookandfeel/LookAndFeels.h"

namespace zyo
{
namespace
{
// The object is complete before setLookAndFeel is called, so a throwing constructor does not reach
// its slot.
template <typename LookAndFeelClass>
void build (ZYOSingleton& singleton, LookAndFeelSlot slot)
{
    singleton.setLookAndFeel (slot, std::make_unique<LookAndFeelClass>());
}
} // namespace

void buildLookAndFeelSet (ZYOSingleton& singleton)
{
    // Class and slot are paired by hand; the slot is an ordinary argument, so the compiler would
    // accept a mismatched pair. A new look-and-feel needs a slot and a line of its own here.
    build<DefaultLookAndFeel> (singleton, LookAndFeelSlot::defaultLookAndFeel);
    build<ZYOscLookAndFeel> (singleton, LookAndFeelSlot::zyoscLookAndFeel);
    build<VoiceSelectorLookAndFeel> (singleton, LookAndFeelSlot::voiceSelectorLookAndFeel);
    build<LadderLookAndFeel> (singleton, LookAndFeelSlot::ladderLookAndFeel);
    build<XpanderFilterLookAndFeel> (singleton, LookAndFeelSlot::xpanderFilterLookAndFeel);
    build<WestCoastFilterLookAndFeel> (singleton, LookAndFeelSlot::westCoastFilterLookAndFeel);
    build<OutLookAndFeel> (singleton, LookAndFeelSlot::outLookAndFeel);
    build<VPSLookAndFeel> (singleton, LookAndFeelSlot::vpsLookAndFeel);
    build<VCALookAndFeel> (singleton, LookAndFeelSlot::vcaLookAndFeel);
    build<MPEInputLookAndFeel> (singleton, LookAndFeelSlot::mpeInputLookAndFeel);
    build<LFOLookAndFeel> (singleton, LookAndFeelSlot::lfoLookAndFeel);
    build<PIM2LookAndFeel> (singleton, LookAndFeelSlot::pim2LookAndFeel);
    build<PresetExplorerLookAndFeel> (singleton, LookAndFeelSlot::presetExplorerLookAndFeel);
    build<DualSlopeLookAndFeel> (singleton, LookAndFeelSlot::dualSlopeLookAndFeel);
    build<SyncTempoDrawerLookAndFeel> (singleton, LookAndFeelSlot::syncTempoDrawerLookAndFeel);
    build<SpacerLookAndFeel> (singleton, LookAndFeelSlot::spacerLookAndFeel);
    build<MenuBarLookAndFeel> (singleton, LookAndFeelSlot::menuBarLookAndFeel);
    build<PresetManagerUILookAndFeel> (singleton, LookAndFeelSlot::presetManagerUILookAndFeel);
    build<SettingsLookAndFeel> (singleton, LookAndFeelSlot::settingsLookAndFeel);
}

} // namespace zyo
