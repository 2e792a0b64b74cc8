#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
struct AudioOutputStatus;
class Menu;

// One line in the top bar while the standalone has no working audio output, with a button that
// opens the audio settings. It looks again twice a second and hides as soon as a device works.
class AudioDeviceNotice : public juce::Component,
                          private juce::Timer
{
public:
    static constexpr int kPollMs = 500;
    static const juce::String message;

    explicit AudioDeviceNotice (const AudioOutputStatus& status);
    ~AudioDeviceNotice() override;

    // Shows or hides the line from the status at this moment.
    void update();

    void resized() override;

    // The free stretch of the top bar between the preset bar and the buttons at its right.
    static juce::Rectangle<int> boundsInTopBar (const Menu& bar);

    juce::Label text;
    juce::TextButton settingsButton { "Audio Settings..." };

private:
    void timerCallback() override { update(); }

    const AudioOutputStatus& status;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceNotice)
};
} // namespace zyo
