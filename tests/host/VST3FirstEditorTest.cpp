#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostedPlugin.h"
#include "support/ForkCounter.h"
#include "support/MessageLoop.h"

// A fork of the host process makes every page the host's audio thread writes afterwards take a
// copy-on-write fault: tens of milliseconds in one block. The plug-in's framework starts child
// processes when the first editor of a process makes its desktop; this test process loads the
// plug-in afresh, so the first editor it opens is the plug-in's first. Once audio is prepared,
// opening and closing it starts no process.
TEST (VST3FirstEditor, OpeningTheFirstEditorOfTheProcessStartsNoProcessOnceAudioIsPrepared)
{
    ASSERT_GE (zyo::test::forksSoFar(), 0);
    juce::Desktop::getInstance(); // the host's own, which its windows made long before

    auto plugin = zyo::test::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    zyo::test::pumpMessages (100);
    const auto forksBefore = zyo::test::forksSoFar();

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        zyo::test::pumpMessages (500);
    }
    zyo::test::pumpMessages (100);

    EXPECT_EQ (zyo::test::forksSoFar(), forksBefore);
    plugin->releaseResources();
}
