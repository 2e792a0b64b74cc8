/*
 * Paints the preset bar, the open browser and the delete prompt over a library of 24 generated
 * presets, saves a picture of each and checks a few facts along the way. SetUp writes the presets
 * and loads the fifth. The single test then takes the same bar through the three states in turn,
 * so each step starts from what the step before it left behind.
 */
#include "BrowserTestSupport.h"

#include "browser/FilterPanel.h"
#include "browser/PresetManagerUI.h"

using namespace zyo;
using namespace zyo::test;

// Pictures of the bar, the open browser with its filter panel and the delete
// prompt, painted with the built-in theme (written into the build folder's screenshots folder).
class BrowserScreenshotTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        const char* banks[] { "Factory", "User", "Ambient" };
        const char* genres[] { "Pad", "Bass", "Lead", "Keys", "Drone", "Pluck", "FX" };
        const char* authors[] { "Ann", "Bob", "Cid", "Dee", "Eve", "Fay" };
        std::vector<PresetSpec> specs;

        // The remainders spread the values: i = 4 gives User, Preset 5, Eve and Drone. The
        // protected presets are those with i % 3 == 0, which are exactly the Factory ones.
        for (int i = 0; i < 24; ++i)
            specs.emplace_back (PresetSpec { banks[i % 3], "Preset " + juce::String (i + 1), authors[i % 6], genres[i % 7],
                                             "A sound for testing, number " + juce::String (i + 1), i % 2, i % 3,
                                             i % 3 == 0 ? "1" : "0" });

        makeLibrary (specs);
        loadPreset (presetFile (specs[4]));
    }

    ThemedLookAndFeels looks;
};

TEST_F (BrowserScreenshotTest, BarBrowserAndPrompt)
{
    PresetManagerUI bar (manager());
    juce::Component editor;
    editor.setSize (1670, 960);
    editor.addAndMakeVisible (bar);
    bar.setBounds (600, 0, 500, 35);
    EXPECT_TRUE (pumpMessagesUntil ([&bar] { return bar.presetNameButton.getButtonText() == "Preset 5"; }, 2000));
    saveScreenshot (bar.createComponentSnapshot (bar.getLocalBounds()), "browser-bar");

    bar.openPresetBrowser();
    auto& explorer = bar.presetsExplorer;
    explorer.showFilterMenu();
    explorer.selectedGenres = { "Pad", "Bass" };
    // Assigning the set changes no rows by itself; this callback applies it.
    explorer.filterPanel->onFiltersChanged();
    pumpMessages (50);

    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    saveScreenshot (shot, "browser-open-filter");

    // Rounded corners: the panel's corner pixel shows the dim layer, a pixel further in the panel.
    const auto dim = shot.getPixelAt (10, 500);
    EXPECT_EQ (shot.getPixelAt (167, 72), dim);
    EXPECT_NE (shot.getPixelAt (167 + 10, 72 + 10), dim);
    // Pad is i % 7 == 0 and Bass is i % 7 == 1, four presets each out of 24, so eight rows remain.
    EXPECT_EQ (explorer.getNumRows(), 8);

    bar.browserModal->dismiss();
    bar.showDeletePrompt();
    pumpMessages (20);
    saveScreenshot (bar.createComponentSnapshot (bar.getLocalBounds()), "browser-delete-prompt");
    EXPECT_TRUE (bar.deletePrompt->isVisible());
}
