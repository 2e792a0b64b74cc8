#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// The save dialog's content: a preset name and nothing else, since a user
// preset always goes to the User folder. Return in the name field or "Save"
// answers with the typed text; Escape or "Cancel" answers with an empty text.
// It answers once.
class PresetNameDialog : public juce::Component
{
public:
    static constexpr int preferredWidth = 440;
    static constexpr int preferredHeight = 140;

    PresetNameDialog();
    ~PresetNameDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // Gives the name field the keys, once the dialog shows.
    void focusNameField();

    juce::String getTitle() const { return titleLabel.getText(); }
    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    std::function<void (const juce::String& typed)> onAnswer;

private:
    void answer (const juce::String& typed);
    void save();

    juce::Label titleLabel;
    juce::TextEditor nameField;
    juce::TextButton saveButton { "Save" };
    juce::TextButton cancelButton { "Cancel" };
    bool answered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameDialog)
};
} // namespace zyo
