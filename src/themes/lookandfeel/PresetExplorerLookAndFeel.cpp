/*
 * Draws the preset browser's text editors, table header and call-outs, with colours taken from the
 * component or from this look-and-feel. An editor's appearance is split between two callbacks that
 * must agree: the fill adds an underline inside an alert window, and the outline callback then
 * draws no frame there. The header is split likewise, with the background callback drawing the bar
 * and separators and the column callback the content of one column.
 */
#include "themes/lookandfeel/PresetExplorerLookAndFeel.h"

#include "themes/FontResolver.h"
#include "themes/ThemeManager.h"

namespace zyo
{
PresetExplorerLookAndFeel::PresetExplorerLookAndFeel() : CustomLookAndFeel ("PresetExplorer")
{
    ThemeManager::getInstance();
    applyTheme();
}

// Ownership of the new label passes to the caller; for createComboBoxTextBox() that is the combo
// box.
juce::Label* PresetExplorerLookAndFeel::createPlainComboBoxLabel()
{
    return new juce::Label();
}

juce::Label* PresetExplorerLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    return createPlainComboBoxLabel();
}

void PresetExplorerLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);

    // An editor placed directly in an alert window gets a one-pixel line along its bottom edge
    // instead of a frame.
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr && width > 0)
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.fillRect (0, height - 1, width, 1);
    }
}

void PresetExplorerLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The alert window case already has its underline from fillTextEditorBackground(). A disabled
    // editor gets no frame at all.
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr || ! editor.isEnabled())
        return;

    // Passing true also counts focus held by a child component. A read-only editor keeps the
    // normal outline even when focused, since it accepts no typing.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f, 2.0f);
}

void PresetExplorerLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const auto width = header.getWidth();
    const auto height = header.getHeight();

    g.setColour (findColour (juce::TableHeaderComponent::backgroundColourId));
    g.fillRect (0, 0, width, height);

    g.setColour (header.findColour (juce::TableHeaderComponent::outlineColourId));

    if (height >= 1)
        g.fillRect (0, height - 1, width, 1);

    const auto numVisible = header.getNumColumns (true);
    // Each visible column gets a separator on its last pixel, its left edge being the sum of the
    // widths before it. With widths 100, 60 and 40, the middle column starts at 100 and its line
    // is at x = 159.
    for (int i = numVisible; --i >= 0;)
    {
        int x = 0;
        for (int left = 0; left < i; ++left)
            x += header.getColumnWidth (header.getColumnIdOfIndex (left, true));

        const auto w = header.getColumnWidth (header.getColumnIdOfIndex (i, true));
        // A column of zero width gets a line of zero width, so nothing is drawn for it.
        const auto line = juce::jmin (w, 1);
        g.fillRect (x + w - line, 0, line, height);
    }
}

void PresetExplorerLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                       const juce::String& columnName, int, int width, int height,
                                                       bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // Pressed takes precedence over hover. The hover colour is the header background moved 15%
    // towards the selected-row colour.
    if (isMouseDown)
        g.fillAll (header.findColour (juce::TableHeaderComponent::highlightColourId));
    else if (isMouseOver)
        g.fillAll (header.findColour (juce::TableHeaderComponent::backgroundColourId)
                       .interpolatedWith (findColour (selectedRowColourId), 0.15f));

    // Leaves 4 pixels free on each side: a width of 100 gives 92, and anything under 8 gives an
    // empty area, not a negative one.
    juce::Rectangle<int> textArea (4, 0, juce::jmax (0, width - 8), height);

    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (forwards || backwards)
    {
        // Cutting the strip off textArea keeps the name from running under the arrow. At height 24
        // the strip is 12 wide, and 8 by 20 after the reduction.
        const auto strip = textArea.removeFromRight (juce::jmin (textArea.getWidth(), height / 2)).reduced (2);

        juce::Path triangle;
        // Y grows downwards, so the tip at -0.8 points up for a forward sort and the one at 0.8
        // points down. Only the proportions matter here, because the transform below scales the
        // triangle into the strip without distorting it.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);

        g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
        g.fillPath (triangle, triangle.getTransformToScaleToFit (strip.toFloat(), true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    // The font follows the header's height, so a header 24 high gets size 12.
    g.setFont (FontResolver::makeFont ("default", 0.5f * (float) height, juce::Font::bold));
    g.drawFittedText (columnName, textArea, juce::Justification::centredLeft, 1);
}

void PresetExplorerLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                          juce::Image& cachedImage)
{
    // Only the shadow: the call-out's content paints its own body.
    drawCallOutShadow (box, g, path, cachedImage);
}

float PresetExplorerLookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return 8.0f;
}

} // namespace zyo
