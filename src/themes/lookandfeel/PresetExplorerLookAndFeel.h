#pragma once

#include "themes/CustomLookAndFeel.h"

namespace zyo
{
// The preset browser's look-and-feel: rounded text editors, a flat table header with a tinted
// hover state, plain combo box labels and call-outs that show only their shadow.
class PresetExplorerLookAndFeel : public CustomLookAndFeel
{
public:
    PresetExplorerLookAndFeel();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

    // A label with every setting at the framework's default (shared with PresetManagerUILookAndFeel).
    static juce::Label* createPlainComboBoxLabel();
};

} // namespace zyo
