/*
 * Checks the Xpander filter panel's three by three grid, the contents of its mode box, its value
 * suffixes and its filter type menu. Each case builds a fresh rig and panel, but the mode list
 * also depends on ZYOSingleton, which is shared by the whole process. The mode box case therefore
 * works with or without a loaded mode table and puts back the table it takes away.
 */
#include <gtest/gtest.h>

#include "common/ChoiceLists.h"
#include "controls/MyComboBox.h"
#include "controls/MyRotarySlider.h"
#include "panels/PanelTestRig.h"
#include "panels/XpanderFilterGUI.h"
#include "services/ZYOSingleton.h"

using namespace zyo;
using namespace zyo::test;

TEST (XpanderFilterGUI, GridWithTheWidenedModeBox)
{
    PanelRig rig;
    XpanderFilterGUI panel (rig.state(), rig.shared());
    panel.setSize (320, 299); // grid (10, 34, 300, 255) of 100 x 85 cells

    // A knob is inset by 13 at each side of its 100 px cell, then grown by 6: 10 + 13 - 6 = 17 and
    // 74 + 12 = 86. Knobs in the first row also sit 10 lower, at 34 + 10 - 6 = 38, while the
    // second row starts at 34 + 85 - 6 = 113. XPANDER_FREQ keeps the whole cell width, 100 + 12 =
    // 112. The mode box is inset by only 6 and centred: 34 + (85 - 25) / 2 = 64.
    const struct { const char* id; juce::Rectangle<int> bounds; } cases[] {
        { "XPANDER_DRIVE", { 17, 38, 86, 97 } },           { "XPANDER_MODE", { 116, 64, 88, 25 } },
        { "XPANDER_KEYTRACK", { 217, 38, 86, 97 } },       { "XPANDER_FREQ_L_OFFSET", { 17, 113, 86, 97 } },
        { "XPANDER_FREQ", { 104, 113, 112, 97 } },         { "XPANDER_FREQ_R_OFFSET", { 217, 113, 86, 97 } },
        { "XPANDER_RES_L_OFFSET", { 17, 198, 86, 97 } },   { "XPANDER_RES", { 117, 198, 86, 97 } },
        { "XPANDER_RES_R_OFFSET", { 217, 198, 86, 97 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (componentOf (panel, c.id).getBounds(), c.bounds) << c.id;

    // A 20 px high cell puts the 25 px box 2 above the cell (-5 / 2 truncates to -2).
    panel.setSize (320, 98); // inner 78: gap 2, title 16, grid (10, 28, 300, 60) of 20-px rows
    EXPECT_EQ (componentOf (panel, "XPANDER_MODE").getBounds(), juce::Rectangle<int> (116, 26, 88, 25));
}

TEST (XpanderFilterGUI, ModeBoxListsTheModeTableWithoutCaptionOrArrow)
{
    PanelRig rig;
    XpanderFilterGUI panel (rig.state(), rig.shared());
    auto& box = dynamic_cast<MyComboBox&> (*panel.findControl ("XPANDER_MODE"));

    auto* singleton = ZYOSingleton::getInstance();
    // The expected count follows whichever list is in use at this moment, the loaded table or the
    // built-in sixteen.
    const int expected = singleton->filterModes != nullptr ? singleton->filterModes->size() : 16;
    EXPECT_EQ (box.getNumItems(), expected);
    EXPECT_EQ (box.getItemText (0), "24dB LP");
    // Item ids start at 1 because a juce::ComboBox reserves 0 for "nothing selected".
    EXPECT_EQ (box.getItemId (0), 1);
    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_NE (box.getItemText (i), "Dummy");
    EXPECT_TRUE ((bool) box.getProperties()["HIDE_ARROW"]);

    // The only label left on the panel is its title.
    for (auto* child : panel.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            // Compared by address, so a caption label among the panel's direct children would fail
            // here even if its text matched the title.
            EXPECT_EQ (label, &panel.getTitleLabel());
        }

    // Without a mode table the built-in sixteen modes are listed.
    auto saved = std::move (singleton->filterModes);
    // EXPECT rather than ASSERT matters at this point: a failing ASSERT would return before the
    // table is put back, and later cases would run without it.
    EXPECT_EQ (XpanderFilterGUI::getModeItems(), choices::xpanderModes);
    singleton->filterModes = std::move (saved);
}

TEST (XpanderFilterGUI, SuffixesMenuAndFilterTypeChoice)
{
    PanelRig rig;
    XpanderFilterGUI panel (rig.state(), rig.shared());

    const struct { const char* id; const char* suffix; } suffixes[] {
        { "XPANDER_FREQ", "Hz" }, { "XPANDER_FREQ_L_OFFSET", "Oct" }, { "XPANDER_FREQ_R_OFFSET", "Oct" },
        { "XPANDER_RES_L_OFFSET", "" }, { "XPANDER_RES", "" }
    };
    for (const auto& s : suffixes)
        EXPECT_EQ (dynamic_cast<MyRotarySlider&> (*panel.findControl (s.id)).getSlider().getTextValueSuffix(), s.suffix) << s.id;

    const std::vector<std::pair<juce::String, bool>> expected {
        { "Randomize", true }, { "Lock All", true }, { "Unlock All", false }, { "-", true },
        { "Filter Type > Ladder", true }, { "Filter Type > Xpander", false }, { "Filter Type > West Coast", true }
    };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    // 11 is this panel's own type, so FILTER_TYPE keeps its 0 instead of becoming 1. 12 is another
    // type and writes 12 - 10 = 2.
    panel.handleMenuResult (11);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 0.0f);
    panel.handleMenuResult (12);
    EXPECT_EQ (rig.value ("FILTER_TYPE"), 2.0f);
}
