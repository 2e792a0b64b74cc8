#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <vector>

using namespace zyo::test;

namespace
{
constexpr int kOwnParameters = 205;

std::vector<float> ownValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < kOwnParameters; ++i)
        values.push_back (plugin.getParameters()[i]->getValue());
    return values;
}

// What a host's event loop does between two calls: the messages waiting now, no more.
void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

// A host restores sessions again and again, moving parameters in between, with the editor closed
// (the plug-in's own message thread runs beside the host's thread, the parameter state's timer on
// it) and open (the host's thread runs the plug-in's messages). Every restore is complete when the
// call returns: the host reads each parameter as a fresh instance given the same session shows it.
TEST (VST3HostRestore, EveryRestoreIsCompleteWithTheEditorClosedAndOpen)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), kOwnParameters);

    juce::Random random (20270312);
    std::vector<juce::MemoryBlock> sessions (3);
    for (auto& session : sessions)
    {
        for (int i = 0; i < kOwnParameters; ++i)
            parameters[i]->setValueNotifyingHost (random.nextFloat());
        plugin->getStateInformation (session);
    }

    std::vector<std::vector<float>> expected;
    {
        auto fresh = loadPlugin();
        ASSERT_NE (fresh, nullptr);
        for (const auto& session : sessions)
        {
            fresh->setStateInformation (session.getData(), (int) session.getSize());
            expected.push_back (ownValues (*fresh));
        }
    }

    const auto hasDisplay = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    for (const bool editorOpen : { false, true })
    {
        if (editorOpen && ! hasDisplay)
            continue;

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (editorOpen)
        {
            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }

        for (int i = 0; i < 30; ++i)
        {
            for (int n = 0; n < 12; ++n)
                parameters[random.nextInt (kOwnParameters)]->setValueNotifyingHost (random.nextFloat());

            const auto which = (size_t) i % sessions.size();
            plugin->setStateInformation (sessions[which].getData(), (int) sessions[which].getSize());
            ASSERT_EQ (ownValues (*plugin), expected[which]) << (editorOpen ? "editor open" : "editor closed") << ", restore " << i;

            if (editorOpen)
                dispatchPendingMessages();
        }
    }

    if (! hasDisplay)
        GTEST_SKIP() << "the editor-open half needs a display";
}
