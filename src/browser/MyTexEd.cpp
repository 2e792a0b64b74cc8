/*
 * Lays out a title strip with an editor below it and paints a padlock over the editor when locked.
 * resized() works out titleArea and lockPosition, and the two paint methods just read them.
 */
#include "browser/MyTexEd.h"

#include "browser/BrowserLookAndFeel.h"

namespace zyo
{
MyTexEd::MyTexEd()
{
    addAndMakeVisible (editor);
    titleColour = lookAndFeelColour (*this, juce::TextEditor::textColourId);
}

MyTexEd::~MyTexEd() = default;

void MyTexEd::lookAndFeelChanged()
{
    const auto colour = lookAndFeelColour (*this, juce::TextEditor::textColourId);
    titleColour = colour;
    // Text already in the editor keeps its old colour unless it is recoloured here.
    editor.applyColourToAllText (colour);
    editor.setColour (juce::TextEditor::textColourId, colour);
    repaint();
}

void MyTexEd::paint (juce::Graphics& g)
{
    g.setColour (titleColour);
    g.setFont (browserFont (titleHeight, juce::Font::bold));
    g.drawFittedText (title, titleArea.toNearestInt(), titleJustification, 1);
}

// Drawn after the children, because the editor would cover a padlock drawn in paint().
void MyTexEd::paintOverChildren (juce::Graphics& g)
{
    if (! locked)
        return;

    const auto image = padlockImage (PadlockUse::detailsBox, (int) lockWidth, (int) lockHeight);

    if (image.isValid())
        g.drawImageAt (image, (int) lockPosition.x, (int) lockPosition.y);
}

void MyTexEd::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto th = juce::jmin (h, titleHeight);
    titleArea = { 0.0f, 0.0f, w, th };
    // With h 60, titleHeight 20 and titleGap 4 the editor gets y 24 and height 36; with h 22 the
    // gap shrinks to 2 and the height to 0.
    const auto gap = juce::jmin (h - th, titleGap);

    editor.setBounds (juce::roundToInt (0.0f), juce::roundToInt (th + gap), juce::roundToInt (w), juce::roundToInt (h - th - gap));

    const auto e = editor.getBounds();

    if (editor.isMultiLine())
        lockPosition = { (float) e.getRight() - 1.5f * lockWidth, (float) e.getBottom() - editor.getFont().getHeight() / 3.0f - lockHeight };
    else
        lockPosition = { (float) e.getRight() - 1.5f * lockWidth, (float) (e.getY() + e.getHeight() / 2) - 0.5f * lockHeight };
}
} // namespace zyo
