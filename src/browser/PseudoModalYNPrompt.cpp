/*
 * Shows a question with two buttons and reports the answer through the callbacks given at
 * construction. Mouse clicks and the two answer keys end in the same button handlers, so there is
 * one path for each answer. The strip does not remove itself: that is left to onClose.
 */
#include "browser/PseudoModalYNPrompt.h"

namespace zyo
{
PseudoModalYNPrompt::PseudoModalYNPrompt (const juce::String& payloadText, std::function<void (juce::String)> onConfirm,
                                          std::function<void()> onClose, const juce::String& question)
{
    addAndMakeVisible (noButton);
    addAndMakeVisible (yesButton);

    questionLabel.setText (question, juce::dontSendNotification);
    questionLabel.setJustificationType (juce::Justification::centred);
    questionLabel.setFont (juce::Font (16.0f));
    addAndMakeVisible (questionLabel);

    // Has to precede the next statement, which moves onClose away and would leave "No" without a
    // handler.
    noButton.onClick = onClose;
    yesButton.onClick = [this, confirm = std::move (onConfirm), close = std::move (onClose)]
    {
        // Copies: onClose may delete this prompt and with it this handler.
        const auto confirmCopy = confirm;
        const auto closeCopy = close;
        // The payload is a member, so it has to be handed over before closeCopy, which may destroy
        // it.
        confirmCopy (payload);
        closeCopy();
    };

    payload = payloadText;
}

PseudoModalYNPrompt::~PseudoModalYNPrompt() = default;

void PseudoModalYNPrompt::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() * 0.25f);
}

void PseudoModalYNPrompt::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    // The label gets four ninths of the width and the buttons share the rest. At 900 by 60 the
    // label is 400 wide and the padding 10, so "Yes" starts at 410 and "No" at 660, each 230 by
    // 40.
    const auto L = juce::jmin ((int) ((float) W * 0.44444445f), W);
    questionLabel.setBounds (0, 0, L, H);

    const auto unit = (float) W * 0.11111111f;
    const auto B = juce::jmin ((int) ((double) unit * 2.5), W - L);
    const auto p = (int) ((float) H * 0.16666667f);

    // The lower limit of 0 avoids negative sizes when the strip is smaller than its padding.
    yesButton.setBounds (L + p, p, juce::jmax (B - 2 * p, 0), juce::jmax (H - 2 * p, 0));
    noButton.setBounds (L + B + p, p, juce::jmax (W - L - B - 2 * p, 0), juce::jmax (H - 2 * p, 0));
}

void PseudoModalYNPrompt::takeKeys()
{
    setWantsKeyboardFocus (true);

    // Only a component on screen can take the focus, so this has an effect only once the strip is
    // showing.
    if (isShowing())
        grabKeyboardFocus();
}

bool PseudoModalYNPrompt::keyPressed (const juce::KeyPress& key)
{
    // A click, not a call: the answer may delete this strip, which must not go inside its own key event.
    if (key == juce::KeyPress::returnKey)
        yesButton.triggerClick();
    else if (key == juce::KeyPress::escapeKey)
        noButton.triggerClick();
    else
        return false;

    return true;
}
} // namespace zyo
