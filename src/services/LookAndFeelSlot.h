#pragma once

#include <cstddef>

namespace zyo
{
// The singleton's look-and-feel slots, one per kind of panel, in declaration order.
enum class LookAndFeelSlot
{
    defaultLookAndFeel,
    zyoscLookAndFeel,
    voiceSelectorLookAndFeel,
    ladderLookAndFeel,
    xpanderFilterLookAndFeel,
    westCoastFilterLookAndFeel,
    outLookAndFeel,
    pim2LookAndFeel,
    vpsLookAndFeel,
    vcaLookAndFeel,
    mpeInputLookAndFeel,
    lfoLookAndFeel,
    presetExplorerLookAndFeel,
    dualSlopeLookAndFeel,
    syncTempoDrawerLookAndFeel,
    spacerLookAndFeel,
    menuBarLookAndFeel,
    presetManagerUILookAndFeel,
    settingsLookAndFeel,
    count
};

inline constexpr std::size_t kNumLookAndFeelSlots = (std::size_t) LookAndFeelSlot::count;
} // namespace zyo
