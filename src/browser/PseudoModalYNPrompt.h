#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// A yes/no strip inside the editor. "Yes" calls onConfirm with the payload and
// then onClose; "No" calls onClose. onClose may delete the prompt. Once given the
// keys (takeKeys), Return answers "Yes" and Escape "No".
class PseudoModalYNPrompt : public juce::Component
{
public:
    PseudoModalYNPrompt (const juce::String& payload, std::function<void (juce::String)> onConfirm,
                         std::function<void()> onClose, const juce::String& question = "Are You Sure ?");
    ~PseudoModalYNPrompt() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // Takes the keyboard focus, so the strip answers Return and Escape.
    void takeKeys();

    juce::Label& getQuestionLabel() noexcept { return questionLabel; }
    juce::TextButton& getYesButton() noexcept { return yesButton; }
    juce::TextButton& getNoButton() noexcept { return noButton; }

private:
    juce::String payload;
    juce::Label questionLabel;
    juce::TextButton noButton { "No" };
    juce::TextButton yesButton { "Yes" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PseudoModalYNPrompt)
};
} // namespace zyo
