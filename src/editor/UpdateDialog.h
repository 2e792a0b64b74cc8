#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "services/UpdateCheck.h"

namespace zyo::UpdateDialog
{
// The content of the window that announces a newer version: the running and the new version,
// the release date and notes from the update cache, "Cancel" and "Download Update".
class UpdateComponent : public juce::Component
{
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 305;

    explicit UpdateComponent (const version::VersionInfo& info);
    ~UpdateComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    version::VersionInfo versionInfo;
    juce::Label currentVersionLabel, newVersionLabel, releaseDateLabel;
    juce::TextEditor releaseNotesEditor;
    juce::TextButton downloadButton, cancelButton;

private:
    void closeDialog (int result);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateComponent)
};

// Opens the dialog window (not waiting for it) with the given cache record.
void launch (const version::VersionInfo& info);
} // namespace zyo::UpdateDialog
