#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <set>

#include "host/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "visuals/support/ScreenGrab.h"

using namespace zyo::test;

namespace
{
// Where the editor's top bar centres the preset bar: its name button shows the current preset,
// with "*" while the sound differs from it. Editor coordinates.
const juce::Rectangle<int> kPresetBar { 1670 / 2 - 375 / 2, 0, 375, 35 };

// Alike to the eye: the same bounds and no channel of any pixel more than a few steps apart. A
// glyph drawn from the process's glyph cache can come out a step lighter or darker than the same
// glyph drawn fresh; an added or missing "*" moves the whole name.
bool sameValidPixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    const auto near = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 4; };
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (! (near (p.getRed(), q.getRed()) && near (p.getGreen(), q.getGreen()) && near (p.getBlue(), q.getBlue())
                   && near (p.getAlpha(), q.getAlpha())))
                return false;
        }
    return true;
}

int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

// The plug-in's editor in a host window, placed so that only its preset bar lies on the screen,
// at the screen's bottom right corner, away from other windows and the pointer.
struct HostedEditor
{
    explicit HostedEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;

        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addAndMakeVisible (barArea);
        barArea.setInterceptsMouseClicks (false, false);
        barArea.setBounds (kPresetBar);

        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        window.setTopLeftPosition (screen.getRight() - kPresetBar.getRight(), screen.getBottom() - kPresetBar.getHeight());
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
    }

    ~HostedEditor()
    {
        window.removeChildComponent (editor.get());
        editor.reset();
        window.removeFromDesktop();
    }

    juce::Image grab() { return grabScreenArea (barArea); }

    // The bar once it shows text and stays the same for a few looks in a row.
    juce::Image settled()
    {
        juce::Image last;
        int same = 0;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (same < 3 && juce::Time::getMillisecondCounter() < end)
        {
            pumpMessages (150);
            const auto now = grab();
            same = sameValidPixels (now, last) && distinctColours (now) > 8 ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    // Waits until the bar looks like (or unlike) a picture; true when it does.
    bool waitUntilBarIs (const juce::Image& picture, bool alike, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            pumpMessages (100);
            if (sameValidPixels (grab(), picture) == alike)
                return true;
        }
        return false;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Component window, barArea;
};
} // namespace

// A host reopens a session: right after the restore the bar shows the preset's name with "*" when
// the session was saved while the preset was edited ("DevadNeutral*"), and without it when it was
// saved as loaded; the next change adds the "*".
TEST (VST3HostSession, ARestoredSessionShowsThePresetModifiedExactlyWhenItWasSavedSo)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    // Nobody moves the pointer over the bar while it is looked at.
    const ScopedPointerLock pointerLock;
    juce::Desktop::setMousePosition ({ 0, 0 });

    juce::MemoryBlock asLoaded, edited;
    juce::Image unmodifiedBar, editedBar;
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        HostedEditor hosted (*plugin);
        ASSERT_NE (hosted.editor, nullptr);

        unmodifiedBar = hosted.settled();
        ASSERT_GT (distinctColours (unmodifiedBar), 8);
        saveScreenshot (unmodifiedBar, "host-bar-loaded");
        plugin->getStateInformation (asLoaded);

        auto* parameter = plugin->getParameters()[0];
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.9f : 0.1f);
        ASSERT_TRUE (hosted.waitUntilBarIs (unmodifiedBar, false)) << "the edit never showed";
        editedBar = hosted.settled();
        saveScreenshot (editedBar, "host-bar-edited");

        plugin->getStateInformation (edited);
    }

    const struct
    {
        const char* what;
        const juce::MemoryBlock& session;
        const juce::Image& bar;
    } cases[] { { "saved as loaded", asLoaded, unmodifiedBar },
                { "saved edited", edited, editedBar } };

    for (const auto& c : cases)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        HostedEditor hosted (*plugin);
        ASSERT_NE (hosted.editor, nullptr);
        ASSERT_TRUE (sameValidPixels (hosted.settled(), unmodifiedBar)) << c.what;

        plugin->setStateInformation (c.session.getData(), (int) c.session.getSize());
        EXPECT_TRUE (hosted.waitUntilBarIs (c.bar, true)) << c.what;
        const auto restored = hosted.settled();
        saveScreenshot (restored, juce::String ("host-bar-restored-") + (&c.bar == &unmodifiedBar ? "loaded" : "edited"));
        EXPECT_TRUE (sameValidPixels (restored, c.bar)) << c.what;

        if (&c.bar == &unmodifiedBar)
        {
            auto* parameter = plugin->getParameters()[1];
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.9f : 0.1f);
            EXPECT_TRUE (hosted.waitUntilBarIs (unmodifiedBar, false)) << "a change after the restore never showed";
        }
    }
}
