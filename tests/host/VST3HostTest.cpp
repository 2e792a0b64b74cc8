#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostedPlugin.h"

// The built plug-in, loaded the way a host does.
using zyo::test::loadPlugin;

namespace
{
const juce::String kBundlePath = zyo::test::hostedBundlePath();
} // namespace

TEST (VST3Host, ScansTheBundleAsAnInstrument)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, kBundlePath);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "ZYO");
    EXPECT_TRUE (found[0]->isInstrument);
    EXPECT_EQ (found[0]->numInputChannels, 0);
    EXPECT_EQ (found[0]->numOutputChannels, 2);
}

TEST (VST3Host, ExposesTheParametersAndAnswersTheQueries)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "ZYO");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    // The wrapper adds its own parameters (bypass, programs, MIDI controllers) after ours.
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 205);
    EXPECT_EQ (parameters[0]->getName (64), "IP-y1");

    // Names travel through the host's UTF-16 intact.
    const juce::String duck (juce::CharPointer_UTF8 ("\xe3\x82\xa2\xe3\x83\x92\xe3\x83\xab"));
    bool foundDuck = false;
    for (int i = 0; i < 205; ++i)
        foundDuck = foundDuck || parameters[i]->getName (64) == duck;
    EXPECT_TRUE (foundDuck);

    int automatable = 0;
    for (int i = 0; i < 205; ++i)
        automatable += parameters[i]->isAutomatable() ? 1 : 0;
    EXPECT_EQ (automatable, 172);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        plugin->processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
                peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
            }
    }
    EXPECT_GT (peak, 0.0f);
    plugin->releaseResources();
}

TEST (VST3Host, SavesAndRestoresItsState)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    auto* first = plugin->getParameters()[0];
    first->setValueNotifyingHost (0.3f);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_GT (state.getSize(), 1000u);

    first->setValueNotifyingHost (0.9f);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (first->getValue(), 0.3f, 1.0e-3f);
}

TEST (VST3Host, BuildsItsThemeSystemAndUnloadsWithAWatchedThemesFolder)
{
    // The plug-in lives in the same temporary HOME as this test.
    const auto zyoFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("quorlex").getChildFile ("ZYO");
    const auto themes = zyoFolder.getChildFile ("Themes");
    ASSERT_TRUE (themes.createDirectory());
    ASSERT_TRUE (themes.getChildFile ("hosted.xml").replaceWithText ("<Theme name=\"Hosted\"/>"));

    // Loaded and released several times, with the folder watcher running: nothing hangs.
    for (int i = 0; i < 5; ++i)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        zyo::test::playOneBlock (*plugin);
    }

    const auto loadingLog = zyoFolder.getChildFile ("Logs").getChildFile ("LoadingLog.txt").loadFileAsString();
    EXPECT_TRUE (loadingLog.contains ("Initializing theme system..."));
    EXPECT_TRUE (loadingLog.contains ("Theme system initialized - Current theme: Dracula"));
    EXPECT_TRUE (loadingLog.contains ("Creating LookAndFeel instances with data-driven theming..."));
}
