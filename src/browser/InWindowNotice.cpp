/*
 * Shows a message with a button that runs the caller's onClose; the notice does not remove itself.
 * Below 50 pixels of height the layout puts both on one line, and from there on the button sits
 * under the text.
 */
#include "browser/InWindowNotice.h"

#include "browser/BrowserLookAndFeel.h"

namespace zyo
{
namespace
{
constexpr int singleLineBelow = 50;
constexpr int buttonWidth = 56;
constexpr int buttonHeight = 24;
constexpr int inset = 4;
} // namespace

InWindowNotice::InWindowNotice (const juce::String& message, std::function<void()> onClose)
{
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centredLeft);
    messageLabel.setFont (browserFont (15.0f));
    messageLabel.setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (messageLabel);

    okButton.onClick = std::move (onClose);
    addAndMakeVisible (okButton);
}

InWindowNotice::~InWindowNotice() = default;

void InWindowNotice::paint (juce::Graphics& g)
{
    // Height 36 gives a corner of 9; from 50 up it stays at 12.5.
    const auto corner = (float) juce::jmin (getHeight(), singleLineBelow) * 0.25f;
    g.setColour (lookAndFeelColour (*this, juce::ResizableWindow::backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.setColour (lookAndFeelColour (*this, juce::Label::textColourId).withAlpha (0.5f));
    // Half a pixel inwards keeps the one-pixel outline inside the bounds.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), corner, 1.0f);
}

void InWindowNotice::resized()
{
    auto area = getLocalBounds().reduced (inset);

    if (getHeight() < singleLineBelow)
    {
        // removeFromRight cuts the button's strip off area, so the label, placed afterwards, gets
        // what is left.
        okButton.setBounds (area.removeFromRight (buttonWidth));
        area.removeFromRight (inset);
        messageLabel.setBounds (area);
    }
    else
    {
        okButton.setBounds (area.removeFromBottom (buttonHeight).removeFromRight (buttonWidth));
        messageLabel.setBounds (area);
    }
}
} // namespace zyo
