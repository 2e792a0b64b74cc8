/*
 * Measures how long the preset browser takes to open and to re-sort with a large library on disk.
 * The program first points the user folders at a temporary HOME, then writes the presets, and only
 * then builds the processor and browser bar that both cases share through one global rig. The
 * cases call the interface directly and paint into an image, so no window or running message loop
 * is involved.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "browser/PresetManagerUI.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOPaths.h"

using namespace zyo;

namespace
{
constexpr int kPresets = 2000;

// A plain component standing in for the editor, with the bar in its top bar.
struct EditorStandIn : public juce::Component
{
    explicit EditorStandIn (zyo::PresetManagerUI& bar)
    {
        setSize (1670, 960);
        addAndMakeVisible (bar);
        bar.setBounds (600, 0, 375, 35);
    }
};

// 2000 presets over six banks, with varied names, authors, genres and types.
void writeLibrary()
{
    const char* banks[] { "Factory", "User", "Ambient", "Bass", "Keys", "Lab" };
    const char* genres[] { "Pad", "Bass", "Lead", "Keys", "Drone", "Pluck", "FX", "Arp" };
    const auto presets = ZYOPaths::presetsFolder();
    // The fixed seed gives the same library on each run, so timings stay comparable.
    juce::Random random (2024);

    for (int i = 0; i < kPresets; ++i)
    {
        juce::XmlElement root ("PRESET");
        // The random number scatters the names out of index order, which gives sorting real work;
        // the index keeps them unique when a number repeats. Preset 7, for example, lands in bank
        // User (7 % 6 = 1) with genre Arp (7 % 8 = 7).
        root.setAttribute ("presetName", "Sound " + juce::String (random.nextInt (5000)) + " " + juce::String (i));
        root.setAttribute ("Version", "1.2.6.4");
        root.setAttribute ("Author", "Author " + juce::String (i % 37));
        root.setAttribute ("Protected", i % 3 == 0 ? "1" : "0");
        root.setAttribute ("Description", "Generated preset number " + juce::String (i));
        root.setAttribute ("Genre", genres[i % 8]);

        auto* parameters = root.createNewChildElement ("PARAMETERS");
        for (const auto& [id, value] : { std::pair<const char*, int> { "OSC_TYPE_", i % 2 }, { "FILTER_TYPE", i % 4 } })
        {
            auto* param = parameters->createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", value);
        }

        const auto file = presets.getChildFile (banks[i % 6]).getChildFile ("Sound " + juce::String (i) + ".noodle");
        file.getParentDirectory().createDirectory();
        root.writeTo (file);
    }
}

// Member order matters: the bar needs the processor's preset manager and the editor needs the bar,
// and destruction runs in reverse.
struct BrowserRig
{
    BrowserRig() : bar (*processor.presetManager), editor (bar) {}

    ZYOAudioProcessor processor;
    zyo::PresetManagerUI bar;
    EditorStandIn editor;
};

// Created in main once JUCE is up and the library is written, and reset before JUCE shuts down.
// The cases dereference it unchecked.
std::unique_ptr<BrowserRig> rig;

// A click on the name: the overlay opens, the table rebuilds, the editor paints once.
void BM_OpenBrowser (benchmark::State& state)
{
    juce::Image canvas (juce::Image::ARGB, 1670, 960, true);

    for (auto _ : state)
    {
        rig->bar.openPresetBrowser();
        // Runs a pending table update at once, since no message loop is there to deliver it; the
        // rebuild then counts in this iteration.
        rig->bar.presetsExplorer.handleUpdateNowIfNeeded();
        {
            juce::Graphics g (canvas);
            rig->editor.paintEntireComponent (g, true);
        }
        // Closes the overlay so that the next pass opens it again; this is timed too.
        rig->bar.browserModal->dismiss();
    }

    state.counters["rows"] = (double) rig->bar.presetsExplorer.getNumRows();
}
BENCHMARK (BM_OpenBrowser)->Unit (benchmark::kMillisecond);

// A click on a column header with the browser open: sort, rebuild, paint.
void BM_SortByColumn (benchmark::State& state)
{
    const auto columnId = (int) state.range (0);
    auto& explorer = rig->bar.presetsExplorer;
    rig->bar.openPresetBrowser();
    // Finishes the update left by opening, which keeps it out of the sort timings.
    explorer.handleUpdateNowIfNeeded();
    juce::Image canvas (juce::Image::ARGB, 1670, 960, true);
    bool forwards = true;

    for (auto _ : state)
    {
        explorer.sortOrderChanged (columnId, forwards);
        // Flipping the direction makes each pass reorder the rows instead of sorting an already
        // sorted table.
        forwards = ! forwards;
        juce::Graphics g (canvas);
        rig->editor.paintEntireComponent (g, true);
    }

    state.SetLabel (explorer.columnNames[columnId].toStdString());
    rig->bar.browserModal->dismiss();
}
BENCHMARK (BM_SortByColumn)->DenseRange (2, 8)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Everything the program reads or writes lands in a temporary HOME.
    std::string pattern = (std::filesystem::temp_directory_path() / "zyo-bench-XXXXXX").string();

    // mkdtemp replaces the X characters in the string itself, so the path is read from pattern
    // only afterwards.
    if (::mkdtemp (pattern.data()) == nullptr)
        return 1;

    const std::filesystem::path home (pattern);
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::setenv ("ZYO_DISABLE_UPDATE_CHECK", "1", 1);

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        writeLibrary();
        rig = std::make_unique<BrowserRig>();

        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        rig.reset();
    }

    // With an error code, a failed cleanup neither throws nor changes the exit status.
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return 0;
}
