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

// A validator's state restoration, as a host runs it: random raw values, a save, other random
// values (an on/off parameter moved from 0.106 to 0.386 still means "off"), the restore. The host
// then reads every parameter as a fresh instance given the same state shows it, the on/off ones
// (and every two-step one) at exactly 0 or 1, each with the text it had when the state was saved.
TEST (VST3Host, ARestoreGivesTheHostEveryStoredValue)
{
    constexpr int ownParameters = 205;
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), ownParameters);

    juce::Random random (20270105);
    for (int i = 0; i < ownParameters; ++i)
        parameters[i]->setValueNotifyingHost (parameters[i]->getNumSteps() == 2 ? 0.106f + 0.79f * (float) random.nextInt (2)
                                                                               : random.nextFloat());
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    juce::StringArray savedTexts;
    for (int i = 0; i < ownParameters; ++i)
        savedTexts.add (parameters[i]->getCurrentValueAsText());

    for (int i = 0; i < ownParameters; ++i)
    {
        const auto value = parameters[i]->getValue();
        parameters[i]->setValueNotifyingHost (parameters[i]->getNumSteps() == 2 ? value + (value < 0.5f ? 0.28f : -0.28f)
                                                                               : random.nextFloat());
    }
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    auto fresh = loadPlugin();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (state.getData(), (int) state.getSize());

    int twoStep = 0;
    for (int i = 0; i < ownParameters; ++i)
    {
        const auto* parameter = parameters[i];
        const auto name = parameter->getName (64);
        EXPECT_EQ (parameter->getValue(), fresh->getParameters()[i]->getValue()) << name;
        EXPECT_EQ (parameter->getCurrentValueAsText(), savedTexts[i]) << name;
        if (parameter->getNumSteps() == 2)
        {
            ++twoStep;
            EXPECT_TRUE (parameter->getValue() == 0.0f || parameter->getValue() == 1.0f) << name << " " << parameter->getValue();
        }
    }
    EXPECT_GT (twoStep, 10);
}
