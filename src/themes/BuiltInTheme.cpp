/*
 * Builds the built-in theme entirely in code, without reading a theme file. Colours are listed by
 * name and setColours turns each name into the numeric id that the look-and-feels use. The base
 * colours and knob values come first, then sections that override them for single modules, then
 * two palettes. CustomLookAndFeel::applyTheme lays a section over the base, so a section needs
 * only the entries it changes.
 */
#include "themes/ThemeManager.h"

#include "themes/ThemeIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

namespace zyo
{
namespace
{
using ColourList = std::initializer_list<std::pair<const char*, juce::uint32>>;

// Merges the entries into target: ids not named keep their colour, and for an id named twice the
// last entry wins.
void setColours (std::map<int, juce::Colour>& target, ColourList entries)
{
    for (const auto& [name, argb] : entries)
    {
        const auto id = colourIdFromName (name);
        // A misspelt name should show up here in a debug build; jassert does nothing in a release
        // build.
        jassert (id >= 0);
        target[id] = juce::Colour (argb);
    }
}
} // namespace

ThemeData ThemeManager::createDefaultTheme()
{
    ThemeData theme;
    theme.name = "Dracula";
    theme.builtIn = true;
    // Any value but 0 selects the flat grey padlock; applyTheme reduces it to 0 or 1.
    theme.lockStyle = 1;
    // A field of its own, not part of the colour map, so applyTheme does not copy it into a
    // look-and-feel.
    theme.selectorRowBackground = juce::Colour (0xFF44475A);

    // Values are 0xAARRGGBB. 0x00FFFFFF has alpha 0 and draws nothing, 0x1A is 26/255 or about 10
    // percent opaque, and 0x80 is about half. The nonModulatable ids are left out on purpose of
    // the layering: applyTheme then derives them from the rotary slider colours.
    setColours (theme.colours, {
        { "ResizableWindow_backgroundColourId", 0xFF282A36 },
        { "Label_textColourId", 0xFFD0D2D4 },
        { "TextEditor_textColourId", 0xFFD0D2D4 },
        { "TextEditor_highlightedTextColourId", 0xFFD0D2D4 },
        { "TextEditor_backgroundColourId", 0xFF44475A },
        { "TextEditor_outlineColourId", 0xFF282A36 },
        { "Slider_trackColourId", 0xFFBD93F9 },
        { "Slider_rotarySliderFillColourId", 0xFF1F1F11 },
        { "Slider_rotarySliderOutlineColourId", 0xFF6272A4 },
        { "Slider_backgroundColourId", 0xFF44475A },
        { "Slider_thumbColourId", 0xFF6272A4 },
        { "Slider_textBoxOutlineColourId", 0x00FFFFFF },
        { "Slider_textBoxHighlightColourId", 0x00FFFFFF },
        { "TextButton_buttonColourId", 0xFF44475A },
        { "TextButton_buttonOnColourId", 0xFFFF79C6 },
        { "TextButton_textColourOffId", 0xFFD0D2D4 },
        { "TextButton_textColourOnId", 0xFFFFFFFF },
        { "BubbleComponent_backgroundColourId", 0xFF44475A },
        { "BubbleComponent_outlineColourId", 0xFF8BE9FD },
        { "ComboBox_backgroundColourId", 0xFF44475A },
        { "ComboBox_textColourId", 0xFFD0D2D4 },
        { "ComboBox_arrowColourId", 0xFFD0D2D4 },
        { "ComboBox_outlineColourId", 0xFF8BE9FD },
        { "PopupMenu_backgroundColourId", 0xFF44475A },
        { "PopupMenu_textColourId", 0xFFD0D2D4 },
        { "TableListBox_outlineColourId", 0x00FFFFFF },
        { "TableHeaderComponent_backgroundColourId", 0xFF6272A4 },
        { "TableHeaderComponent_outlineColourId", 0xFF8BE9FD },
        { "TableHeaderComponent_highlightColourId", 0xFF8BE9FD },
        { "TableHeaderComponent_textColourId", 0xFFD0D2D4 },
        { "ScrollBar_thumbColourId", 0xFF6272A4 },
        { "negativeSliderFillerTrackId", 0xFF50FA7B },
        { "SliderTickId", 0xFFD0D2D4 },
        { "padTitleBackgroundColour", 0x1ACACACA },
        { "padTitleColour", 0xFFFFFFFF },
        { "padBackgroundColour", 0xFF1F1F11 },
        { "joystickColour", 0xFFBD93F9 },
        { "padXColour", 0x80FF5555 },
        { "padYColour", 0x808BE9FD },
        { "popUpOutline", 0xFF8BE9FD },
        { "graphBackground", 0xFF1F1F11 },
        { "graphColour", 0xFFBD93F9 },
        { "graphXAxis", 0xFF6272A4 },
        { "graphYAxis", 0xFF6272A4 },
        { "panelAnnotationColour", 0xFF6272A4 },
        { "moduleBorderColor", 0xFF000000 },
    });

    // Two of these differ from the defaults in CustomLookAndFeel: thumb width is 0.06 instead of
    // 0.1 and border size 0.03 instead of 0.1. The other five repeat the defaults.
    theme.floatValues = {
        { ThemeFloatIds::knobRelativeDiameterId, 0.7f },
        { ThemeFloatIds::KnobRelativeSpacingId, 0.09f },
        { ThemeFloatIds::KnobRelativeTrackThicknessId, 0.1f },
        { ThemeFloatIds::knobThumbWidthId, 0.06f },
        { ThemeFloatIds::knobRelativeBorderSizeId, 0.03f },
        { ThemeFloatIds::knobThumbLengthId, 1.1f },
        { ThemeFloatIds::knobTickSizeId, 0.1f },
    };

    // A look-and-feel with this module name gets the base colours first, so its slider track goes
    // from 0xFFBD93F9 to 0xFF8BE9FD while unlisted ids keep the base value.
    setColours (theme.getModuleStyle ("VoiceSelector").colours, {
        { "negativeSliderFillerTrackId", 0xFFFFB86C },
        { "Slider_trackColourId", 0xFF8BE9FD },
    });

    // The middle layer for the names in systemLookAndFeelNames, applied between the base and the
    // module's own section. Label text, for instance, goes from 0xFFD0D2D4 to black here;
    // PresetManagerUI and Settings below set it light again, while MenuBar and PresetExplorer have
    // no section here and stay black.
    setColours (theme.getModuleStyle ("defaultSystemGUI").colours, {
        { "ResizableWindow_backgroundColourId", 0xFF263238 },
        { "TextButton_buttonColourId", 0xFF2A2A2A },
        { "TextButton_textColourOffId", 0xFFD0D2D4 },
        { "TextButton_buttonOnColourId", 0xFFE76DB4 },
        { "ComboBox_outlineColourId", 0xFFE76DB4 },
        { "Label_textColourId", 0xFF000000 },
        { "listBoxCellBackground", 0xFF263238 },
        { "selectedRowColourId", 0xFFE76DB4 },
        { "ScrollBar_thumbColourId", 0xFFE76DB4 },
        { "TableHeaderComponent_backgroundColourId", 0xFFD0D2D4 },
        { "TextEditor_backgroundColourId", 0xFF1F1F11 },
        { "TextEditor_textColourId", 0xFFD0D2D4 },
        { "ToggleButton_textColourId", 0xFFD0D2D4 },
        { "ToggleButton_tickColourId", 0xFFD0D2D4 },
        { "ToggleButton_tickDisabledColourId", 0xFFD0D2D4 },
        { "panelAnnotationColour", 0xFF6272A4 },
    });

    // buttonPressed is not listed in this theme, so it keeps the light grey set by the
    // CustomLookAndFeel constructor.
    setColours (theme.getModuleStyle ("PresetManagerUI").colours, {
        { "Label_textColourId", 0xFFD0D2D4 },
        { "buttonNormal", 0xFFD0D2D4 },
        { "buttonOver", 0xFFBFBAB9 },
        { "buttonInactive", 0xFFA5A1A0 },
        { "presetButtonBackground", 0xFF1F1F11 },
    });

    // Must restate what the system layer changed: the combo box outline is 0xFF8BE9FD in the base,
    // 0xFFE76DB4 in defaultSystemGUI and ends as 0xFF6272A4.
    setColours (theme.getModuleStyle ("Settings").colours, {
        { "ResizableWindow_backgroundColourId", 0xFF282A36 },
        { "Label_textColourId", 0xFFFFFFFF },
        { "TextEditor_backgroundColourId", 0xFF404357 },
        { "TextEditor_outlineColourId", 0xFF404357 },
        { "ComboBox_outlineColourId", 0xFF6272A4 },
        { "ComboBox_backgroundColourId", 0xFF404357 },
        { "headerBackground", 0xFF263238 },
    });

    // The position in this list becomes the index in the array, so reordering the values changes
    // which index gets which colour.
    for (auto argb : { 0xFF8BE9FDu, 0xFFFF79C6u, 0xFF50FA7Bu, 0xFFFFB86Cu, 0xFFBD93F9u, 0xFFF1FA8Cu, 0xFFFF5555u })
        theme.modulationOutputColors.add (juce::Colour (argb));

    // Five of the seven colours above in another order, so an index does not mean the same colour
    // in both palettes: index 1 is 0xFFFF79C6 there and 0xFF50FA7B here.
    for (auto argb : { 0xFF8BE9FDu, 0xFF50FA7Bu, 0xFFF1FA8Cu, 0xFFFFB86Cu, 0xFFBD93F9u })
        theme.texturePadColors.add (juce::Colour (argb));

    return theme;
}

} // namespace zyo
