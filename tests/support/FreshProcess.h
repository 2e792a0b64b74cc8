#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace zyo::test
{
// For what a test cannot get in a process that is already running: settings a library reads
// once per process (Mesa reads MESA_GL_VERSION_OVERRIDE when the process makes its first OpenGL
// context), an X server of another size (ZYO_TEST_SCREEN, read when the runner starts its own),
// or several tests in one process whatever runs them. Such a test runs tests of this binary
// again in a new process with the variables set.

// True inside such a new process.
inline bool inFreshProcess()
{
    return juce::SystemStats::getEnvironmentVariable ("ZYO_FRESH_PROCESS", {}) == "1";
}

// The current test's full name, "Suite.Name".
inline juce::String currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name() : juce::String();
}

// Runs the tests that match the filter in one new process, in the order they are declared, with
// these environment variables added, and fails the current test (showing the new process's
// output) unless exactly that many tests ran there and passed.
inline void expectPassInFreshProcess (const juce::String& filter, int tests,
                                      const std::vector<std::pair<juce::String, juce::String>>& environment)
{
    juce::StringArray command { "/usr/bin/env", "ZYO_FRESH_PROCESS=1" };
    for (const auto& [name, value] : environment)
        command.add (name + "=" + value);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=" + filter);
    command.add ("--gtest_shuffle=0");
    command.add ("--gtest_repeat=1");

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (120000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] " + juce::String (tests) + (tests == 1 ? " test." : " tests."))) << output;
}

// Runs the current test in a new process with these environment variables added, and fails
// the current test (showing the new process's output) unless it passes there.
inline void expectPassesInFreshProcess (const std::vector<std::pair<juce::String, juce::String>>& environment)
{
    const auto name = currentTestName();
    ASSERT_TRUE (name.isNotEmpty());
    expectPassInFreshProcess (name, 1, environment);
}
} // namespace zyo::test
