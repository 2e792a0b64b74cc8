/*
 * Checks the editor's top bar, its icon button and the update dialog against exact bounds,
 * colours, texts and recorded callbacks. Tests of the whole bar build a rig, send mouse events or
 * clicks straight to a component, then read its public members. Callbacks are replaced by lambdas
 * that append to a local vector, so the order and number of calls can be compared. Two pieces of
 * state outlive a test unless it cleans up: the update cache that the version label reads, and the
 * replaceable function that starts the browser.
 */
#include <gtest/gtest.h>

#include "editor/BrowserLauncher.h"
#include "editor/EditorTestRig.h"
#include "editor/UpdateDialog.h"
#include "themes/CustomLookAndFeel.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
using Bounds = juce::Rectangle<int>;

// Clears the update cache on both sides of a test. Without the first call an earlier cache could
// make the label announce an update; without the second, the versions written here would reach
// whatever runs next.
struct BarRig : ContentRig
{
    BarRig() { removeUpdateCache(); }
    ~BarRig() { removeUpdateCache(); }
    Menu& bar() { return content.menu; }
};

// Expected colours come from the bar's own look and feel, so the tests hold for whatever values
// the theme gives these ids.
juce::Colour barColour (Menu& bar, int id) { return bar.getLookAndFeel().findColour (id); }
} // namespace

TEST (TopBar, PlacesLogoButtonsAndPresetBar)
{
    BarRig rig;
    auto& bar = rig.bar();
    // The buttons are laid out from the right with 5 pixel gaps: settings begins at 1620, MPE ends
    // at 1555 + 60 = 1615, and overlay ends at 1515 + 35 = 1550.
    EXPECT_EQ (bar.settingsButton.getBounds(), Bounds (1620, 3, 45, 29));
    EXPECT_EQ (bar.mpeButton.getBounds(), Bounds (1555, 3, 60, 29));
    EXPECT_EQ (bar.overlayButton.getBounds(), Bounds (1515, 3, 35, 29));
    EXPECT_EQ (bar.presetManagerUi.getBounds(), Bounds (648, 0, 375, 35));
    EXPECT_EQ (bar.logo->getBounds(), Bounds (5, 5, 52, 24));

    // The 5 pixel right margin survives: 40 - 5 leaves 35 for the settings button, so nothing
    // remains for the other two and their widths must be 0, not negative.
    bar.setSize (40, 35);   // too narrow: the settings button takes what there is
    EXPECT_EQ (bar.settingsButton.getBounds(), Bounds (0, 3, 35, 29));
    EXPECT_EQ (bar.mpeButton.getWidth(), 0);
    EXPECT_EQ (bar.overlayButton.getWidth(), 0);
}

TEST (TopBar, VersionLabelAnnouncesANewerCachedVersion)
{
    BarRig rig;
    auto& bar = rig.bar();
    EXPECT_EQ (bar.getVersionText(), "v1.2.6.4");

    // Nothing tells the bar about the write, so getVersionText has to pick up the cache's new
    // content by itself.
    writeUpdateCache ("1.3.0", "https://example.com/zyo.zip");
    EXPECT_EQ (bar.getVersionText(), "v1.2.6.4 " + juce::String::charToString ((juce::juce_wchar) 0x2197));

    writeUpdateCache ("1.2.6", "https://example.com/zyo.zip");   // older: no notice
    EXPECT_EQ (bar.getVersionText(), "v1.2.6.4");
}

TEST (TopBar, VersionLabelHighlightsOverItsWidthAndOpensTheDialog)
{
    BarRig rig;
    auto& bar = rig.bar();
    std::vector<version::VersionInfo> launched;
    // Records the request in place of opening a dialog, which lets the test count launches.
    bar.launchUpdateDialog = [&launched] (const version::VersionInfo& info) { launched.push_back (info); };
    const auto left = bar.getVersionLabelX();
    EXPECT_EQ (left, 67);

    bar.mouseMove (mouseAt (bar, { (float) left + 10, 10 }));
    EXPECT_FALSE (bar.versionLabelHovered);   // no update: no highlight
    bar.mouseDown (mouseAt (bar, { (float) left + 10, 10 }));
    EXPECT_TRUE (launched.empty());

    writeUpdateCache ("2.0.0.0", "https://example.com/zyo.zip");
    // The label's hot zone is 250 pixels wide and half open: with left at 67 it covers x from 67
    // to 316, so offset 249 is inside, offset 250 is outside and offset 0 is inside.
    bar.mouseMove (mouseAt (bar, { (float) left + 249, 10 }));
    EXPECT_TRUE (bar.versionLabelHovered);
    bar.mouseMove (mouseAt (bar, { (float) left + 250, 10 }));
    EXPECT_FALSE (bar.versionLabelHovered);
    bar.mouseMove (mouseAt (bar, { (float) left, 10 }));
    EXPECT_TRUE (bar.versionLabelHovered);

    // A right-button press opens the dialog too. The count of 1 also confirms that the earlier
    // press, made without an update, launched nothing.
    bar.mouseDown (mouseAt (bar, { (float) left, 10 }, rightButton()));
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0].latest_version, "2.0.0.0");

    bar.mouseExit (mouseAt (bar, { -1, -1 }));
    EXPECT_FALSE (bar.versionLabelHovered);
}

TEST (TopBar, OverlayButtonCyclesAndColoursItsTraces)
{
    BarRig rig;
    auto& bar = rig.bar();
    std::vector<int> modes;
    bar.onOverlayModeChanged = [&modes] (int mode) { modes.push_back (mode); };
    const auto on = barColour (bar, juce::TextButton::buttonOnColourId);
    const auto off = barColour (bar, juce::TextButton::textColourOffId);
    // If the theme gave both states one colour, the stroke comparisons below could not tell a lit
    // trace from an unlit one.
    ASSERT_NE (on, off);

    // Looks the element up in the current icon on each call, so it still works if a click replaces
    // the icon. A missing id gives an empty string, which fails the comparison instead of
    // dereferencing null.
    auto traceColour = [&bar] (const char* id)
    {
        auto* element = bar.overlayButton.getIcon()->svg->getChildByAttribute ("id", id);
        return element != nullptr ? element->getStringAttribute ("stroke") : juce::String();
    };

    EXPECT_EQ (bar.overlayButton.borderColour, off);
    // Three clicks walk the modes 1, 2, 0. Mode 1 lights the left trace alone, mode 2 lights the
    // right one, and mode 0 returns the left trace to the off colour.
    for (int click = 0; click < 3; ++click)
    {
        bar.overlayButton.mouseDown (mouseAt (bar.overlayButton, { 5, 5 }));
        bar.overlayButton.mouseUp (mouseAt (bar.overlayButton, { 5, 5 }));
        if (click == 0)
        {
            EXPECT_EQ (traceColour ("leftTrace"), SVGEngraver::colourText (on));
            EXPECT_EQ (traceColour ("rightTrace"), SVGEngraver::colourText (off));
            EXPECT_EQ (bar.overlayButton.borderColour, on);
        }
        if (click == 1)
        {
            EXPECT_EQ (traceColour ("rightTrace"), SVGEngraver::colourText (on));
        }
    }
    EXPECT_EQ (modes, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ (traceColour ("leftTrace"), SVGEngraver::colourText (off));
}

TEST (TopBar, MpeButtonTogglesAndShowsItsState)
{
    BarRig rig;
    auto& bar = rig.bar();
    // The initial state is read, not assumed; two clicks must then report its opposite and the
    // state itself, leaving the bar as it began.
    const auto start = bar.mpeEnabled;
    std::vector<bool> states;
    bar.onMpeToggled = [&states] (bool on) { states.push_back (on); };

    bar.mpeButton.triggerClick();
    // triggerClick only posts a message, so the click takes effect once the message loop has run.
    pumpMessages (50);
    EXPECT_EQ (bar.mpeButton.findColour (juce::TextButton::textColourOffId),
               barColour (bar, bar.mpeEnabled ? juce::TextButton::buttonOnColourId : juce::TextButton::textColourOffId));
    bar.mpeButton.triggerClick();
    pumpMessages (50);
    EXPECT_EQ (states, (std::vector<bool> { ! start, start }));
    EXPECT_EQ (bar.mpeEnabled, start);
    EXPECT_EQ (bar.mpeButton.getButtonText(), "MPE");
}

TEST (TopBar, IconButtonActsOnPressAndShowsItsStates)
{
    SVGIconButton button;
    button.setSize (45, 29);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    button.mouseEnter (mouseAt (button, { 5, 5 }));
    EXPECT_EQ (button.getCurrentFaceColour(), button.hoverColour);
    // No mouseUp follows: the click must be counted on the press alone, and leaving the button
    // must drop the pressed colour even though it was never released.
    button.mouseDown (mouseAt (button, { 5, 5 }));
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (button.getCurrentFaceColour(), button.pressedColour);
    button.mouseExit (mouseAt (button, { 50, 5 }));
    EXPECT_EQ (button.getCurrentFaceColour(), button.normalColour);

    button.iconPadding = 3;
    button.setIcon (std::make_unique<SVGEngraver> ("<svg width='10' height='10'/>"));
    // The padding is taken from each side: 45 - 2 * 3 = 39 wide and 29 - 2 * 3 = 23 high.
    EXPECT_EQ (button.getIcon()->getBounds(), Bounds (3, 3, 39, 23));
    // Both flags start true so that the icon has to clear them. An icon that took mouse clicks
    // would keep them from the button beneath it.
    bool clicksSelf = true, clicksChildren = true;
    button.getIcon()->getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf || clicksChildren);
}

TEST (TopBar, HoverAndPressColoursScaleEachChannel)
{
    // The channels are 32, 64 and 96 with alpha 0x80. Hover shrinks the distance to white by 1.1,
    // so red is 255 - 223 / 1.1 = 52.3, cut to 52; press divides the channel itself, 32 / 1.1 =
    // 29.1, cut to 29. Alpha stays unchanged.
    const juce::Colour base (0x80204060);
    EXPECT_EQ (lightenForHover (base), juce::Colour ((juce::uint8) 52, 81, 110, (juce::uint8) 0x80));
    EXPECT_EQ (darkenForPress (base), juce::Colour ((juce::uint8) 29, 58, 87, (juce::uint8) 0x80));
}

//==============================================================================
TEST (UpdateDialog, LaysOutVersionsDateNotesAndButtons)
{
    EditorRig rig;
    version::VersionInfo info { "1.3.0", "https://example.com/zyo.zip", "", "linux", "2027-01-02", "Fixes." };
    UpdateDialog::UpdateComponent dialog (info);
    EXPECT_EQ (dialog.getWidth(), 460);
    EXPECT_EQ (dialog.getHeight(), 305);
    EXPECT_EQ (dialog.currentVersionLabel.getBounds(), Bounds (20, 65, 420, 25));
    EXPECT_EQ (dialog.newVersionLabel.getBounds(), Bounds (20, 95, 420, 25));
    EXPECT_EQ (dialog.releaseDateLabel.getBounds(), Bounds (20, 130, 420, 20));
    EXPECT_EQ (dialog.releaseNotesEditor.getBounds(), Bounds (20, 155, 420, 85));
    EXPECT_EQ (dialog.cancelButton.getBounds(), Bounds (20, 250, 120, 30));
    EXPECT_EQ (dialog.downloadButton.getBounds(), Bounds (320, 250, 120, 30));
    EXPECT_EQ (dialog.currentVersionLabel.getText(), "Current Version: 1.2.6.4");
    EXPECT_EQ (dialog.newVersionLabel.getText(), "New Version: 1.3.0");
    EXPECT_EQ (dialog.releaseNotesEditor.getText(), "Release Notes:\nFixes.");
    EXPECT_TRUE (dialog.releaseNotesEditor.isReadOnly());

    // Without a date the notes move up from 155 to 130 into the freed row and grow from 85 to 110,
    // so their bottom stays at 240, ten pixels above the buttons.
    info.release_date.clear();
    UpdateDialog::UpdateComponent undated (info);
    EXPECT_EQ (undated.releaseNotesEditor.getBounds(), Bounds (20, 130, 420, 110));
    EXPECT_TRUE (undated.releaseDateLabel.getBounds().isEmpty());
}

TEST (UpdateDialog, DownloadOpensOnlyASafeAddressWithoutAShell)
{
    EditorRig rig;
    std::vector<juce::String> opened;
    // Kept for the last line of the test. The replacement refers to the local vector, so leaving
    // it installed would let a later call write to a destroyed object.
    auto previous = browserStarter();
    browserStarter() = [&opened] (const juce::String& url) { opened.push_back (url); return true; };

    struct Case { const char* url; bool enabled; };
    for (auto c : { Case { "https://example.com/zyo-1.3.zip", true },
                    Case { "http://example.com/zyo.zip", false },
                    Case { "https://example.com/a b", false },
                    Case { "https://example.com/$(reboot)", false },
                    Case { "https://example.com/x';rm -rf ~'", false },
                    Case { "", false } })
    {
        opened.clear();
        UpdateDialog::UpdateComponent dialog ({ "1.3.0", c.url, "", "", "", "" });
        EXPECT_EQ (dialog.downloadButton.isEnabled(), c.enabled) << c.url;
        // Calling the handler directly goes past the button's disabled state, so the handler
        // itself must also refuse a rejected address.
        dialog.downloadButton.onClick();
        EXPECT_EQ (opened.size(), c.enabled ? 1u : 0u) << c.url;
        // Runs after the count above because an accepted address is recorded a second time here;
        // the next pass clears the list.
        EXPECT_FALSE (openDownloadUrl (c.url) && ! c.enabled) << c.url;
    }
    browserStarter() = previous;
}
