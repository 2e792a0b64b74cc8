#include <gtest/gtest.h>

#include "browser/PresetManagerUI.h"
#include "editor/LiveEditor.h"
#include "presets/EveryValuePreset.h"
#include "presets/PresetPaths.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kGenerousWaitMs = 20000;

// A User preset storing every parameter, and one connection, with the same value text.
void writeUserPreset (const juce::String& name, const juce::String& valueText)
{
    const ZYOAudioProcessor layout;
    EXPECT_TRUE (writeEveryValuePreset (layout, PresetPaths::userFolder().getChildFile (name + ".noodle"), valueText, "1.1", valueText));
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

        // A load that hung the editor would never name the preset.
        EXPECT_TRUE (pumpMessagesUntil ([&bar, &name = name] { return bar.presetNameButton.getButtonText() == juce::String (name); }, kGenerousWaitMs))
            << text << ": the bar shows " << bar.presetNameButton.getButtonText();

        live.click (*live.editor, { 3, live.editor->getHeight() - 3 });   // outside the browser
        EXPECT_EQ (bar.browserModal, nullptr) << name;
    }
}
