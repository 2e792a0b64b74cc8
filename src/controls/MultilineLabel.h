#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// A caption whose in-place editor takes several lines with word wrap.
class MultilineLabel : public juce::Label
{
public:
    MultilineLabel();

    // The caption's height for its text: the font height per line, plus the editor's line
    // spacing per line break while the caption is being edited.
    float getCaptionHeight() const;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultilineLabel)
};
} // namespace zyo
