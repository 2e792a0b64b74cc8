#pragma once

#include <cstddef>

// The singleton's look-and-feel slots, in declaration order. The builders create the set in a
// slightly different order (PIM2 after LFO); deletion follows the build order.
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

constexpr std::size_t numLookAndFeelSlots = static_cast<std::size_t> (LookAndFeelSlot::count);
