/*
 * Lays out and runs the top bar: logo, version label, preset bar and the overlay, MPE and settings
 * buttons. The constructor styles the children and wires each click to a callback which the owner
 * may leave empty. The version label is no component: paint() draws it, mouseMove() tracks whether
 * the pointer is over it, and mouseDown() relies on that flag to open the update dialog. resized()
 * places the logo first, then the buttons from the right, and gives the preset bar what is left.
 */
#include "editor/Menu.h"

#include "editor/EditorArtwork.h"
#include "editor/PluginEditorContent.h"
#include "editor/UpdateDialog.h"
#include "services/UpdateCheck.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/ThemedBackground.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr float kChannelFactor = 0.9090909f;   // 1 / 1.1
constexpr int kButtonTop = 3;
constexpr int kButtonGap = 5;
constexpr int kPresetBarHeight = 35;
const juce::Colour kIconGrey { 0xffa0a0a0 };

// Moves a channel toward 255 by shrinking its distance to white: 100 becomes 255 - 155 / 1.1 =
// 114.09, cut to 114. White stays 255.
juce::uint8 lightenChannel (juce::uint8 c) { return (juce::uint8) (int) (255.0f - (255.0f - (float) c) * kChannelFactor); }
// Scales toward black: 100 becomes 90.9, cut to 90. Black stays 0.
juce::uint8 darkenChannel (juce::uint8 c) { return (juce::uint8) (int) ((float) c * kChannelFactor); }
} // namespace

juce::Colour lightenForHover (juce::Colour c)
{
    return juce::Colour (lightenChannel (c.getRed()), lightenChannel (c.getGreen()), lightenChannel (c.getBlue()), c.getAlpha());
}

juce::Colour darkenForPress (juce::Colour c)
{
    return juce::Colour (darkenChannel (c.getRed()), darkenChannel (c.getGreen()), darkenChannel (c.getBlue()), c.getAlpha());
}

Menu::Menu (PresetManager& presetManager) : presetManagerUi (presetManager)
{
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lf = singleton->getLookAndFeel (LookAndFeelSlot::menuBarLookAndFeel))
            setLookAndFeel (lf);

    // Fetched after the bar's own look-and-feel is set, so the colours below come from it when
    // there is one.
    auto& lf = getLookAndFeel();
    const auto background = lf.findColour (juce::ResizableWindow::backgroundColourId);

    addAndMakeVisible (presetManagerUi);
    addAndMakeVisible (settingsButton);

    settingsButton.setTooltip ("Open Settings");
    auto settingsIcon = std::make_unique<SVGEngraver> (artwork::settingsIcon());
    settingsIcon->setAllStrokes (kIconGrey);
    settingsButton.setIcon (std::move (settingsIcon));
    settingsButton.onClick = [this]
    {
        if (onSettingsClicked)
            onSettingsClicked();
    };
    if (auto* icon = settingsButton.getIcon())
    {
        const auto text = lf.findColour (juce::TextButton::textColourOffId);
        settingsButton.normalColour = background;
        settingsButton.borderColour = text;
        icon->setAllStrokes (text);
    }
    settingsButton.normalColour = background;
    settingsButton.hoverColour = lightenForHover (background);
    settingsButton.pressedColour = darkenForPress (background);

    addAndMakeVisible (overlayButton);
    overlayButton.setTooltip ("Cycle Modulation Overlay: Off / Smart / Full");
    auto overlayIcon = std::make_unique<SVGEngraver> (artwork::overlayCycleIcon());
    if (overlayIcon->svg != nullptr)
        overlayIcon->setAllColours (kIconGrey);
    overlayButton.setIcon (std::move (overlayIcon));
    overlayButton.iconPadding = 0;
    // Assigning the padding field does not lay the button out again, so this is done by hand.
    overlayButton.resized();
    overlayButton.onClick = [this]
    {
        // Steps 0, 1, 2 and back to 0. The button is updated before the callback runs.
        overlayMode = (overlayMode + 1) % 3;
        PluginEditorContent::updateOverlayButton (*this);
        if (onOverlayModeChanged)
            onOverlayModeChanged (overlayMode);
    };
    PluginEditorContent::updateOverlayButton (*this);

    logo = std::make_unique<SVGEngraver> (artwork::logo());
    styleLogo();
    addAndMakeVisible (*logo);

    addAndMakeVisible (mpeButton);
    mpeButton.setButtonText ("MPE");
    mpeButton.setTooltip ("Toggle MPE (MIDI Polyphonic Expression) Mode");
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* defaultLookAndFeel = singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel))
            mpeButton.setLookAndFeel (defaultLookAndFeel);
    mpeButton.onClick = [this]
    {
        mpeEnabled = ! mpeEnabled;
        PluginEditorContent::updateMpeButton (*this);
        if (onMpeToggled)
            onMpeToggled (mpeEnabled);
    };
    PluginEditorContent::updateMpeButton (*this);

    launchUpdateDialog = [] (const version::VersionInfo& info) { UpdateDialog::launch (info); };

    resized();
}

Menu::~Menu()
{
    // JUCE expects no component to refer to a LookAndFeel when that is deleted. The button has its
    // own setting, so it is cleared separately from the bar's.
    mpeButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void Menu::styleLogo()
{
    // Setting the look-and-feel in the constructor already triggers lookAndFeelChanged(), at which
    // time the logo does not exist yet.
    if (logo == nullptr)
        return;
    const auto colour = getLookAndFeel().findColour (CustomLookAndFeel::panelAnnotationColour);
    logo->setGroupStroke ("zyo", colour);
    logo->setTextStyle (colour, 48.0f, "Arial");
}

void Menu::lookAndFeelChanged()
{
    styleLogo();
}

int Menu::getVersionLabelX() const
{
    return logo != nullptr ? logo->getRight() + 10 : 5;
}

juce::String Menu::getVersionText()
{
    auto text = "v" + juce::String (version::programVersion);
    if (isUpdateAvailable())
        text << " " << juce::String::charToString ((juce::juce_wchar) 0x2197);
    return text;
}

void Menu::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);

    auto& lf = getLookAndFeel();
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (lf.findColour (CustomLookAndFeel::moduleBorderColor));
    g.drawLine (0.0f, h - 1.0f, w, h - 1.0f, 1.0f);

    const auto updateAvailable = isUpdateAvailable();
    g.setColour (updateAvailable && versionLabelHovered ? lf.findColour (juce::TextButton::buttonOnColourId)
                                                        : lf.findColour (CustomLookAndFeel::panelAnnotationColour));
    // The label starts at getVersionLabelX(), as in the hit test of mouseMove(); the two must stay
    // in step.
    const auto area = logo != nullptr ? juce::Rectangle<int> (getVersionLabelX(), logo->getY(), kVersionLabelWidth, logo->getHeight())
                                      : juce::Rectangle<int> (5, 0, kVersionLabelWidth, getHeight());
    g.drawText (getVersionText(), area, juce::Justification (49), true);
}

void Menu::resized()
{
    const auto W = getWidth(), H = getHeight();

    if (logo != nullptr)
    {
        const auto h0 = juce::jmax (H - 8, 0);
        const auto hf = 0.9f * (float) h0;
        // A drawing without height would divide by zero, so it is treated as square. A 229 x 106
        // logo in a bar 41 high gets h0 = 33 and a size of 64 x 29 at (5, 6), which puts the
        // version label at x = 79.
        const auto ratio = logo->svgHeight != 0.0f ? logo->svgWidth / logo->svgHeight : 1.0f;
        const auto wf = hf * ratio;
        const auto iw = (int) wf, ih = (int) hf;
        const auto area = juce::jmin (juce::jmax (W, 0), (int) (wf + 10.0f));
        const auto x = juce::jmin (area, 5) + (juce::jmax (iw, 0) - iw) / 2;
        const auto y = 4 + (h0 - ih) / 2;
        logo->setBounds (x, y, iw, ih);
    }

    auto x = W;
    // Takes a slot off the right end and leaves the gap at the slot's right side. At width 1000
    // settings gets x 950 and width 45, MPE 885 and 60, overlay 845 and 35. Limiting to the
    // remaining x keeps buttons from going left of 0 in a narrow bar; they shrink to nothing
    // instead.
    auto place = [&x, H] (juce::Component& button, int slot)
    {
        const auto s = juce::jmin (x, slot);
        const auto g = juce::jmin (x, kButtonGap);
        x -= s;
        button.setBounds (x, kButtonTop, juce::jmax (s - g, 0), juce::jmax (H - 6, 0));
    };
    place (settingsButton, 50);
    place (mpeButton, 65);
    place (overlayButton, 40);

    const auto R = (float) x;
    const auto P = presetBarWidth;
    const auto w = juce::jmin (juce::jmax (P, 0.0f), R);
    float c;
    // A requested centre is held back so that a bar that fits stays between 0 and the buttons:
    // with R = 845 and P = 400, a centre of 800 becomes 645 and the bar ends at 845.
    if (presetBarCentreX > 0.0f)
        c = juce::jmin (juce::jmax (presetBarCentreX, P / 2.0f), R - P / 2.0f);
    else
        c = (R - P) / 2.0f;
    presetManagerUi.setBounds ((int) std::nearbyint (c - w / 2.0f), 0, (int) std::nearbyint (w), kPresetBarHeight);
}

void Menu::mouseMove (const juce::MouseEvent& e)
{
    const auto left = getVersionLabelX();
    const auto p = e.getPosition();
    // The label counts as hovered only while an update is available, over the full height of the
    // bar. Right and bottom edges are exclusive.
    const auto hovered = isUpdateAvailable() && left <= p.x && p.x < left + kVersionLabelWidth && 0 <= p.y && p.y < getHeight();
    // Repaints only when the state flips, not on each mouse move.
    if (hovered != versionLabelHovered)
    {
        versionLabelHovered = hovered;
        repaint();
    }
}

void Menu::mouseExit (const juce::MouseEvent&)
{
    if (versionLabelHovered)
    {
        versionLabelHovered = false;
        repaint();
    }
}

void Menu::mouseDown (const juce::MouseEvent&)
{
    if (! versionLabelHovered || ! isUpdateAvailable())
        return;

    // The cache is read at the click, so the dialog gets the present values; an entry without a
    // version or an address opens nothing.
    const auto info = version::readCachedVersionInfo();
    if (info.latest_version.empty() || info.download_url.empty())
        return;

    if (launchUpdateDialog)
        launchUpdateDialog (info);
}
} // namespace zyo
