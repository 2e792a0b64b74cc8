/*
 * Builds the name prompt for saving a preset and turns what the user does there into a single
 * reply. Return, Escape and the two buttons end in save() or answer(), and answer() passes the
 * text to onAnswer. Since save() ignores an empty field, an empty reply can only mean cancel. Set
 * onAnswer before the dialog is shown: an answer given without a callback still uses up the one
 * reply.
 */
#include "browser/PresetNameDialog.h"

#include "browser/BrowserLookAndFeel.h"

namespace zyo
{
namespace
{
constexpr int inset = 14;
constexpr int titleHeight = 24;
constexpr int fieldHeight = 30;
constexpr int buttonHeight = 28;
constexpr int buttonWidth = 90;
constexpr int gap = 10;
constexpr float cornerRadius = 10.0f;
} // namespace

PresetNameDialog::PresetNameDialog()
{
    titleLabel.setText ("Please enter the name of the preset to save", juce::dontSendNotification);
    titleLabel.setFont (browserFont (16.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (titleLabel);

    nameField.setMultiLine (false);
    nameField.setFont (browserFont (16.0f));
    nameField.setIndents (6, 0);
    nameField.setJustification (juce::Justification::centredLeft);
    nameField.onReturnKey = [this] { save(); };
    nameField.onEscapeKey = [this] { answer ({}); };
    nameField.onTextChange = [this] { saveButton.setEnabled (nameField.getText().isNotEmpty()); };
    addAndMakeVisible (nameField);

    saveButton.setEnabled (false);   // nothing to save under yet
    saveButton.onClick = [this] { save(); };
    cancelButton.onClick = [this] { answer ({}); };
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (saveButton);
}

PresetNameDialog::~PresetNameDialog() = default;

void PresetNameDialog::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (lookAndFeelColour (*this, juce::ResizableWindow::backgroundColourId));
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (lookAndFeelColour (*this, juce::Label::textColourId).withAlpha (0.5f));
    // Half a pixel inwards, the 1-pixel stroke lies wholly inside the bounds; on the edge itself
    // its outer half would be clipped.
    g.drawRoundedRectangle (area.reduced (0.5f), cornerRadius, 1.0f);
}

void PresetNameDialog::resized()
{
    auto area = getLocalBounds().reduced (inset);
    titleLabel.setBounds (area.removeFromTop (titleHeight));
    area.removeFromTop (gap);
    nameField.setBounds (area.removeFromTop (fieldHeight));

    // At the preferred height of 140 the inset leaves 112; title, gap and field use 64, so the
    // buttons take the bottom 28 of the remaining 48.
    auto buttons = area.removeFromBottom (buttonHeight);
    saveButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (gap);
    cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
}

bool PresetNameDialog::keyPressed (const juce::KeyPress& key)
{
    // The field and a focused button answer Return themselves; what reaches here comes from the
    // dialog itself, or is an Escape passed on by a button.
    if (key == juce::KeyPress::returnKey)
    {
        save();
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        answer ({});
        return true;
    }

    return false;
}

void PresetNameDialog::focusNameField()
{
    // JUCE asserts when a component that is not on screen is asked to take the focus.
    if (nameField.isShowing())
        nameField.grabKeyboardFocus();
}

void PresetNameDialog::save()
{
    // An empty field names nothing: Return waits for a name, as the disabled "Save" does.
    if (nameField.getText().isNotEmpty())
        answer (nameField.getText());
}

void PresetNameDialog::answer (const juce::String& typed)
{
    if (answered)
        return;

    // Set before the callback runs, so a second key or click arriving during it is ignored.
    answered = true;

    if (onAnswer)
        onAnswer (typed);
}
} // namespace zyo
