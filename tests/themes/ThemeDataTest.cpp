/*
 * Pins down the defaults and copy behaviour of a theme record, the lookup from names to numeric
 * ids, and the values of the built-in theme. No theme file is read: records are made in place, and
 * the built-in theme comes from ThemeManager::createDefaultTheme. Expected values are written as
 * literals, so a changed constant or a wrong pairing shows up here.
 */
#include <gtest/gtest.h>

#include "themes/ThemeData.h"
#include "themes/ThemeIds.h"
#include "themes/ThemeManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace zyo;

TEST (ThemeData, EmptyRecordAndNewSection)
{
    ThemeData theme;
    EXPECT_TRUE (theme.modules.empty());
    EXPECT_TRUE (theme.fonts.empty());
    EXPECT_TRUE (theme.colours.empty());
    // These two hold a usable value from the start, unlike the maps above, which start empty.
    EXPECT_EQ (theme.selectorRowBackground.getARGB(), 0xff4c4d51u);
    EXPECT_EQ (theme.lockStyle, 1);

    // Asking for an unknown section creates it: modules was empty above, yet modules.at ("VPS")
    // succeeds further down. The reference points into the theme, so it must not outlive it.
    const auto& section = theme.getModuleStyle ("VPS");
    EXPECT_EQ (section.gradient.x2, 0.0f);
    EXPECT_EQ (section.gradient.y2, 1.0f);
    EXPECT_FALSE (section.gradient.present);
    EXPECT_TRUE (section.colours.empty());
    EXPECT_TRUE (section.floatValues.empty());

    // A copy is deep. Neither the colour added to its VPS section nor its new Ladder section may
    // appear in the original, or editing one theme would change another.
    ThemeData copy = theme;
    copy.getModuleStyle ("VPS").colours[1] = juce::Colours::red;
    copy.getModuleStyle ("Ladder");
    EXPECT_TRUE (theme.modules.at ("VPS").colours.empty());
    EXPECT_EQ (theme.modules.count ("Ladder"), 0u);

    // Font keys are case sensitive, so "Key" and "key" are two entries.
    theme.fonts["Key"].size = 1.0f;
    theme.fonts["key"].size = 2.0f;
    EXPECT_EQ (theme.fonts.size(), 2u);
}

TEST (ThemeIds, NamesGiveTheirIds)
{
    // JUCE ids are spelled out as numbers instead of constants, so a name tied to the wrong
    // constant fails. The program's own colour ids run without gaps from 5462 to 5488.
    // TableListBox_outlineColourId gives 0x1002810, the outline id that juce::TableListBox
    // inherits from ListBox.
    const struct { const char* name; int id; } table[] = {
        { "ResizableWindow_backgroundColourId", 0x1005700 }, { "Slider_thumbColourId", 0x1001300 },
        { "Slider_trackColourId", 0x1001310 }, { "Slider_rotarySliderFillColourId", 0x1001311 },
        { "Slider_rotarySliderOutlineColourId", 0x1001312 }, { "Slider_backgroundColourId", 0x1001200 },
        { "Slider_textBoxOutlineColourId", 0x1001700 }, { "Slider_textBoxHighlightColourId", 0x1001600 },
        { "TextButton_buttonColourId", 0x1000100 }, { "TextButton_buttonOnColourId", 0x1000101 },
        { "TextButton_textColourOffId", 0x1000102 }, { "TextButton_textColourOnId", 0x1000103 },
        { "ComboBox_backgroundColourId", 0x1000b00 }, { "ComboBox_textColourId", 0x1000a00 },
        { "ComboBox_arrowColourId", 0x1000e00 }, { "ComboBox_outlineColourId", 0x1000c00 },
        { "PopupMenu_backgroundColourId", 0x1000700 }, { "PopupMenu_textColourId", 0x1000600 },
        { "Label_textColourId", 0x1000281 }, { "TextEditor_backgroundColourId", 0x1000200 },
        { "TextEditor_outlineColourId", 0x1000205 }, { "TextEditor_textColourId", 0x1000201 },
        { "TextEditor_highlightedTextColourId", 0x1000203 }, { "TextEditor_focusedOutlineColourId", 0x1000206 },
        { "BubbleComponent_backgroundColourId", 0x1000af0 }, { "BubbleComponent_outlineColourId", 0x1000af1 },
        { "ListBox_textColourId", 0x1002820 }, { "ListBox_backgroundColourId", 0x1002800 },
        { "ToggleButton_textColourId", 0x1006501 }, { "ToggleButton_tickColourId", 0x1006502 },
        { "ToggleButton_tickDisabledColourId", 0x1006503 }, { "TableListBox_outlineColourId", 0x1002810 },
        { "TableHeaderComponent_backgroundColourId", 0x1003810 }, { "TableHeaderComponent_outlineColourId", 0x1003820 },
        { "TableHeaderComponent_highlightColourId", 0x1003830 }, { "TableHeaderComponent_textColourId", 0x1003800 },
        { "ScrollBar_thumbColourId", 0x1000400 },
        { "negativeSliderFillerTrackId", 5462 }, { "SliderTickId", 5463 }, { "buttonNormal", 5464 },
        { "buttonOver", 5465 }, { "buttonPressed", 5466 }, { "buttonInactive", 5467 }, { "toggleAltColour", 5468 },
        { "padXColour", 5469 }, { "padYColour", 5470 }, { "joystickColour", 5471 }, { "padBackgroundColour", 5472 },
        { "graphColour", 5473 }, { "graphBackground", 5474 }, { "graphXAxis", 5475 }, { "graphYAxis", 5476 },
        { "popUpOutline", 5477 }, { "padTitleColour", 5478 }, { "listBoxCellBackground", 5479 },
        { "moduleBorderColor", 5480 }, { "padTitleBackgroundColour", 5481 }, { "panelAnnotationColour", 5482 },
        { "selectedRowColourId", 5483 }, { "presetButtonBackground", 5484 }, { "headerBackground", 5485 },
        { "nonModulatableThumbColourId", 5486 }, { "nonModulatableRotarySliderFillColourId", 5487 },
        { "nonModulatableRotarySliderOutlineColourId", 5488 },
    };

    for (const auto& entry : table)
        EXPECT_EQ (colourIdFromName (entry.name), entry.id) << entry.name;

    // Lookup is exact: an empty name, other letter case, "::" in place of the underscore and a
    // float value's name all give -1.
    for (const auto* unknown : { "", "slider_trackColourId", "padxcolour", "Slider::trackColourId", "knobTickSizeId" })
        EXPECT_EQ (colourIdFromName (unknown), -1) << unknown;

    // The position in this array is the expected id, 0 to 6. The capital K in the second and third
    // names is part of the name.
    const char* floats[] = { "knobRelativeDiameterId", "KnobRelativeSpacingId", "KnobRelativeTrackThicknessId",
                             "knobRelativeBorderSizeId", "knobThumbWidthId", "knobThumbLengthId", "knobTickSizeId" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (floatValueIdFromName (floats[i]), i) << floats[i];

    // The same name with a small k is unknown, and a colour name is not found among the float
    // values.
    EXPECT_EQ (floatValueIdFromName ("knobRelativeSpacingId"), -1);
    EXPECT_EQ (floatValueIdFromName ("padXColour"), -1);
}

TEST (BuiltInTheme, HoldsTheDraculaValues)
{
    const auto theme = ThemeManager::createDefaultTheme();

    EXPECT_EQ (theme.name, "Dracula");
    // This flag tells the built-in record from one loaded from a file that is also called Dracula.
    EXPECT_TRUE (theme.builtIn);
    EXPECT_FALSE (theme.hidden);
    EXPECT_TRUE (theme.parents.isEmpty());
    EXPECT_TRUE (theme.fonts.empty());
    EXPECT_EQ (theme.lockStyle, 1);
    EXPECT_EQ (theme.selectorRowBackground.getARGB(), 0xFF44475Au);
    // The totals catch an entry added or lost that the samples below would miss.
    EXPECT_EQ (theme.colours.size(), 46u);
    EXPECT_EQ (theme.floatValues.size(), 7u);

    EXPECT_EQ (theme.colours.at (juce::ResizableWindow::backgroundColourId).getARGB(), 0xFF282A36u);
    // Values are ARGB and the alpha must survive: 0x80 is about half opaque, 0x1A (26 of 255)
    // about a tenth, and 0x00 makes the list box outline invisible although it is set.
    EXPECT_EQ (theme.colours.at (ThemeColourIds::padXColour).getARGB(), 0x80FF5555u);
    EXPECT_EQ (theme.colours.at (ThemeColourIds::padTitleBackgroundColour).getARGB(), 0x1ACACACAu);
    EXPECT_EQ (theme.colours.at (juce::ListBox::outlineColourId).getARGB(), 0x00FFFFFFu);
    EXPECT_EQ (theme.floatValues.at (ThemeFloatIds::knobRelativeBorderSizeId), 0.03f);
    EXPECT_EQ (theme.floatValues.at (ThemeFloatIds::knobThumbWidthId), 0.06f);

    // Sections are gathered in map order, which is case sensitive: capitals sort first, so
    // "defaultSystemGUI" comes last.
    juce::StringArray sections;
    for (const auto& entry : theme.modules)
    {
        sections.add (entry.first);
        // The built-in sections carry colours only, with neither float values nor a gradient.
        EXPECT_TRUE (entry.second.floatValues.empty());
        EXPECT_FALSE (entry.second.gradient.present);
        EXPECT_FALSE (entry.second.gradient.gradientEnable);
    }
    EXPECT_EQ (sections, juce::StringArray ("PresetManagerUI", "Settings", "VoiceSelector", "defaultSystemGUI"));

    EXPECT_EQ (theme.modules.at ("VoiceSelector").colours.size(), 2u);
    EXPECT_EQ (theme.modules.at ("defaultSystemGUI").colours.size(), 16u);
    EXPECT_EQ (theme.modules.at ("PresetManagerUI").colours.size(), 5u);
    EXPECT_EQ (theme.modules.at ("Settings").colours.size(), 7u);
    // One colour is checked by value here; the other section colours are covered by their counts
    // alone.
    EXPECT_EQ (theme.modules.at ("Settings").colours.at (ThemeColourIds::headerBackground).getARGB(), 0xFF263238u);

    const juce::uint32 outputs[] = { 0xFF8BE9FD, 0xFFFF79C6, 0xFF50FA7B, 0xFFFFB86C, 0xFFBD93F9, 0xFFF1FA8C, 0xFFFF5555 };
    // A wrong size ends the test here, before the loop compares entries by index. Order matters as
    // much as content.
    ASSERT_EQ (theme.modulationOutputColors.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (theme.modulationOutputColors[i].getARGB(), outputs[i]);

    // Five of the seven output colours again, in another order: output entries 0, 2, 5, 3 and 4.
    const juce::uint32 pad[] = { 0xFF8BE9FD, 0xFF50FA7B, 0xFFF1FA8C, 0xFFFFB86C, 0xFFBD93F9 };
    ASSERT_EQ (theme.texturePadColors.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (theme.texturePadColors[i].getARGB(), pad[i]);
}
