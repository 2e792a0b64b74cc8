#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zyo
{
// A message strip inside the editor with an "OK" button, for failures the user
// must hear about. Its owner keeps it through an owning pointer; onClose runs
// from the button's handler and may delete the notice.
class InWindowNotice : public juce::Component
{
public:
    InWindowNotice (const juce::String& message, std::function<void()> onClose);
    ~InWindowNotice() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String getMessage() const { return messageLabel.getText(); }
    juce::TextButton& getOkButton() noexcept { return okButton; }

private:
    juce::Label messageLabel;
    juce::TextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InWindowNotice)
};
} // namespace zyo
