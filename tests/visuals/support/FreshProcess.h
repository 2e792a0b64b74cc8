#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace zyo::test
{
// For settings a library reads once per process: Mesa reads MESA_GL_VERSION_OVERRIDE when the
// process makes its first OpenGL context, so a test that needs it runs itself again in a new
// process of this test binary with the variable set, whatever ran before it here.

// True inside such a new process.
inline bool inFreshProcess()
{
    return juce::SystemStats::getEnvironmentVariable ("ZYO_FRESH_PROCESS", {}) == "1";
}

// Runs the current test in a new process with these environment variables added, and fails
// the current test (showing the new process's output) unless it passes there.
inline void expectPassesInFreshProcess (const std::vector<std::pair<juce::String, juce::String>>& environment)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE (info, nullptr);

    juce::StringArray command { "/usr/bin/env", "ZYO_FRESH_PROCESS=1" };
    for (const auto& [name, value] : environment)
        command.add (name + "=" + value);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=" + juce::String (info->test_suite_name()) + "." + info->name());

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (120000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
}
} // namespace zyo::test
