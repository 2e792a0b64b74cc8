/*
 * Shows a warning and a settings button while the status callback reports a closed output. The
 * timer drives update(), which only changes visibility; the button goes through the same status
 * object. Both callbacks are looked up at each use, so they may be filled in after the notice is
 * built.
 */
#include "editor/AudioDeviceNotice.h"

#include "editor/AudioOutputStatus.h"
#include "editor/Menu.h"
#include "themes/FontResolver.h"

namespace zyo
{
namespace
{
constexpr int kGap = 10;
constexpr int kInset = 3;
constexpr int kButtonPadding = 16;
constexpr float kFontHeight = 14.0f;
const juce::Colour kWarningColour { 0xffffa500 };
} // namespace

const juce::String AudioDeviceNotice::message { "No audio output device could be opened." };

AudioOutputStatus& audioOutputStatus()
{
    static AudioOutputStatus status;
    return status;
}

AudioDeviceNotice::AudioDeviceNotice (const AudioOutputStatus& statusToWatch) : status (statusToWatch)
{
    text.setText (message, juce::dontSendNotification);
    text.setFont (FontResolver::makeFont ("default", kFontHeight));
    text.setJustificationType (juce::Justification::centredRight);
    text.setColour (juce::Label::textColourId, kWarningColour);
    text.setBorderSize ({ 0, 0, 0, 0 });
    addAndMakeVisible (text);

    settingsButton.onClick = [this]
    {
        if (status.showAudioSettings)
            status.showAudioSettings();
    };
    addAndMakeVisible (settingsButton);

    setVisible (false);
    // Sets the right state at once instead of after the first 500 ms tick.
    update();
    startTimer (kPollMs);
}

AudioDeviceNotice::~AudioDeviceNotice() = default;

void AudioDeviceNotice::update()
{
    // An empty callback counts as no problem, so the notice stays hidden.
    const auto show = status.isOutputOpen && ! status.isOutputOpen();
    if (show != isVisible())
        setVisible (show);
}

void AudioDeviceNotice::resized()
{
    auto area = getLocalBounds();
    const auto buttonWidth = juce::jmin (area.getWidth(), settingsButton.getBestWidthForHeight (area.getHeight()) + kButtonPadding);
    settingsButton.setBounds (area.removeFromRight (buttonWidth).reduced (0, kInset));
    area.removeFromRight (kGap);
    text.setBounds (area);
}

juce::Rectangle<int> AudioDeviceNotice::boundsInTopBar (const Menu& bar)
{
    // With the preset bar ending at 600 and the overlay button at 900, the result spans 610 to
    // 890; a crossed gap gives width 0.
    const auto left = bar.presetManagerUi.getRight() + kGap;
    const auto right = bar.overlayButton.getX() - kGap;
    return { left, 0, juce::jmax (0, right - left), bar.getHeight() };
}
} // namespace zyo
