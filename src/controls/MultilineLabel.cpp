#include "controls/MultilineLabel.h"

namespace zyo
{
MultilineLabel::MultilineLabel() : juce::Label ({}, {})
{
    // A caption box is exactly as high as its lines: the text takes all of it, so descenders are
    // not cut, and nearly all of its width.
    setBorderSize ({ 0, 2, 0, 2 });
}

float MultilineLabel::getCaptionHeight() const
{
    const auto fontHeight = getFont().getHeight();
    const auto* textEditor = getCurrentTextEditor();
    const auto spacing = textEditor != nullptr ? textEditor->getLineSpacing() : 0.0f;

    const auto text = getText();
    auto height = fontHeight;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '\n')
            height += fontHeight + spacing;
    return height;
}

juce::TextEditor* MultilineLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setMultiLine (true, true);
    textEditor->setReturnKeyStartsNewLine (true);
    return textEditor;
}
} // namespace zyo
