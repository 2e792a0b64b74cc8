#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlsTestRig.h"
#include "editor/PluginEditorContent.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/UpdateCheck.h"
#include "services/ZYOSingleton.h"
#include "support/TestDisplay.h"
#include "themes/ThemeManager.h"
#include "themes/ThemeSystem.h"

#include <fstream>

namespace zyo::test
{
// A real processor built with the theme system and the editor installed, as the plug-in entry
// point does, so the look-and-feel set exists and createEditor makes the program's editor.
struct EditorRig
{
    static bool install()
    {
        installThemeSystem();
        installEditor();
        return true;
    }

    // The settings the editor tests change go back as they were, with the desktop scale an editor
    // applies from them, and an MPE notice still open (it belongs to no editor) is closed as a
    // user would: a modal window or a scale left behind would take or shift every later test's
    // clicks in this process.
    ~EditorRig()
    {
        config().mpeMode = settingsBefore.mpeMode;
        config().dontShowMpePopup = settingsBefore.dontShowMpePopup;
        config().openGLEnabled = settingsBefore.openGLEnabled;
        config().screenScale = settingsBefore.screenScale;
        juce::Desktop::getInstance().setGlobalScaleFactor (settingsBefore.desktopScale);
        auto* modal = juce::ModalComponentManager::getInstance();
        for (int i = modal->getNumModalComponents(); --i >= 0;)
            if (auto* notice = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (i)))
                notice->exitModalState (0);
    }

    ConfigFile& config() { return ZYOSingleton::getInstance()->config; }
    void setParameter (const juce::String& id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    bool installed = install();
    // The test main has prepared the display for windows when there is one.
    bool desktopReady = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    struct Settings
    {
        bool mpeMode, dontShowMpePopup, openGLEnabled;
        float screenScale, desktopScale;
    };
    const Settings settingsBefore { config().mpeMode.load(), config().dontShowMpePopup, config().openGLEnabled,
                                    config().screenScale, juce::Desktop::getInstance().getGlobalScaleFactor() };
    ZYOAudioProcessor processor;
};

// A headless content at a window size.
struct ContentRig : EditorRig
{
    explicit ContentRig (int height = 537)
    {
        content.setSize (PluginEditorContent::kEditorWidth, height);
    }
    PluginEditorContent content { processor, nullptr };
};

// Runs the message loop until done() holds or the time is up; returns done().
template <typename Predicate>
bool pumpUntil (Predicate&& done, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);
    return done();
}

// Writes the update cache with a version and an address (empty strings leave a key out).
inline void writeUpdateCache (const std::string& latest, const std::string& url, const std::string& date = "2027-01-02",
                              const std::string& notes = "Fixes.")
{
    juce::DynamicObject::Ptr response = new juce::DynamicObject();
    if (! latest.empty()) response->setProperty ("latest_version", juce::String (latest));
    if (! url.empty()) response->setProperty ("download_url", juce::String (url));
    if (! date.empty()) response->setProperty ("release_date", juce::String (date));
    if (! notes.empty()) response->setProperty ("release_notes", juce::String (notes));
    juce::DynamicObject::Ptr root = new juce::DynamicObject();
    root->setProperty ("server_response", juce::var (response.get()));
    root->setProperty ("last_check", juce::Time::currentTimeMillis());

    const juce::File file { juce::String (version::getVersionFilePath()) };
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::JSON::toString (juce::var (root.get())));
}

inline void removeUpdateCache()
{
    juce::File (juce::String (version::getVersionFilePath())).deleteFile();
}
} // namespace zyo::test
