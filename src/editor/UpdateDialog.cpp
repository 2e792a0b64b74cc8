/*
 * Builds and opens an asynchronous dialog that shows a version record and offers a download.
 * launch hands a new UpdateComponent to the dialog window, which owns it from then on. The
 * constructor fills the labels, the notes and the button handlers from its own copy of the record,
 * and resized stacks them from the top down with the buttons at the bottom. Both buttons end in
 * closeDialog, with result 0 for cancel and 1 for download.
 */
#include "editor/UpdateDialog.h"

#include "editor/BrowserLauncher.h"
#include "services/ExternalText.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"
#include "themes/ThemedBackground.h"

namespace zyo::UpdateDialog
{
namespace
{
constexpr int kHeaderHeight = 45;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;
} // namespace

UpdateComponent::UpdateComponent (const version::VersionInfo& info) : versionInfo (info)
{
    // This calls resized at once, which reads versionInfo; that works because the members are
    // constructed before the constructor body runs.
    setSize (kWidth, kHeight);

    const auto releaseDate = ExternalText::fromBytes (versionInfo.release_date);
    const auto releaseNotes = ExternalText::fromBytes (versionInfo.release_notes);

    addAndMakeVisible (currentVersionLabel);
    currentVersionLabel.setText ("Current Version: " + juce::String (version::programVersion), juce::dontSendNotification);
    currentVersionLabel.setFont (FontResolver::makeFont ("default", 16.0f));

    addAndMakeVisible (newVersionLabel);
    newVersionLabel.setText ("New Version: " + ExternalText::fromBytes (versionInfo.latest_version),
                             juce::dontSendNotification);
    newVersionLabel.setFont (FontResolver::makeFont ("default", 16.0f, juce::Font::bold));

    addAndMakeVisible (releaseDateLabel);
    releaseDateLabel.setText (releaseDate.isNotEmpty() ? "Release Date: " + releaseDate : juce::String(),
                              juce::dontSendNotification);
    releaseDateLabel.setFont (FontResolver::makeFont ("default", 14.0f));

    addAndMakeVisible (releaseNotesEditor);
    releaseNotesEditor.setMultiLine (true, true);
    releaseNotesEditor.setReadOnly (true);
    releaseNotesEditor.setScrollbarsShown (true);
    releaseNotesEditor.setCaretVisible (false);
    releaseNotesEditor.setPopupMenuEnabled (false);
    releaseNotesEditor.setFont (FontResolver::makeFont ("default", 14.0f));
    releaseNotesEditor.setText (releaseNotes.isNotEmpty() ? "Release Notes:\n" + releaseNotes : juce::String(), false);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText ("Cancel");
    cancelButton.onClick = [this] { closeDialog (0); };

    addAndMakeVisible (downloadButton);
    downloadButton.setButtonText ("Download Update");
    // An address that fails the https check is never handed on: the button stays disabled.
    const auto url = ExternalText::fromBytes (versionInfo.download_url);
    downloadButton.setEnabled (version::isSafeDownloadUrl (versionInfo.download_url));
    // The handler keeps its own copy of the address and checks it again on the click, so opening
    // it does not depend on the button's enabled state alone.
    downloadButton.onClick = [this, url]
    {
        if (! version::isSafeDownloadUrl (url.toStdString()))
            return;
        openDownloadUrl (url);
        closeDialog (1);
    };

    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lf = singleton->getLookAndFeel (LookAndFeelSlot::settingsLookAndFeel))
            setLookAndFeel (lf);
}

UpdateComponent::~UpdateComponent()
{
    // The look-and-feel belongs to the singleton's set, so the component lets go of it before its
    // own members are destroyed.
    setLookAndFeel (nullptr);
}

// Ends the modal state instead of deleting the window, so a button's click handler can finish
// first. Outside a DialogWindow it does nothing.
void UpdateComponent::closeDialog (int result)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void UpdateComponent::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);

    auto& lf = getLookAndFeel();
    // The band never exceeds the component's height, and the title's width is clamped at zero, so
    // very small sizes give no negative rectangles.
    const auto band = juce::jmin (getHeight(), kHeaderHeight);
    g.setColour (lf.findColour (CustomLookAndFeel::headerBackground));
    g.fillRect (0, 0, getWidth(), band);

    g.setColour (lf.findColour (juce::Label::textColourId));
    g.setFont (FontResolver::makeFont ("default", 18.0f, juce::Font::bold));
    g.drawText ("Software Update Available", kMargin, 0, juce::jmax (getWidth() - 2 * kMargin, 0), band,
                juce::Justification::centredLeft, true);
}

void UpdateComponent::resized()
{
    const auto band = juce::jmin (getHeight(), kHeaderHeight);
    const auto contentWidth = juce::jmax (getWidth() - 2 * kMargin, 0);
    // a is the height between the margins below the header: at 305 high, 305 - 45 - 40 = 220.
    // Taking off 45 for the buttons leaves 175 for the text rows.
    const auto a = juce::jmax (getHeight() - band - 2 * kMargin, 0);
    auto remaining = juce::jmax (a - 45, 0);   // less the button row and its gap
    auto y = band + kMargin;

    // Hands out the next strip from the top and returns its position and height. When space runs
    // out the height shrinks to 0 rather than overlapping the button row. Calls that ignore the
    // result just add a gap.
    auto take = [&remaining, &y] (int wanted)
    {
        const auto h = juce::jmin (remaining, wanted);
        const auto top = y;
        remaining -= h;
        y += h;
        return std::pair<int, int> { top, h };
    };

    auto [currentTop, currentHeight] = take (25);
    currentVersionLabel.setBounds (kMargin, currentTop, contentWidth, currentHeight);
    take (5);
    auto [newTop, newHeight] = take (25);
    newVersionLabel.setBounds (kMargin, newTop, contentWidth, newHeight);
    take (10);

    if (! versionInfo.release_date.empty())
    {
        auto [dateTop, dateHeight] = take (20);
        releaseDateLabel.setBounds (kMargin, dateTop, contentWidth, dateHeight);
        take (5);
    }

    // The notes take whatever is left: at the default height with a date, 175 - 90 = 85 pixels
    // starting at y = 155. With 30 pixels or fewer the editor's bounds are not touched.
    if (! versionInfo.release_notes.empty() && remaining > 30)
        releaseNotesEditor.setBounds (kMargin, y, contentWidth, remaining);

    // At the default height this gives 45 + 20 + 185 = 250, which leaves 10 pixels below the
    // notes, ending at 240.
    const auto buttonY = band + kMargin + juce::jmax (a - 35, 0);
    cancelButton.setBounds (kMargin, buttonY, kButtonWidth, kButtonHeight);
    // contentWidth - 100 equals kMargin + contentWidth - kButtonWidth, so the button's right edge
    // meets the right margin.
    downloadButton.setBounds (contentWidth - 100, buttonY, kButtonWidth, kButtonHeight);
}

void launch (const version::VersionInfo& info)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Software Update Available";
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    // The component copies the record, so info need not outlive this call.
    options.content.setOwned (new UpdateComponent (info));
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.launchAsync();
}
} // namespace zyo::UpdateDialog
