/*
 * Gives the panel tests one table to loop over, so a test can create a panel, read its menu and
 * send it a menu result without naming the concrete class. makeEntry wraps a panel type in three
 * functions that work on plain juce::Component references, and panelEntries holds the finished
 * rows. A component must go back to the functions of the entry that made it, because they cast it
 * to that entry's panel type.
 */
#pragma once

#include "panels/DualSlopeGUI.h"
#include "panels/LFOGUI.h"
#include "panels/MPEInputGUI.h"
#include "panels/OutGUI.h"
#include "panels/PIM2GUI.h"
#include "panels/ModulePanelTestSupport.h"
#include "panels/PolyvoksFilterGUI.h"
#include "panels/VCAGUI.h"

#include <functional>

namespace zyo::test
{
// One panel of this half, as the tables of the panel tests see it.
struct PanelEntry
{
    const char* name;
    // The caller owns the panel and must destroy it before the rig, whose state and shared data it
    // was built on.
    std::function<std::unique_ptr<juce::Component> (PanelRig&)> make;
    std::function<ControlMenu (juce::Component&)> menu;
    std::function<void (juce::Component&, int)> handle;
    juce::StringArray controlIDs;       // the control list, in order
    // A divider counts as a row of its own, written { 0, "-", false }, and a submenu is listed by
    // its parent row with id 0. Polyvoks thus has two own rows, and its whole menu has 3 + 2 = 5.
    std::vector<MenuRow> ownMenuRows;   // after the three module rows
    int width, height;                  // a size the editor gives it
};

// Extra arguments go to the panel's constructor after state and shared data, which is how one
// LFOGUI class yields both LFO entries.
template <typename Panel, typename... Args>
PanelEntry makeEntry (const char* name, juce::StringArray ids, std::vector<MenuRow> ownRows, int width, int height,
                      Args... args)
{
    return { name,
             [=] (PanelRig& rig) { return std::make_unique<Panel> (rig.state(), rig.shared(), args...); },
             [] (juce::Component& c) { return dynamic_cast<Panel&> (c).buildPopupMenu(); },
             [] (juce::Component& c, int result) { dynamic_cast<Panel&> (c).handleMenuResult (result); },
             ids,
             ownRows,
             width,
             height };
}

inline const std::vector<PanelEntry>& panelEntries()
{
    // Built once, on the first call, and shared by later callers. Tests also pick entries by
    // position (0 is the amplifier, 2 Polyvoks, 3 the inputs panel), so put new entries at the end
    // or adjust those indices.
    static const std::vector<PanelEntry> entries {
        makeEntry<VCAGUI> ("Envelope",
                           { "VCA_AMOUNT", "VCA_VEL_AMOUNT", "ADSR_AMOUNT", "ENVELOPE_CURVES", "ADSR_ATTACK",
                             "ADSR_DECAY", "ADSR_SUSTAIN", "ADSR_RELEASE" },
                           {}, 180, 422),
        makeEntry<OutGUI> ("Out", { "OUT_DRIVE", "OUT_BALANCE", "", "OUT_SOFT_CLIP" }, {}, 180, 422),
        makeEntry<PolyvoksFilterGUI> ("Polyvoks",
                                      { "POLYVOKS_FREQ", "POLYVOKS_RES", "POLYVOKS_CHAOS", "POLYVOKS_DRIVE",
                                        "POLYVOKS_KEYTRACK", "POLYVOKS_MODE" },
                                      { { 0, "-", false }, { 0, "Filter Type", true } }, 300, 422),
        makeEntry<MPEInputGUI> ("Inputs",
                                { "MPE_ENV_ATTACK", "MPE_ENV_RELEASE", "MPE_PRESSURE_SMOOTH", "MPE_BEND_SMOOTH",
                                  "MPE_SLIDE_SMOOTH", "MPE_MODWHEEL_SMOOTH", "PORTAMENTO_TIME",
                                  "VOICE_OCTAVE_SWITCH_", "VOICE_STEALING_MODE" },
                                {}, 170, 420),
        makeEntry<LFOGUI> ("LFO 1",
                           { "LFO1_RATE", "LFO1_DEPTH", "LFO1_MORPH", "LFO1_SYMMETRY", "LFO1_SPICES",
                             "LFO1_OUTPUT_2_PHI", "LFO1_DEPTH_2", "LFO1_BIPOLAR" },
                           { { 0, "-", false }, { 4, "Retrigger", true } }, 170, 420, LFOType::lfo1),
        makeEntry<LFOGUI> ("LFO 2",
                           { "LFO2_RATE", "LFO2_DEPTH", "LFO2_MORPH", "LFO2_SYMMETRY", "LFO2_SPICES",
                             "LFO2_OUTPUT_2_PHI", "LFO2_DEPTH_2", "LFO2_BIPOLAR" },
                           { { 0, "-", false }, { 4, "Retrigger", true } }, 170, 420, LFOType::lfo2),
        makeEntry<DualSlopeGUI> ("Dual Slope", { "DSLOPE1_QUADRATURE" },
                                 { { 0, "-", false }, { 4, "Retrig Slope 1", true }, { 5, "Retrig Slope 2", true },
                                   { 6, "Retrig All", true } },
                                 500, 420),
        makeEntry<PIM2GUI> ("Noise field",
                            { "PIM2_SPEED", "PIM2_SCALE", "PIM2_DIR_X", "PIM2_DIR_Y", "PIM2_OCTAVES", "PIM2_CONTRAST",
                              "PIM2_AMP1", "PIM2_BIPOLAR1", "PIM2_AMP2", "PIM2_BIPOLAR2", "PIM2_AMP3",
                              "PIM2_BIPOLAR3", "PIM2_AMP4", "PIM2_BIPOLAR4" },
                            { { 0, "-", false }, { 4, "New Survey", true } }, 740, 420),
    };
    return entries;
}

// Reaches the module interface of a panel held as a plain component; throws std::bad_cast if the
// component does not implement it.
inline IGUIModule& moduleOf (juce::Component& panel)
{
    return dynamic_cast<IGUIModule&> (panel);
}
} // namespace zyo::test
