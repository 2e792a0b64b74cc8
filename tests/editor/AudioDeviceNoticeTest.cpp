#include <gtest/gtest.h>

#include "editor/AudioOutputStatus.h"
#include "editor/EditorTestRig.h"
#include "support/TextFit.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The standalone's side of the status, played by the test; put back to empty (a plug-in) after.
struct FakeStandaloneOutput
{
    FakeStandaloneOutput()
    {
        auto& status = audioOutputStatus();
        status.isOutputOpen = [this] { return open; };
        status.showAudioSettings = [this] { ++settingsShown; };
    }

    ~FakeStandaloneOutput() { audioOutputStatus() = {}; }

    bool open = false;
    int settingsShown = 0;
};
} // namespace

TEST (AudioDeviceNotice, OneLineInTheTopBarWhileNoOutputIsOpen)
{
    FakeStandaloneOutput output;
    ContentRig rig;
    auto* notice = rig.content.audioDeviceNotice.get();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isVisible());
    EXPECT_EQ (notice->text.getText(), "No audio output device could be opened.");

    // In the top bar, between the preset bar and the buttons, covering neither.
    const auto& bar = rig.content.menu;
    const auto bounds = notice->getBounds();
    EXPECT_EQ (bounds.getY(), 0);
    EXPECT_EQ (bounds.getHeight(), bar.getHeight());
    for (const auto* neighbour : { static_cast<const juce::Component*> (&bar.presetManagerUi), static_cast<const juce::Component*> (&bar.overlayButton),
                                   static_cast<const juce::Component*> (&bar.mpeButton), static_cast<const juce::Component*> (&bar.settingsButton) })
        EXPECT_FALSE (bounds.intersects (neighbour->getBounds()));

    for (const auto scale : screenScales())
        for (const auto& misfit : labelsThatDoNotFit (*notice, scale))
            ADD_FAILURE() << "at scale " << scale << ": " << misfit;

    notice->settingsButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return output.settingsShown == 1; }, 2000));

    // A device that starts working takes the line away; losing it brings the line back.
    output.open = true;
    EXPECT_TRUE (pumpUntil ([&] { return ! notice->isVisible(); }, 3000));
    output.open = false;
    EXPECT_TRUE (pumpUntil ([&] { return notice->isVisible(); }, 3000));
}

TEST (AudioDeviceNotice, NoneWhileAnOutputWorksOrInAPlugIn)
{
    {
        ContentRig plugIn;
        EXPECT_EQ (plugIn.content.audioDeviceNotice, nullptr);
    }

    FakeStandaloneOutput output;
    output.open = true;
    ContentRig rig;
    ASSERT_NE (rig.content.audioDeviceNotice, nullptr);
    EXPECT_FALSE (rig.content.audioDeviceNotice->isVisible());
}
