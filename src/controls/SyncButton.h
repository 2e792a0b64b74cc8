#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// The small "SYNC" button of a tempo-synchronisable modulator's panel; it opens the panel's sync
// drawer and lights up in the accent colour while tempo sync or keyboard trigger is on.
class SyncButton : public juce::TextButton
{
public:
    SyncButton();

    // Repaints when the state changes.
    void setSyncActive (bool active);
    bool isSyncActive() const noexcept { return syncActive; }

    // Fill and accent colours for a state, as paintButton picks them.
    std::pair<juce::Colour, juce::Colour> coloursFor (bool highlighted, bool down) const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool syncActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncButton)
};
} // namespace zyo
