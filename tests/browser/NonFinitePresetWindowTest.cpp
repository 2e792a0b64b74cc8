#include <gtest/gtest.h>

#include "browser/PresetManagerUI.h"
#include "editor/LiveEditor.h"
#include "presets/PresetPaths.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A User preset that stores every parameter of the layout, each with the same value text, and
// one connection with that amount.
juce::File writeUserPreset (const juce::String& name, const juce::String& valueText)
{
    juce::XmlElement root ("PRESET");
    root.setAttribute ("presetName", name);
    root.setAttribute ("Version", "1.2.6.4");
    root.setAttribute ("Protected", "0");

    auto* parameters = root.createNewChildElement ("PARAMETERS");
    {
        ZYOAudioProcessor layout;
        for (auto* parameter : layout.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                auto* param = parameters->createNewChildElement ("PARAM");
                param->setAttribute ("id", ranged->getParameterID());
                param->setAttribute ("value", valueText);
            }
    }

    auto* connections = root.createNewChildElement ("MODULATION_SYSTEM")->createNewChildElement ("MODULATION_CONNECTIONS");
    connections->setAttribute ("version", "1.1");
    connections->setAttribute ("numConnections", 1);
    auto* connection = connections->createNewChildElement ("CONNECTION");
    connection->setAttribute ("sourceId", "MLFO1@0#0");
    connection->setAttribute ("targetId", "LADDER_FREQ@0");
    connection->setAttribute ("amount", valueText);
    connection->setAttribute ("offset", "0");

    const auto file = PresetPaths::userFolder().getChildFile (name + ".noodle");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (root.toString());
    return file;
}
} // namespace

// Presets whose stored values are not numbers, are infinite or lie far outside every range, loaded
// from the browser of an editor in its window: the editor goes on answering at once.
TEST (NonFinitePresetWindow, LoadingFromTheBrowserLeavesTheEditorAnswering)
{
    const std::pair<const char*, const char*> presets[] { { "NotANumber", "nan" }, { "Infinite", "inf" }, { "Huge", "1e30" } };
    for (const auto& [name, text] : presets)
        writeUserPreset (name, text);

    LiveEditor live (false);
    if (! live.hasWindow())
        GTEST_SKIP() << "needs an X display";

    auto& bar = live.content().menu.presetManagerUi;
    for (const auto& [name, text] : presets)
    {
        live.clickCentre (bar.presetNameButton);
        ASSERT_NE (bar.browserModal, nullptr) << name;
        auto& explorer = bar.presetsExplorer;
        int row = -1;
        for (int i = 0; i < (int) explorer.entries.size(); ++i)
            if (explorer.entries[(size_t) i].name == name)
                row = i;
        ASSERT_GE (row, 0) << name;
        explorer.table.selectRow (row);

        const auto started = juce::Time::getMillisecondCounter();
        pumpMessages (500);
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u) << name;
        EXPECT_EQ (bar.presetNameButton.getButtonText(), juce::String (name)) << text;

        live.click (*live.editor, { 3, live.editor->getHeight() - 3 });   // outside the browser
        EXPECT_EQ (bar.browserModal, nullptr) << name;
    }
}
