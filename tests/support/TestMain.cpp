#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/TestDisplay.h"
#include "support/TestEnvironment.h"

extern char** environ;

namespace
{
// Runs before JUCE looks up any folder: the whole run sees a fresh, temporary HOME, so no test
// touches the real user folders.
std::filesystem::path makeTemporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zyo-test-XXXXXX").string();
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();

    const std::filesystem::path home (pattern);
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv ("XDG_STATE_HOME", (home / ".local" / "state").c_str(), 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::setenv ("ZYO_DISABLE_UPDATE_CHECK", "1", 1);
    return home;
}

// Empties the folder but keeps it: some paths below HOME are fixed on first use.
void emptyFolder (const std::filesystem::path& folder)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator (folder, ignored))
        std::filesystem::remove_all (entry.path(), ignored);
}

std::map<std::string, std::string> currentEnvironment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (const char* equals = std::strchr (*entry, '='))
            variables.emplace (std::string (*entry, (std::size_t) (equals - *entry)), std::string (equals + 1));
    return variables;
}

// Touches only what changed: other threads may be reading the environment.
void restoreEnvironment (const std::map<std::string, std::string>& saved)
{
    const auto current = currentEnvironment();
    for (const auto& [name, value] : current)
        if (saved.find (name) == saved.end())
            ::unsetenv (name.c_str());

    for (const auto& [name, value] : saved)
        if (const auto now = current.find (name); now == current.end() || now->second != value)
            ::setenv (name.c_str(), value.c_str(), 1);
}

// Each test starts as it would in a process of its own: an empty HOME, the environment as the
// run began, and none of the process-wide objects a test before it made or changed.
class FreshStateForEachTest : public testing::EmptyTestEventListener
{
public:
    explicit FreshStateForEachTest (std::filesystem::path homeToEmpty) : home (std::move (homeToEmpty)) {}

    void OnTestStart (const testing::TestInfo&) override { environment = currentEnvironment(); }

    void OnTestEnd (const testing::TestInfo&) override
    {
        for (const auto& step : zyo::test::afterEachTest())
            step();

        restoreEnvironment (environment);
        emptyFolder (home);
    }

private:
    const std::filesystem::path home;
    std::map<std::string, std::string> environment;
};

bool onlyListsTests (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // Before JUCE and anything else reads DISPLAY or HOME.
    const auto listing = onlyListsTests (argc, argv);
    std::unique_ptr<zyo::test::PrivateDisplay> display;
    if (! listing)
    {
        display = std::make_unique<zyo::test::PrivateDisplay>();
        if (! display->isUsable())
            return 1;
    }

    const auto home = makeTemporaryHome();
    zyo::test::temporaryHomePath() = home.string();
    if (! listing)
        zyo::test::prepareDisplayForWindows();

    int result = 0;
    {
        testing::InitGoogleTest (&argc, argv);
        testing::UnitTest::GetInstance()->listeners().Append (new FreshStateForEachTest (home));
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
