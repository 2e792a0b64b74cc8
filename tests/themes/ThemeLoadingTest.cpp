/*
 * Covers theme loading from files on disk through to the theme that becomes current. Most tests
 * create a ThemeFolder, write XML files and a configured name, and only then call loaded(),
 * because the registry sees just what exists at that moment. Results are read from its maps of
 * loaded and failed themes and from currentTheme. The load order is also tested directly through
 * planThemeLoad, without files. Change messages arrive asynchronously, so the test that counts
 * them has to pump the message loop.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "themes/ThemeIds.h"
#include "themes/ThemeInheritance.h"
#include "themes/ThemeTestSupport.h"

#include <sys/stat.h>

#include <vector>

using namespace zyo;
using zyo::test::ThemeFolder;

namespace
{
// Names come out in the map's sorted, case-sensitive order, so expected lists must be sorted the
// same way.
juce::StringArray names (const std::map<juce::String, ThemeData>& themes)
{
    juce::StringArray result;
    for (const auto& entry : themes)
        result.add (entry.first);
    return result;
}

// One entry for a Colors section: the colour's name is the tag and the value an attribute.
juce::String colourEntry (const char* id, const char* value)
{
    return juce::String ("<") + id + " value=\"" + value + "\"/>";
}
} // namespace

TEST (ThemeLoading, WithoutThemeFilesOnlyTheBuiltInThemeLoads)
{
    // Runs once with an empty folder and once with no folder at all; both must give the same
    // result.
    for (const bool createFolder : { true, false })
    {
        ThemeFolder folder (createFolder);
        auto& registry = ThemeFolder::loaded();

        EXPECT_EQ (names (registry.themes), juce::StringArray ("Dracula"));
        EXPECT_TRUE (registry.failedThemes.empty());
        EXPECT_EQ (registry.currentTheme.name, "Dracula");
        EXPECT_TRUE (registry.currentTheme.builtIn);
        // No file stands behind the built-in theme, so its path is empty.
        EXPECT_EQ (registry.currentTheme.filePath, "");
        EXPECT_EQ (registry.currentTheme.colours.at (juce::ResizableWindow::backgroundColourId).getARGB(), 0xFF282A36u);
        EXPECT_EQ (registry.currentTheme.selectorRowBackground.getARGB(), 0xFF44475Au);
        // Only the second round can fail here, since with createFolder true the condition is false
        // anyway.
        EXPECT_FALSE (ThemeFolder::folder().exists() && ! createFolder); // never created by the program
    }
}

TEST (ThemeLoading, FailedThemesCarryTheirReasons)
{
    ThemeFolder folder;
    ThemeFolder::write ("a.xml", ThemeFolder::theme ("name=\"A\" inheritsFrom=\"B\""));
    ThemeFolder::write ("b.xml", ThemeFolder::theme ("name=\"B\" inheritsFrom=\"A\""));
    ThemeFolder::write ("c.xml", ThemeFolder::theme ("name=\"C\" inheritsFrom=\"Missing\""));
    ThemeFolder::write ("d.xml", ThemeFolder::theme ("name=\"D\" inheritsFrom=\"C\""));
    // Of two missing parents only the first, Gone1, is reported; Dracula counts as existing
    // although it has no file.
    ThemeFolder::write ("e.xml", ThemeFolder::theme ("name=\"E\" inheritsFrom=\"Dracula, Gone1, Gone2\""));
    ThemeFolder::write ("s.xml", ThemeFolder::theme ("name=\"S\" inheritsFrom=\"S\""));
    ThemeFolder::write ("ok.xml", ThemeFolder::theme ("name=\"Ok\" inheritsFrom=\"Dracula\""));

    auto& registry = ThemeFolder::loaded();
    const juce::String cycle = "Is part of an inheritance cycle or depends on another failed theme.";

    // D gets the general message, not "does not exist": its parent C has a file but never loads.
    // S, its own parent, counts as a cycle of one.
    const std::map<juce::String, juce::String> expected {
        { "A", cycle }, { "B", cycle }, { "C", "Parent theme 'Missing' does not exist." }, { "D", cycle },
        { "E", "Parent theme 'Gone1' does not exist." }, { "S", cycle },
    };

    // Equal sizes together with the lookup of every expected name rule out extra failures.
    ASSERT_EQ (registry.failedThemes.size(), expected.size());
    for (const auto& [name, error] : expected)
    {
        EXPECT_EQ (registry.failedThemes.at (name).name, name);
        EXPECT_EQ (registry.failedThemes.at (name).error, error) << name;
    }
    // Failures stay with the themes concerned; Ok still loads beside them.
    EXPECT_EQ (names (registry.themes), juce::StringArray ("Dracula", "Ok"));
}

TEST (ThemeLoading, LoadOrderPutsParentsFirst)
{
    // Maps each theme to its parents, the form in which the plan receives what was found on disk.
    const std::map<juce::String, juce::StringArray> discovered {
        { "A", {} }, { "B", juce::StringArray ("A") }, { "C", juce::StringArray ("A", "B") }, { "Z", {} }, { "Dracula", {} },
    };
    const auto plan = planThemeLoad (discovered);
    // Themes without parents go first in map order: A, Dracula, Z. A then frees B, while C still
    // waits for B and comes last.
    EXPECT_EQ (plan.loadOrder, juce::StringArray ("A", "Dracula", "Z", "B", "C"));
    EXPECT_TRUE (plan.failures.empty());

    // A parent listed twice counts twice, and nothing loops on a long chain.
    std::map<juce::String, juce::StringArray> chain { { "T0", {} } };
    // If a doubled parent were counted twice but released once, T1 would wait forever and the
    // order would hold T0 alone.
    for (int i = 1; i < 200; ++i)
        chain["T" + juce::String (i)] = juce::StringArray ("T" + juce::String (i - 1), "T" + juce::String (i - 1));
    EXPECT_EQ (planThemeLoad (chain).loadOrder.size(), 200);
}

TEST (ThemeLoading, DiscoverySkipsWhatIsNotAThemeFile)
{
    ThemeFolder folder;
    // The root tag matches in any letter case, and so does the file extension, as UPPER.XML shows
    // below.
    ThemeFolder::write ("lower.xml", "<theme name=\"Lower\"/>");
    // The next four files are skipped silently: no name, an empty name, another root tag, and XML
    // that never closes.
    ThemeFolder::write ("noname.xml", "<Theme inheritsFrom=\"Dracula\"/>");
    ThemeFolder::write ("emptyname.xml", "<Theme name=\"\"/>");
    ThemeFolder::write ("other.xml", "<Skin name=\"Other\"/>");
    ThemeFolder::write ("broken.xml", "<Theme name=\"Broken\"><defaultModule>");
    ThemeFolder::write ("notxml.txt", ThemeFolder::theme ("name=\"Txt\""));
    ThemeFolder::write ("UPPER.XML", ThemeFolder::theme ("name=\"Upper\""));
    // Well-formed XML, but a file with a document type and an entity in its name is expected to be
    // skipped, not loaded under the expanded name.
    ThemeFolder::write ("doctype.xml", "<?xml version=\"1.0\"?><!DOCTYPE Theme [<!ENTITY e \"x\">]><Theme name=\"Doc&e;\"/>");
    // 300000 elements of four characters give about 1.2 million characters; the file is
    // well-formed and still must not load.
    ThemeFolder::write ("huge.xml", "<Theme name=\"Huge\">" + juce::String::repeatedString ("<x/>", 300000) + "</Theme>");
    // A directory whose name ends in .xml must not be taken for a file.
    ThemeFolder::folder().getChildFile ("dir.xml").createDirectory();

    // A named pipe must be refused without blocking the message thread.
    const auto fifo = ThemeFolder::folder().getChildFile ("pipe.xml");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened it would hang the test.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    auto& registry = ThemeFolder::loaded();
    EXPECT_EQ (names (registry.themes), juce::StringArray ("Dracula", "Lower", "Upper"));
    // Skipped files are not failures; the failed map is for named themes whose parents cannot be
    // resolved.
    EXPECT_TRUE (registry.failedThemes.empty());
    EXPECT_EQ (registry.themes.at ("Lower").filePath, ThemeFolder::folder().getChildFile ("lower.xml").getFullPathName());
}

TEST (ThemeLoading, LaterFileOfTheSameNameWinsAndAFileCanReplaceTheBuiltInTheme)
{
    ThemeFolder folder;
    // Each file sets a different colour, which shows whether the second replaces the first or is
    // merged into it.
    ThemeFolder::write ("1.xml", ThemeFolder::theme ("name=\"Same\"", "<defaultModule><Colors>" + colourEntry ("padXColour", "#000001") + "</Colors></defaultModule>"));
    ThemeFolder::write ("2.xml", ThemeFolder::theme ("name=\"Same\"", "<defaultModule><Colors>" + colourEntry ("padYColour", "#000002") + "</Colors></defaultModule>"));
    ThemeFolder::write ("drac.xml", ThemeFolder::theme ("name=\"Dracula\"", "<VariousColors><selectorRowBackground value=\"#123456\"/></VariousColors>"));

    auto& registry = ThemeFolder::loaded();
    const auto& same = registry.themes.at ("Same");
    // padXColour is gone, so 2.xml replaced the whole record, path included.
    EXPECT_EQ (same.colours.count (ThemeColourIds::padXColour), 0u);
    EXPECT_EQ (same.colours.count (ThemeColourIds::padYColour), 1u);
    EXPECT_EQ (same.filePath, ThemeFolder::folder().getChildFile ("2.xml").getFullPathName());

    // The file's Dracula is not topped up from the built-in one: apart from the row background it
    // sets, its colours stay empty.
    EXPECT_FALSE (registry.themes.at ("Dracula").builtIn);
    EXPECT_EQ (registry.themes.at ("Dracula").selectorRowBackground.getARGB(), 0xff123456u);
    EXPECT_TRUE (registry.themes.at ("Dracula").colours.empty());

    // A file of that name that fails does not take the built-in theme with it.
    ThemeFolder::write ("drac.xml", ThemeFolder::theme ("name=\"Dracula\" inheritsFrom=\"Nobody\""));
    // The registry is reloaded in the same folder, so the new result must replace the earlier one.
    // Dracula is then in both maps: loaded as built-in, failed as a file.
    registry.loadThemes();
    ASSERT_EQ (registry.themes.count ("Dracula"), 1u);
    EXPECT_TRUE (registry.themes.at ("Dracula").builtIn);
    EXPECT_EQ (registry.failedThemes.at ("Dracula").error, "Parent theme 'Nobody' does not exist.");
}

// However a user file named like the built-in theme fails, the built-in theme loads in its place,
// becomes current and serves as parent; the file's failure stays recorded.
TEST (ThemeLoading, AFailingFileNamedLikeTheBuiltInThemeLeavesTheBuiltInTheme)
{
    struct Case
    {
        const char* label;
        std::vector<std::pair<const char*, const char*>> files; // file name, root attributes
        // nullptr stands for the shared cycle message, which is filled in at the comparison.
        const char* reason;
    };

    const juce::String cycle = "Is part of an inheritance cycle or depends on another failed theme.";
    // Four ways to fail. A parent that exists but fails gives the cycle message; only a name that
    // nobody declares gives "does not exist".
    const Case cases[] = {
        { "itself as parent", { { "d.xml", "name=\"Dracula\" inheritsFrom=\"Dracula\"" } }, nullptr },
        { "a cycle", { { "d.xml", "name=\"Dracula\" inheritsFrom=\"Other\"" }, { "o.xml", "name=\"Other\" inheritsFrom=\"Dracula\"" } }, nullptr },
        { "a missing parent", { { "d.xml", "name=\"Dracula\" inheritsFrom=\"Nobody\"" } }, "Parent theme 'Nobody' does not exist." },
        { "a failed parent", { { "d.xml", "name=\"Dracula\" inheritsFrom=\"Broken\"" }, { "b.xml", "name=\"Broken\" inheritsFrom=\"Gone\"" } }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ThemeFolder folder;
        for (const auto& [file, attributes] : c.files)
            ThemeFolder::write (file, ThemeFolder::theme (attributes));
        // Kid has no colours of its own, so whatever it holds after loading came from its parent.
        ThemeFolder::write ("kid.xml", ThemeFolder::theme ("name=\"Kid\" inheritsFrom=\"Dracula\""));
        // "Default" names no theme here and leads to Dracula, so the check on currentTheme also
        // covers the selection after a failure.
        ThemeFolder::setConfiguredTheme ("Default");

        auto& registry = ThemeFolder::loaded();
        ASSERT_EQ (registry.themes.count ("Dracula"), 1u);
        EXPECT_TRUE (registry.themes.at ("Dracula").builtIn);
        EXPECT_TRUE (registry.themes.at ("Dracula").filePath.isEmpty());
        EXPECT_EQ (registry.currentTheme.name, "Dracula");
        // The whole colour map is compared, so a single value leaking in from the failed file
        // would show.
        EXPECT_EQ (registry.currentTheme.colours, ThemeManager::createDefaultTheme().colours);
        EXPECT_EQ (registry.failedThemes.at ("Dracula").error, c.reason != nullptr ? juce::String (c.reason) : cycle);

        // The theme that names it as parent inherits the built-in values.
        ASSERT_EQ (registry.themes.count ("Kid"), 1u);
        EXPECT_EQ (registry.themes.at ("Kid").colours, ThemeManager::createDefaultTheme().colours);
    }
}

TEST (ThemeLoading, InheritanceTakesWhatTheChildLacks)
{
    ThemeFolder folder;
    // P1 is hidden, which does not stop it from serving as a parent.
    ThemeFolder::write ("p1.xml", ThemeFolder::theme ("name=\"P1\" hidden=\"1\"", R"(
        <defaultModule><Colors><SliderTickId value="#000001"/><padXColour value="#000001"/></Colors>
            <FloatValues><knobTickSizeId value="0.2"/></FloatValues><Other><lockStyle value="0"/></Other></defaultModule>
        <Fonts><font key="k" size="20"/></Fonts>
        <VPS><BackgroundGradient gradientEnable="1" color1="#000001"/></VPS>
        <Out><Colors><padYColour value="#000001"/></Colors></Out>
        <VariousColors><modulationOutputColors><color value="#000001"/></modulationOutputColors>
            <selectorRowBackground value="#000001"/></VariousColors>)"));
    // P2 overlaps P1 in padXColour and the VPS gradient, to show which parent wins. Its empty
    // output list must not wipe out P1's.
    ThemeFolder::write ("p2.xml", ThemeFolder::theme ("name=\"P2\"", R"(
        <defaultModule><Colors><padXColour value="#000002"/><padYColour value="#000002"/></Colors></defaultModule>
        <VPS><BackgroundGradient gradientEnable="1" color1="#000002"/></VPS>
        <Spacer/>
        <VariousColors><modulationOutputColors/><texturePadColors><color value="#000002"/></texturePadColors></VariousColors>)"));
    // The child sets one colour and one gradient; everything else it ends up with is inherited. In
    // padXColour P1 offers #000001 and P2 #000002, and P2 wins because it is listed later.
    ThemeFolder::write ("child.xml", ThemeFolder::theme ("name=\"Child\" inheritsFrom=\"P1,P2\"", R"(
        <defaultModule><Colors><SliderTickId value="#0000cc"/></Colors></defaultModule>
        <Out><BackgroundGradient gradientEnable="0"/></Out>)"));
    // Names only Child, so values from P1 and P2 can reach it just through the child's merged
    // record. That works only if Child is completed first.
    ThemeFolder::write ("grandchild.xml", ThemeFolder::theme ("name=\"Grandchild\" inheritsFrom=\"Child\""));

    auto& registry = ThemeFolder::loaded();
    const auto& child = registry.themes.at ("Child");

    EXPECT_EQ (child.colours.at (ThemeColourIds::SliderTickId).getARGB(), 0xff0000ccu);  // own value wins
    EXPECT_EQ (child.colours.at (ThemeColourIds::padXColour).getARGB(), 0xff000002u);    // last-listed parent
    EXPECT_EQ (child.colours.at (ThemeColourIds::padYColour).getARGB(), 0xff000002u);
    EXPECT_EQ (child.floatValues.at (ThemeFloatIds::knobTickSizeId), 0.2f);
    EXPECT_EQ (child.fonts.at ("k").size, 20.0f);
    EXPECT_EQ (child.modules.at ("VPS").gradient.color1.getARGB(), 0xff000002u);
    EXPECT_EQ (child.modules.count ("Spacer"), 1u);                                       // even empty sections
    // Sections merge entry by entry: the child declares Out itself, yet still receives the colour
    // it lacks there.
    EXPECT_EQ (child.modules.at ("Out").colours.at (ThemeColourIds::padYColour).getARGB(), 0xff000001u);
    EXPECT_FALSE (child.modules.at ("Out").gradient.gradientEnable);                       // declared gradient stays
    ASSERT_EQ (child.modulationOutputColors.size(), 1);                                    // P2's list is empty
    EXPECT_EQ (child.modulationOutputColors[0].getARGB(), 0xff000001u);
    ASSERT_EQ (child.texturePadColors.size(), 1);
    // P1 sets lockStyle to 0, gives a row background and is hidden. The child keeps the defaults
    // of a fresh record for all three.
    EXPECT_EQ (child.lockStyle, 1);                                                        // never inherited
    EXPECT_EQ (child.selectorRowBackground.getARGB(), 0xff4c4d51u);
    EXPECT_FALSE (child.hidden);
    EXPECT_EQ (child.parents, juce::StringArray ("P1", "P2"));

    const auto& grandchild = registry.themes.at ("Grandchild");
    EXPECT_EQ (grandchild.colours.at (ThemeColourIds::SliderTickId).getARGB(), 0xff0000ccu);
    // The gradient comes from P2, two levels up.
    EXPECT_EQ (grandchild.modules.at ("VPS").gradient.color1.getARGB(), 0xff000002u);
}

TEST (ThemeLoading, AParentNameWithABlankOrdersButDoesNotInherit)
{
    ThemeFolder folder;
    ThemeFolder::write ("base.xml", ThemeFolder::theme ("name=\"My Base\"", "<defaultModule><Colors><padXColour value=\"#000001\"/></Colors></defaultModule>"));
    // The load plan reads the text between commas as one trimmed name, "My Base", which exists, so
    // the theme loads. The stored parents are split at blanks too, and neither "My" nor "Base" is
    // a theme, so nothing is inherited. Empty parts are dropped.
    ThemeFolder::write ("child.xml", ThemeFolder::theme ("name=\"Child\" inheritsFrom=\" My Base ,, \""));

    auto& registry = ThemeFolder::loaded();
    ASSERT_EQ (registry.themes.count ("Child"), 1u);
    EXPECT_TRUE (registry.themes.at ("Child").colours.empty());
    EXPECT_EQ (registry.themes.at ("Child").parents, juce::StringArray ("My", "Base"));
}

TEST (ThemeLoading, SelectionRule)
{
    ThemeFolder folder;
    ThemeFolder::write ("a.xml", ThemeFolder::theme ("name=\"Alpha\""));
    ThemeFolder::write ("h.xml", ThemeFolder::theme ("name=\"Hidden\" hidden=\"true\""));

    // Not the name of a loaded theme, so the choice falls back to Dracula.
    ThemeFolder::setConfiguredTheme ("Default");
    EXPECT_EQ (ThemeFolder::loaded().currentTheme.name, "Dracula");

    ThemeFolder::setConfiguredTheme ("Alpha");
    EXPECT_EQ (ThemeFolder::loaded().currentTheme.name, "Alpha");

    // A hidden configured theme: nothing new becomes current.
    ThemeFolder::setConfiguredTheme ("Hidden");
    EXPECT_EQ (ThemeFolder::loaded().currentTheme.name, "Alpha");
}

TEST (ThemeLoading, AConfiguredHiddenThemeLeavesTheEmptyRecordAtStart)
{
    ThemeFolder folder;
    ThemeFolder::write ("h.xml", ThemeFolder::theme ("name=\"Hidden\" hidden=\"1\""));
    ThemeFolder::setConfiguredTheme ("Hidden");

    // The load has no earlier selection to keep, so currentTheme stays a default record without
    // name or colours, although Dracula is loaded and could be chosen.
    const auto& current = ThemeFolder::loaded().currentTheme;
    EXPECT_EQ (current.name, "");
    EXPECT_TRUE (current.colours.empty());
}

TEST (ThemeLoading, AHiddenDraculaFileSelectsNothing)
{
    ThemeFolder folder;
    // This file replaces the built-in theme, so the fallback itself is now hidden.
    ThemeFolder::write ("d.xml", ThemeFolder::theme ("name=\"Dracula\" hidden=\"1\""));
    ThemeFolder::write ("a.xml", ThemeFolder::theme ("name=\"Alpha\""));
    ThemeFolder::setConfiguredTheme ("Nothing");

    // "Nothing" is not loaded and the fallback is hidden, so no theme is chosen; Alpha is not
    // picked as a substitute although it is visible.
    EXPECT_EQ (ThemeFolder::loaded().currentTheme.name, "");
}

TEST (ThemeLoading, EachAcceptedSetThemeSendsOneChangeMessageAndCallsBeforeDeliveryMerge)
{
    ThemeFolder folder;
    ThemeFolder::write ("a.xml", ThemeFolder::theme ("name=\"Alpha\""));
    ThemeFolder::write ("h.xml", ThemeFolder::theme ("name=\"Hidden\" hidden=\"1\""));

    auto& registry = ThemeFolder::loaded();
    // Lets messages still pending from the load go out before the counter starts listening.
    zyo::test::pumpMessages (50);
    zyo::test::ChangeCounter counter (registry);

    registry.setTheme ("Alpha");
    zyo::test::pumpMessages (50);
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (registry.currentTheme.name, "Alpha");

    registry.setTheme ("Alpha"); // the current theme again: copied and announced again
    zyo::test::pumpMessages (50);
    EXPECT_EQ (counter.count, 2);

    // Three accepted calls without pumping in between give one message, 2 to 3, and the last call
    // decides the current theme.
    registry.setTheme ("Dracula");
    registry.setTheme ("Alpha");
    registry.setTheme ("Dracula");
    zyo::test::pumpMessages (50);
    EXPECT_EQ (counter.count, 3);
    EXPECT_EQ (registry.currentTheme.name, "Dracula");

    // A hidden theme, an unknown name and a name in the wrong case are all ignored: no message is
    // sent and the current theme stays.
    registry.setTheme ("Hidden");
    registry.setTheme ("NotLoaded");
    registry.setTheme ("dracula");
    zyo::test::pumpMessages (50);
    EXPECT_EQ (counter.count, 3);
    EXPECT_EQ (registry.currentTheme.name, "Dracula");
}

TEST (ThemeLoading, GetFontFallsBackToTheDefaultEntry)
{
    ThemeFolder folder;
    // The only font this theme declares, so every other key has to take the fallback.
    ThemeFolder::write ("a.xml", ThemeFolder::theme ("name=\"Alpha\"", "<Fonts><font key=\"LFO.buttonFont\" family=\"X\" size=\"9\" style=\"italic\"/></Fonts>"));
    ThemeFolder::setConfiguredTheme ("Alpha");
    auto& registry = ThemeFolder::loaded();

    EXPECT_EQ (registry.getFont ("LFO.buttonFont").family, "X");
    // "italic" is stored as 2 and plain as 0, the same numbers as the juce::Font style flags.
    EXPECT_EQ (registry.getFont ("LFO.buttonFont").style, 2);
    // Keys are case sensitive, so "lfo" misses the declared entry and gets the fallback: family
    // "default", size 14, plain.
    EXPECT_EQ (registry.getFont ("lfo.buttonFont").family, "default");
    EXPECT_EQ (registry.getFont ("missing").size, 14.0f);
    EXPECT_EQ (registry.getFont ("missing").style, 0);
}
