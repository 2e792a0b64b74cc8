#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <chrono>
#include <thread>

// The built plug-in driven the way a strict host (or a plug-in validator's editor tests) drives
// it: with the editor open, the audio thread automates every automatable parameter while notes
// play; then states, good and broken, are loaded with the editor open; then the editor is opened
// and closed while notes play. Nothing may crash, and the sound stays finite throughout.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// The host's audio thread: renders blocks paced every few milliseconds, with a chord every forty
// blocks; while `automate` is set it first gives every automatable parameter a random value.
class HostAudioThread
{
public:
    explicit HostAudioThread (juce::AudioPluginInstance& pluginToUse) : plugin (pluginToUse)
    {
        for (auto* parameter : plugin.getParameters())
            if (parameter->isAutomatable())
                automatable.add (parameter);
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> automate { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    juce::Array<juce::AudioProcessorParameter*> automatable;

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::Random random (42);
        auto next = std::chrono::steady_clock::now();

        for (int block = 0; ! stop.load(); ++block)
        {
            if (automate.load())
                for (auto* parameter : automatable)
                    parameter->setValueNotifyingHost (random.nextFloat());

            juce::MidiBuffer midi;
            const auto root = 48 + (block / 40) % 12;
            if (block % 40 == 0)
                for (int n = 0; n < 4; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, root + 4 * n, (juce::uint8) 100), n);
            else if (block % 40 == 30)
                for (int n = 0; n < 4; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1, root + 4 * n), n);

            buffer.clear();
            plugin.processBlock (buffer, midi);
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < kBlock; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;
            ++blocks;

            next += std::chrono::milliseconds (4);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::thread thread;
};

std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& plugin)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
    }
    return editor;
}

// The plug-in's own state inside a host state (the framework's VST3 host keeps it base64 in an
// "IComponent" element), and the host state with other plug-in bytes in that element.
juce::MemoryBlock pluginBytes (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());
    return bytes;
}

juce::MemoryBlock hostStateAround (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock result;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        if (auto* component = xml->getChildByName ("IComponent"))
        {
            component->deleteAllTextElements();
            component->addTextElement (bytes.toBase64Encoding());
        }
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
    }
    return result;
}

// The plug-in's state text with values no editor would give: out of range, not numbers, huge.
juce::MemoryBlock withWildValues (const juce::MemoryBlock& bytes, juce::Random& random)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    if (xml == nullptr)
        return bytes;

    static const char* wild[] = { "nan", "inf", "-1e30", "1e30", "-7", "42", "abc", "", "0.5" };
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (random.nextInt (4) == 0)
            param->setAttribute ("value", wild[random.nextInt ((int) std::size (wild))]);

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

std::vector<float> automatableValues (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::vector<float> values;
    for (auto* parameter : parameters)
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

TEST (VST3EditorStress, AutomationStatesAndEditorCyclesWithTheEditorOpenWhileNotesPlay)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the editor needs a display";

    auto plugin = zyo::test::loadPlugin (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (kRate, kBlock);

    // Host states with random values, kept for the second phase (the types among them).
    juce::Random random (7);
    std::vector<juce::MemoryBlock> goodStates;
    for (int i = 0; i < 20; ++i)
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->isAutomatable())
                parameter->setValueNotifyingHost (random.nextFloat());
        zyo::test::pumpMessages (20);
        goodStates.emplace_back();
        plugin->getStateInformation (goodStates.back());
        ASSERT_GT (goodStates.back().getSize(), 1000u);
    }

    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);
    zyo::test::pumpMessages (300);

    {
        HostAudioThread audio (*plugin);
        ASSERT_GT (audio.automatable.size(), 150);

        // 1. Ten seconds of automation of every parameter, the module types included.
        audio.automate = true;
        zyo::test::pumpMessages (10000);
        audio.automate = false;
        EXPECT_GT (audio.blocks.load(), 1000);
        zyo::test::pumpMessages (100);

        // 2. 200 states: good ones, ones with wild values, and broken ones. A broken state is
        // unreadable and changes nothing.
        for (int i = 0; i < 200; ++i)
        {
            const auto& good = goodStates[(size_t) random.nextInt ((int) goodStates.size())];
            const auto bytes = pluginBytes (good);
            ASSERT_GT (bytes.getSize(), 100u);

            juce::MemoryBlock changed;
            bool unreadable = false;
            switch (i % 5)
            {
                case 0:
                    plugin->setStateInformation (good.getData(), (int) good.getSize());
                    break;
                case 1:
                    changed = withWildValues (bytes, random);
                    break;
                case 2: // cut before the end of the text its header counts
                {
                    const auto counted = 8 + (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
                    changed = juce::MemoryBlock (bytes.getData(), (size_t) random.nextInt ({ 1, juce::jmin (counted, (int) bytes.getSize()) }));
                    unreadable = true;
                    break;
                }
                case 3: // bytes flipped anywhere
                    changed = bytes;
                    for (int flip = 0; flip < 1 + random.nextInt (20); ++flip)
                        static_cast<char*> (changed.getData())[random.nextInt ((int) changed.getSize())] ^= (char) (1 + random.nextInt (255));
                    break;
                default: // noise, sometimes behind the right magic number
                    changed.setSize ((size_t) random.nextInt ({ 1, 5000 }));
                    random.fillBitsRandomly (changed.getData(), changed.getSize());
                    if (random.nextBool() && changed.getSize() > 8)
                    {
                        changed.copyFrom ("VC2!", 0, 4);
                        const auto count = (juce::uint32) changed.getSize() + 1 + (juce::uint32) random.nextInt (100);
                        changed.copyFrom (&count, 4, 4);
                    }
                    unreadable = true;
                    break;
            }

            if (changed.getSize() > 0)
            {
                const auto before = automatableValues (audio.automatable);
                const auto hostState = hostStateAround (good, changed);
                plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
                if (unreadable)
                    EXPECT_EQ (automatableValues (audio.automatable), before) << "state " << i;
            }
            zyo::test::pumpMessages (10);
        }

        // The plug-in still writes a state that it reads back.
        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        EXPECT_GT (after.getSize(), 1000u);
        plugin->setStateInformation (after.getData(), (int) after.getSize());

        // 3. The editor closed and opened again fifty times while notes play.
        editor.reset();
        for (int i = 0; i < 50; ++i)
        {
            editor = openEditor (*plugin);
            ASSERT_NE (editor, nullptr);
            zyo::test::pumpMessages (40 + random.nextInt (80));
            editor.reset();
            zyo::test::pumpMessages (random.nextInt (30));
        }

        EXPECT_TRUE (audio.finite.load());
    }

    plugin->releaseResources();
}
