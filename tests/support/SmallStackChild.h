#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zyo::test
{
// How a run of checks in a child process ended.
struct ChildRun
{
    bool completed = false; // every check ran and passed
    int lastIndex = -1;     // when not completed: the check that failed, crashed or never returned
    std::string ending;     // how the child ended, for the failure message
};

// Runs check (0) .. check (count - 1) in a child process (a fork of this one), in order, on one
// thread whose stack holds stackBytes, so that code that recurses too deep, runs past a buffer
// (in a sanitizer build) or never returns ends only the child. The child is killed after
// timeoutSeconds. What the checks need must exist before the call; they see this process's
// memory as it was.
ChildRun runChecksInChild (int count, std::size_t stackBytes, unsigned timeoutSeconds, const std::function<bool (int)>& check);
} // namespace zyo::test
