/*
 * Runs the filter bank loader against a real folder and checks the two things it produces: the
 * modes placed after the built-in ones in the table, and the messages passed to its callback. A
 * test writes bank files, calls load() and compares the names, values and messages. Tests that go
 * through many cases clear the folder, the table and the messages before each one, because all
 * three live in the fixture and would carry over. The later tests pin the range of loudness and
 * feedback a custom mode may have, which the built-in modes set.
 */
#include <gtest/gtest.h>

#include "services/FilterBankLoader.h"
#include "services/ServicesTestSupport.h"
#include "support/CraftedDocuments.h"
#include "support/TestEnvironment.h"

using namespace zyo;

using zyo::test::writeFile;

namespace
{
// Holds the loader's inputs and results for one test. The folder does not exist after SetUp, so a
// test that calls load() without writing a file first takes the path that creates it.
class FilterBankLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Inside this process's own HOME: test processes run side by side.
        folder = juce::File (zyo::test::temporaryHomePath()).getChildFile ("banks");
        // Clears what an interrupted earlier run may have left, since a leftover bank would add
        // modes and messages.
        folder.deleteRecursively();
        table = XpanderFilterMode::createBuiltInModes();
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The callback appends to messages, so a test that loads twice has to clear them in between to
    // see the second run alone.
    void load() { FilterBankLoader::load (folder, table, [this] (const juce::String& m) { messages.add (m); }); }

    void writeBank (const juce::String& name, const juce::String& text)
    {
        // The folder has to exist before load() runs: a missing one is created with the example
        // and not searched.
        folder.createDirectory();
        writeFile (folder.getChildFile (name), text);
    }

    // Names of the modes behind the built-in ones, in table order; empty when nothing was added.
    juce::StringArray customNames() const
    {
        juce::StringArray names;

        for (int i = XpanderFilterMode::kNumBuiltInModes; i < table.size(); ++i)
            names.add (table[i].name);

        return names;
    }

    // Tests may point this elsewhere; TearDown deletes whatever it names at that time.
    juce::File folder;
    juce::Array<XpanderFilterMode> table;
    // In the order they were logged, which the comparisons rely on.
    juce::StringArray messages;
};

// Both arguments are pasted in as raw JSON, so a text name brings its own quotes: "5" makes the
// bank name a number, and empty modes give an empty array.
juce::String bank (const juce::String& modes, const juce::String& bankName = "\"Test Bank\"")
{
    return "{ \"bankName\": " + bankName + ", \"modes\": [" + modes + "] }";
}

// Its mix peaks at 15 (at DC: 1 + 2 + 3 + 4 + 5, with the first stage bypassed), times 0.05.
const char* const validMode = R"({ "name": "Valid", "coeffs": [1, 2, 3, 4, 5], "makeupGain": 0.05, "bypassFirstStage": true, "kTrim": 0.75 })";
} // namespace

TEST (XpanderFilterModes, BuiltInTableHasSixteenModesInChoiceOrder)
{
    const auto modes = XpanderFilterMode::createBuiltInModes();
    ASSERT_EQ (modes.size(), 16);

    const char* const names[] = { "24dB LP", "18dB LP", "12dB LP", "6dB LP", "24dB HP", "18dB HP", "12dB HP", "6dB HP",
                                  "24dB BP", "12dB BP", "12dB Notch", "18dB Allpass", "6dBLP + 18dB HP", "6dBLP + 12dB HP",
                                  "6dB LP + 12dB Notch", "18dB Allpass + 6dB LP" };

    // Names are compared by position, so swapping two modes fails here even if both are still
    // present.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (modes[i].name, names[i]) << i;

    // Spot checks across every field.
    EXPECT_EQ (modes[4].coeffs[1], -4.0f);
    EXPECT_EQ (modes[4].coeffs[2], 6.0f);
    // This 6dB HP gain returns below as an edge: a custom copy of the mode loads at 1.15 and is
    // refused at 1.2.
    EXPECT_EQ (modes[7].makeupGain, 1.15f);
    EXPECT_EQ (modes[9].kTrim, 1.2f);
    EXPECT_TRUE (modes[11].bypassFirstStage);
    // Zero is possible for a built-in mode, while a custom mode's 0 is read as 1.
    EXPECT_EQ (modes[11].kTrim, 0.0f);
    EXPECT_EQ (modes[11].coeffs[4], -8.0f);
    EXPECT_FALSE (modes[15].bypassFirstStage);
    EXPECT_EQ (modes[15].coeffs[4], 4.0f);

    int bypassing = 0;
    for (const auto& m : modes)
        bypassing += m.bypassFirstStage ? 1 : 0;
    EXPECT_EQ (bypassing, 4);
}

// The first run logs the folder and then the example, and leaves the table at its 16 built-in
// modes.
TEST_F (FilterBankLoaderTest, MissingFolderIsCreatedWithTheExampleAndNotSearched)
{
    load();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (table.size(), 16);
    ASSERT_EQ (messages.size(), 2);
    EXPECT_EQ (messages[0], "Created FilterBanks directory: " + folder.getFullPathName());
    EXPECT_EQ (messages[1], "Created example filter bank: _example_custom_filters.json");

    // Read as raw bytes, so that a byte-order mark or a changed line ending would still show.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.getChildFile (FilterBankLoader::kExampleFileName).loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_EQ ((unsigned char) text[0], '{') << "no byte-order mark";
    EXPECT_FALSE (text.endsWithChar ('\n'));
    // With each CR LF pair taken out, a remaining LF would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // 22 lines, so 21 line breaks, as the last line has none.
    EXPECT_EQ (juce::StringArray::fromTokens (text, "\n", "").size(), 22);
    EXPECT_EQ (text, FilterBankLoader::getExampleBankText().replace ("\n", "\r\n"));

    // Loaded again, the disabled example stays disabled.
    messages.clear();
    load();
    EXPECT_EQ (table.size(), 16);
    // The folder exists now, so nothing is reported as created, and the file with the leading
    // underscore is passed over without a message.
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (FilterBankLoaderTest, RenamedExampleAddsItsTwoModes)
{
    load();
    // Dropping the leading underscore is what enables the file; its content stays the same.
    ASSERT_TRUE (folder.getChildFile (FilterBankLoader::kExampleFileName).moveFileTo (folder.getChildFile ("example_custom_filters.json")));
    messages.clear();
    load();

    // 16 built-in modes plus the example's two, which land at 16 and 17 in the order of the file.
    ASSERT_EQ (table.size(), 18);
    EXPECT_EQ (table[16].name, "My Test Filter");
    EXPECT_EQ (table[16].coeffs[2], 1.0f);
    EXPECT_EQ (table[16].kTrim, 0.8f);
    EXPECT_EQ (table[17].name, "Custom Highpass");
    EXPECT_EQ (table[17].coeffs[1], -1.0f);
    EXPECT_EQ (table[17].coeffs[2], 2.0f);
    EXPECT_EQ (table[17].makeupGain, 0.95f);
    EXPECT_FALSE (table[17].bypassFirstStage);
    EXPECT_EQ (messages, juce::StringArray ("Loaded 2 custom modes from bank: Example Custom Filters"));
}

// One file per case; what it adds and what it logs.
struct BankCase
{
    // The file name matters to the result: a leading underscore or an extension other than .json
    // keeps the file from being read.
    const char* label;
    const char* fileName;
    juce::String content;
    juce::StringArray expectedNames;
    juce::StringArray expectedMessages;
};

TEST_F (FilterBankLoaderTest, EachFileProblemSkipsOnlyWhatFailed)
{
    // A fault in the file itself gives one message and no summary. A fault in one mode gives a
    // message for it, and the summary then counts the modes that did load: with "Four" refused
    // beside "Valid" it says 1. Elements that are not objects are skipped without a message, and a
    // bank without a name is reported by its file name.
    const BankCase cases[] = {
        { "valid", "a.json", bank (validMode), { "Valid" }, { "Loaded 1 custom modes from bank: Test Bank" } },
        { "disabled", "_a.json", bank (validMode), {}, {} },
        { "other extension", "a.txt", bank (validMode), {}, {} },
        { "empty file", "a.json", "", {}, { "Invalid JSON format in file: a.json" } },
        { "broken JSON", "a.json", "{ \"bankName\": \"x\", \"modes\": [ {", {}, { "Invalid JSON format in file: a.json" } },
        { "array at top level", "a.json", "[1, 2, 3]", {}, { "Invalid JSON format in file: a.json" } },
        { "number at top level", "a.json", "42", {}, { "Invalid JSON format in file: a.json" } },
        { "no modes", "a.json", "{ \"bankName\": \"x\" }", {}, { "No 'modes' array found in file: a.json" } },
        { "modes not an array", "a.json", "{ \"modes\": { \"name\": \"x\" } }", {}, { "No 'modes' array found in file: a.json" } },
        { "no bank name", "nameless.json", "{ \"modes\": [] }", {}, { "Loaded 0 custom modes from bank: nameless.json" } },
        { "bank name a number", "a.json", bank ("", "5"), {}, { "Loaded 0 custom modes from bank: 5" } },
        { "non-object elements", "a.json", bank (juce::String ("1, \"text\", null, [1,2,3,4,5], ") + validMode), { "Valid" },
          { "Loaded 1 custom modes from bank: Test Bank" } },
        { "empty name", "a.json", bank (R"({ "name": "", "coeffs": [0,0,0,0,1] }, )" + juce::String (validMode)), { "Valid" },
          { "Invalid mode data in file: a.json", "Loaded 1 custom modes from bank: Test Bank" } },
        { "coeffs not an array", "a.json", bank (R"({ "name": "N", "coeffs": "0,0,0,0,1" })"), {},
          { "Invalid mode data in file: a.json", "Loaded 0 custom modes from bank: Test Bank" } },
        { "four weights", "a.json", bank (R"({ "name": "Four", "coeffs": [0,0,0,1] }, )" + juce::String (validMode)), { "Valid" },
          { "Invalid coeffs array size (expected 5) in mode: Four", "Loaded 1 custom modes from bank: Test Bank" } },
        { "huge number", "a.json", bank (R"({ "name": "Huge", "coeffs": [0,0,0,0,1e300] }, )" + juce::String (validMode)), { "Valid" },
          { "Invalid number (not finite or out of range) in mode: Huge", "Loaded 1 custom modes from bank: Test Bank" } },
        { "infinite gain", "a.json", bank (R"({ "name": "Inf", "coeffs": [0,0,0,0,1], "makeupGain": 1e999 })"), {},
          { "Invalid number (not finite or out of range) in mode: Inf", "Loaded 0 custom modes from bank: Test Bank" } },
        { "nan text trim", "a.json", bank (R"({ "name": "NaN", "coeffs": [0,0,0,0,1], "kTrim": "nan" })"), {},
          { "Invalid number (not finite or out of range) in mode: NaN", "Loaded 0 custom modes from bank: Test Bank" } },
        { "same name twice", "a.json", bank (juce::String (validMode) + ", " + validMode), { "Valid", "Valid" },
          { "Loaded 2 custom modes from bank: Test Bank" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Cases use different file names, so an old file would stay beside the new one: a valid
        // a.json left from the first case would load in the "_a.json" case, which expects nothing.
        folder.deleteRecursively();
        table = XpanderFilterMode::createBuiltInModes();
        messages.clear();
        writeBank (c.fileName, c.content);
        load();
        EXPECT_EQ (customNames(), c.expectedNames);
        EXPECT_EQ (messages, c.expectedMessages);
    }
}

TEST_F (FilterBankLoaderTest, ValuesConvertAndNonPositiveGainsBecomeOne)
{
    // The second mode gives its weights as other JSON types and leaves out the optional fields;
    // the third gives numbers that are not usable as a gain or trim.
    writeBank ("a.json", bank (juce::String (validMode) + ", "
                               + R"({ "name": "Defaults", "coeffs": [true, false, null, "-0.25dB", {}] }, )"
                               + R"({ "name": "Zeroes", "coeffs": [0,0,0,0,1], "makeupGain": -2, "kTrim": 0, "bypassFirstStage": 3 })"));
    load();
    ASSERT_EQ (table.size(), 19);

    const auto& valid = table[16];
    EXPECT_EQ (valid.coeffs[0], 1.0f);
    EXPECT_EQ (valid.coeffs[4], 5.0f);
    EXPECT_EQ (valid.makeupGain, 0.05f);
    EXPECT_TRUE (valid.bypassFirstStage);
    EXPECT_EQ (valid.kTrim, 0.75f);

    const auto& defaults = table[17];
    EXPECT_EQ (defaults.coeffs[0], 1.0f);
    EXPECT_EQ (defaults.coeffs[1], 0.0f);
    EXPECT_EQ (defaults.coeffs[2], 0.0f);
    // The leading number of the text counts and the "dB" behind it is ignored, with no conversion
    // from decibels.
    EXPECT_EQ (defaults.coeffs[3], -0.25f);
    EXPECT_EQ (defaults.coeffs[4], 0.0f);
    EXPECT_EQ (defaults.makeupGain, 1.0f);
    EXPECT_EQ (defaults.kTrim, 1.0f);
    EXPECT_FALSE (defaults.bypassFirstStage);

    const auto& zeroes = table[18];
    // The file says -2; a gain that is zero or negative is replaced by 1 and the mode still loads.
    EXPECT_EQ (zeroes.makeupGain, 1.0f);
    EXPECT_EQ (zeroes.kTrim, 1.0f) << "a custom mode cannot switch the feedback off";
    // The file gives the number 3, and a non-zero number counts as true.
    EXPECT_TRUE (zeroes.bypassFirstStage);
}

TEST_F (FilterBankLoaderTest, FilesLoadInNameOrderAndFoldersAreIgnored)
{
    // Builds a bank of one mode. Its bank name is empty, so the messages show the file name and
    // with it the order of loading.
    const auto single = [] (const char* name) { return bank (R"({ "name": ")" + juce::String (name) + R"(", "coeffs": [0,0,0,0,1] })", "\"\""); };
    // Created in an order unlike the name order.
    writeBank ("m.json", single ("M"));
    writeBank ("B.json", single ("B"));
    writeBank ("z.json", single ("Z"));
    writeBank ("a.json", single ("A"));
    // A folder whose name ends in .json must not be taken for a bank, and neither it nor "sub" is
    // searched.
    folder.getChildFile ("dir.json").createDirectory();
    writeFile (folder.getChildFile ("dir.json").getChildFile ("inside.json"), single ("Inside"));
    writeFile (folder.getChildFile ("sub").getChildFile ("nested.json"), single ("Nested"));

    load();
    // Capitals sort before small letters, so "B.json" comes ahead of "a.json".
    EXPECT_EQ (customNames(), juce::StringArray ({ "B", "A", "M", "Z" }));
    EXPECT_EQ (messages, juce::StringArray ({ "Loaded 1 custom modes from bank: B.json", "Loaded 1 custom modes from bank: a.json",
                                              "Loaded 1 custom modes from bank: m.json", "Loaded 1 custom modes from bank: z.json" }));
}

// A file in the folder's place is left as it is, and nothing is logged.
TEST_F (FilterBankLoaderTest, PlainFileAtTheFolderPathAddsNothing)
{
    writeFile (folder, "not a folder");
    load();
    EXPECT_EQ (table.size(), 16);
    EXPECT_TRUE (messages.isEmpty());
    EXPECT_TRUE (folder.existsAsFile());
}

TEST_F (FilterBankLoaderTest, UncreatableFolderIsLogged)
{
    const auto blocker = folder.getSiblingFile (folder.getFileName() + "-blocker");
    writeFile (blocker, "a file where a folder would have to be");
    // No folder can be created below a plain file, so creating this one has to fail.
    folder = blocker.getChildFile ("FilterBanks");

    load();
    // Removed before the checks: a failing ASSERT leaves the test at once, and TearDown deletes
    // only folder, which now points below the blocker.
    blocker.deleteFile();
    EXPECT_EQ (table.size(), 16);
    ASSERT_EQ (messages.size(), 1);
    EXPECT_TRUE (messages[0].startsWith ("Failed to create FilterBanks directory: "));
}

TEST_F (FilterBankLoaderTest, OversizedFileIsRefused)
{
    // The padding alone is as long as the limit, so the file exceeds it by the length of the bank.
    // Blanks after a JSON value are allowed, which leaves the size as the reason for the refusal.
    writeBank ("big.json", bank (validMode) + juce::String::repeatedString (" ", (int) FilterBankLoader::kMaxFileBytes));
    load();
    EXPECT_EQ (table.size(), 16);
    EXPECT_EQ (messages, juce::StringArray ("Invalid JSON format in file: big.json"));
}

// Banks made to pass a bracket count and then overflow the stack in the framework's parser (which
// killed every start): refused, and the valid bank beside each still loads.
TEST_F (FilterBankLoaderTest, CraftedBanksAreRefusedWithoutCrashing)
{
    for (const auto& crafted : zyo::test::minusSignCraftedBanks())
    {
        SCOPED_TRACE (crafted.label);
        folder.deleteRecursively();
        table = XpanderFilterMode::createBuiltInModes();
        messages.clear();
        // "crafted.json" sorts before "valid.json", so the valid bank loading shows that the
        // loader goes on after a refusal.
        writeBank ("crafted.json", crafted.text);
        writeBank ("valid.json", bank (validMode, "\"Valid\""));

        load();

        EXPECT_EQ (customNames(), juce::StringArray ("Valid"));
        EXPECT_EQ (messages, juce::StringArray ({ "Invalid JSON format in file: crafted.json", "Loaded 1 custom modes from bank: Valid" }));
    }
}

// A mode louder, quieter or with more feedback than every built-in mode is refused by name and the
// valid mode beside it still loads; a mode within what the built-in modes span loads.
TEST_F (FilterBankLoaderTest, ModesBeyondTheBuiltInModesAreRefusedByName)
{
    // Both texts are followed by the mode's name in the message.
    const juce::String louderOrQuieter = "Mode gain out of range (louder or quieter than the built-in modes) in mode: ";
    const juce::String feedback = "Mode kTrim out of range (more or less feedback than the built-in modes) in mode: ";

    struct Case
    {
        const char* name;
        // The JSON fields after the name, pasted in as they stand.
        const char* numbers;
        juce::String refusal; // empty: loads
    };

    // Pairs of cases close in on each edge: 24dB BP loads at a gain of 0.85 and is refused at 0.8,
    // and kTrim loads at 1.2 and 0.6 but not at 1.25 or 0.55. "Big9" breaks both rules and is
    // reported for loudness alone. A negative gain or trim loads whatever its size because it is
    // replaced by 1 first, and a negative coefficient is judged by its magnitude.
    const Case cases[] = {
        { "Big9", R"("coeffs": [1e9, -1e9, 1e9, -1e9, 1e9], "makeupGain": 1e9, "kTrim": 50)", louderOrQuieter },
        { "Huge coefficient", R"("coeffs": [0, 0, 0, 0, 1e4])", louderOrQuieter },
        { "Huge negative coefficient", R"("coeffs": [0, -1e6, 0, 0, 1])", louderOrQuieter },
        { "Huge gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": 1e4)", louderOrQuieter },
        { "6dB HP a little louder", R"("coeffs": [1, -1, 0, 0, 0], "makeupGain": 1.2, "kTrim": 0.9)", louderOrQuieter },
        { "Huge trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 1e20)", feedback },
        { "Trim a little past", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 1.25)", feedback },
        { "Tiny gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": 1e-20)", louderOrQuieter },
        { "Tiny coefficients", R"("coeffs": [0, 0, 0, 0, 1e-20])", louderOrQuieter },
        { "Silent", R"("coeffs": [0, 0, 0, 0, 0])", louderOrQuieter },
        { "24dB BP a little quieter", R"("coeffs": [0, 0, 1, -2, 1], "makeupGain": 0.8, "kTrim": 0.95)", louderOrQuieter },
        { "Tiny trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 1e-20)", feedback },
        { "Trim a little short", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": 0.55)", feedback },
        { "Negative gain", R"("coeffs": [0, 0, 0, 0, 1], "makeupGain": -1e9)", {} },
        { "Negative trim", R"("coeffs": [0, 0, 0, 0, 1], "kTrim": -1e20)", {} },
        { "Negative coefficients", R"("coeffs": [0, 0, 0, 0, -1])", {} },
        { "As loud as 6dB HP", R"("coeffs": [1, -1, 0, 0, 0], "makeupGain": 1.15, "kTrim": 1.2)", {} },
        { "As quiet as 24dB BP", R"("coeffs": [0, 0, 1, -2, 1], "makeupGain": 0.85, "kTrim": 0.95)", {} },
        { "As little feedback as 12dB Notch", R"("coeffs": [1, -2, 2, 0, 0], "makeupGain": 1.05, "kTrim": 0.6)", {} },
        { "18dB Allpass as loud as 6dB HP", R"("coeffs": [1, 0, -6, 12, -8], "makeupGain": 1.15, "bypassFirstStage": true)", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        table = XpanderFilterMode::createBuiltInModes();
        messages.clear();
        // The mode under test comes first and "Valid" second in the same bank, so a refusal that
        // dropped the rest of the bank would show.
        writeBank ("a.json", bank (R"({ "name": ")" + juce::String (c.name) + "\", " + c.numbers + " }, " + validMode));
        load();

        if (c.refusal.isEmpty())
        {
            EXPECT_EQ (customNames(), juce::StringArray (c.name, "Valid"));
            EXPECT_EQ (messages, juce::StringArray ("Loaded 2 custom modes from bank: Test Bank"));
        }
        else
        {
            EXPECT_EQ (customNames(), juce::StringArray ("Valid"));
            // The refusal is logged before the summary, which counts just "Valid".
            EXPECT_EQ (messages, juce::StringArray (c.refusal + c.name, "Loaded 1 custom modes from bank: Test Bank"));
        }
    }
}

// The bounds come from the built-in modes, so each of them, written into a bank, loads as it is.
TEST_F (FilterBankLoaderTest, EveryBuiltInModeLoadsAsACustomMode)
{
    juce::Array<juce::var> modes;
    // load() has not run yet, so the table holds the built-in modes alone.
    for (const auto& mode : table)
    {
        juce::Array<juce::var> coeffs;
        // A double holds a float's value exactly, so the widening does not alter the weight.
        for (const auto c : mode.coeffs)
            coeffs.add ((double) c);

        // The var made from the pointer below shares ownership by reference count, so the object
        // is not deleted here.
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", mode.name);
        object->setProperty ("coeffs", coeffs);
        object->setProperty ("makeupGain", (double) mode.makeupGain);
        object->setProperty ("bypassFirstStage", mode.bypassFirstStage);
        object->setProperty ("kTrim", (double) mode.kTrim);
        modes.add (juce::var (object));
    }

    auto* copies = new juce::DynamicObject();
    copies->setProperty ("bankName", "Copies");
    copies->setProperty ("modes", modes);
    writeBank ("copies.json", juce::JSON::toString (juce::var (copies)));
    load();

    EXPECT_EQ (messages, juce::StringArray ("Loaded 16 custom modes from bank: Copies"));
    // 32 in all: the 16 built-in modes and their 16 copies.
    ASSERT_EQ (table.size(), 2 * XpanderFilterMode::kNumBuiltInModes);

    for (int i = 0; i < XpanderFilterMode::kNumBuiltInModes; ++i)
    {
        const auto& builtIn = table.getReference (i);
        // The bank lists the modes in table order, so the copy of mode i is at 16 + i.
        const auto& copy = table.getReference (XpanderFilterMode::kNumBuiltInModes + i);
        EXPECT_EQ (copy.name, builtIn.name);
        // Compared exactly, so the weights must come through the JSON text without rounding.
        for (int c = 0; c < XpanderFilterMode::kNumCoeffs; ++c)
            EXPECT_EQ (copy.coeffs[c], builtIn.coeffs[c]) << builtIn.name << " " << c;
        EXPECT_EQ (copy.makeupGain, builtIn.makeupGain) << builtIn.name;
        EXPECT_EQ (copy.bypassFirstStage, builtIn.bypassFirstStage) << builtIn.name;
        // A custom kTrim of 0 means 1.
        EXPECT_EQ (copy.kTrim, builtIn.kTrim > 0.0f ? builtIn.kTrim : 1.0f) << builtIn.name;
    }
}
