/*
 * Translates the names used in theme files into the integer ids under which colours and knob
 * values are stored. Two constant hash tables, one for colours and one for floats, are built on
 * first use and then only read. Both public functions go through the same lookup, which reports an
 * unknown name as -1, so a caller has to test the result before using it as a key. The strings are
 * part of the theme file format: renaming one here stops existing theme files from setting that
 * value.
 */
#include "themes/ThemeIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_map>

namespace zyo
{
namespace
{
// The hasher is passed to the map explicitly, so the table does not depend on a std::hash for
// juce::String. Equal strings give equal hashes, which is all the map needs; different strings
// that collide are told apart by the string comparison.
struct NameHash
{
    // hash() returns a signed int; a negative one becomes a large size_t in the cast, which does
    // no harm because the map uses the value just to pick a bucket.
    size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
};

using NameTable = std::unordered_map<juce::String, int, NameHash>;

// A colour id without a row here cannot be set from a theme file: its name gives -1 and
// ThemeXmlReader::readColours skips the entry. Adding an id to ThemeColourIds therefore needs a
// row here too.
const NameTable& colourNameTable()
{
    // A function-local static is built on the first call, and the language makes that construction
    // happen once even when threads race for it. Keys must stay unique: of two rows with the same
    // name the map keeps one and drops the other without a warning.
    static const NameTable table {
        { "ResizableWindow_backgroundColourId", juce::ResizableWindow::backgroundColourId },
        { "Slider_thumbColourId", juce::Slider::thumbColourId },
        { "Slider_trackColourId", juce::Slider::trackColourId },
        { "Slider_rotarySliderFillColourId", juce::Slider::rotarySliderFillColourId },
        { "Slider_rotarySliderOutlineColourId", juce::Slider::rotarySliderOutlineColourId },
        { "Slider_backgroundColourId", juce::Slider::backgroundColourId },
        { "Slider_textBoxOutlineColourId", juce::Slider::textBoxOutlineColourId },
        { "Slider_textBoxHighlightColourId", juce::Slider::textBoxHighlightColourId },
        { "TextButton_buttonColourId", juce::TextButton::buttonColourId },
        { "TextButton_buttonOnColourId", juce::TextButton::buttonOnColourId },
        { "TextButton_textColourOffId", juce::TextButton::textColourOffId },
        { "TextButton_textColourOnId", juce::TextButton::textColourOnId },
        { "ComboBox_backgroundColourId", juce::ComboBox::backgroundColourId },
        { "ComboBox_textColourId", juce::ComboBox::textColourId },
        { "ComboBox_arrowColourId", juce::ComboBox::arrowColourId },
        { "ComboBox_outlineColourId", juce::ComboBox::outlineColourId },
        { "PopupMenu_backgroundColourId", juce::PopupMenu::backgroundColourId },
        { "PopupMenu_textColourId", juce::PopupMenu::textColourId },
        { "Label_textColourId", juce::Label::textColourId },
        { "TextEditor_backgroundColourId", juce::TextEditor::backgroundColourId },
        { "TextEditor_outlineColourId", juce::TextEditor::outlineColourId },
        { "TextEditor_textColourId", juce::TextEditor::textColourId },
        { "TextEditor_highlightedTextColourId", juce::TextEditor::highlightedTextColourId },
        { "TextEditor_focusedOutlineColourId", juce::TextEditor::focusedOutlineColourId },
        { "BubbleComponent_backgroundColourId", juce::BubbleComponent::backgroundColourId },
        { "BubbleComponent_outlineColourId", juce::BubbleComponent::outlineColourId },
        { "ListBox_textColourId", juce::ListBox::textColourId },
        { "ListBox_backgroundColourId", juce::ListBox::backgroundColourId },
        { "ToggleButton_textColourId", juce::ToggleButton::textColourId },
        { "ToggleButton_tickColourId", juce::ToggleButton::tickColourId },
        { "ToggleButton_tickDisabledColourId", juce::ToggleButton::tickDisabledColourId },
        // A table list box uses its list box's outline id.
        { "TableListBox_outlineColourId", juce::ListBox::outlineColourId },
        { "TableHeaderComponent_backgroundColourId", juce::TableHeaderComponent::backgroundColourId },
        { "TableHeaderComponent_outlineColourId", juce::TableHeaderComponent::outlineColourId },
        { "TableHeaderComponent_highlightColourId", juce::TableHeaderComponent::highlightColourId },
        { "TableHeaderComponent_textColourId", juce::TableHeaderComponent::textColourId },
        { "ScrollBar_thumbColourId", juce::ScrollBar::thumbColourId },

        { "negativeSliderFillerTrackId", ThemeColourIds::negativeSliderFillerTrackId },
        { "SliderTickId", ThemeColourIds::SliderTickId },
        { "buttonNormal", ThemeColourIds::buttonNormal },
        { "buttonOver", ThemeColourIds::buttonOver },
        { "buttonPressed", ThemeColourIds::buttonPressed },
        { "buttonInactive", ThemeColourIds::buttonInactive },
        { "toggleAltColour", ThemeColourIds::toggleAltColour },
        { "padXColour", ThemeColourIds::padXColour },
        { "padYColour", ThemeColourIds::padYColour },
        { "joystickColour", ThemeColourIds::joystickColour },
        { "padBackgroundColour", ThemeColourIds::padBackgroundColour },
        { "graphColour", ThemeColourIds::graphColour },
        { "graphBackground", ThemeColourIds::graphBackground },
        { "graphXAxis", ThemeColourIds::graphXAxis },
        { "graphYAxis", ThemeColourIds::graphYAxis },
        { "popUpOutline", ThemeColourIds::popUpOutline },
        { "padTitleColour", ThemeColourIds::padTitleColour },
        { "listBoxCellBackground", ThemeColourIds::listBoxCellBackground },
        { "moduleBorderColor", ThemeColourIds::moduleBorderColor },
        { "padTitleBackgroundColour", ThemeColourIds::padTitleBackgroundColour },
        { "panelAnnotationColour", ThemeColourIds::panelAnnotationColour },
        { "selectedRowColourId", ThemeColourIds::selectedRowColourId },
        { "presetButtonBackground", ThemeColourIds::presetButtonBackground },
        { "headerBackground", ThemeColourIds::headerBackground },
        { "nonModulatableThumbColourId", ThemeColourIds::nonModulatableThumbColourId },
        { "nonModulatableRotarySliderFillColourId", ThemeColourIds::nonModulatableRotarySliderFillColourId },
        { "nonModulatableRotarySliderOutlineColourId", ThemeColourIds::nonModulatableRotarySliderOutlineColourId },
    };
    return table;
}

// Float ids are a numbering of their own, starting at 0, so they must not be mixed with colour ids
// in one map. Id 0 is valid (knobRelativeDiameterId), which is why callers test for id >= 0 and
// not for a non-zero id.
const NameTable& floatNameTable()
{
    // The spelling is matched as it stands, mixed capitals included: "KnobRelativeSpacingId" is
    // found, "knobRelativeSpacingId" gives -1.
    static const NameTable table {
        { "knobRelativeDiameterId", ThemeFloatIds::knobRelativeDiameterId },
        { "KnobRelativeSpacingId", ThemeFloatIds::KnobRelativeSpacingId },
        { "KnobRelativeTrackThicknessId", ThemeFloatIds::KnobRelativeTrackThicknessId },
        { "knobRelativeBorderSizeId", ThemeFloatIds::knobRelativeBorderSizeId },
        { "knobThumbWidthId", ThemeFloatIds::knobThumbWidthId },
        { "knobThumbLengthId", ThemeFloatIds::knobThumbLengthId },
        { "knobTickSizeId", ThemeFloatIds::knobTickSizeId },
    };
    return table;
}

// Uses find() and not operator[], which would insert unknown names and does not compile on a const
// table. -1 is free as the "not found" mark because the ids in both tables are zero or positive.
int lookUp (const NameTable& table, const juce::String& name)
{
    const auto found = table.find (name);
    return found != table.end() ? found->second : -1;
}
} // namespace

// Tags that are not colours, and the empty tag name of a text node, come out as -1 as well, so a
// caller may pass the tag of each child without filtering first.
int colourIdFromName (const juce::String& name)     { return lookUp (colourNameTable(), name); }
int floatValueIdFromName (const juce::String& name) { return lookUp (floatNameTable(), name); }

} // namespace zyo
