#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestDisplay.h"
#include "support/TestEnvironment.h"

namespace
{
// Runs before JUCE looks up any folder: the whole run sees a fresh, temporary
// HOME, so no test touches the real user folders.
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
} // namespace

int main (int argc, char** argv)
{
    const auto home = makeTemporaryHome();
    zyo::test::temporaryHomePath() = home.string();
    zyo::test::prepareDisplayForWindows();

    int result = 0;
    {
        testing::InitGoogleTest (&argc, argv);
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
