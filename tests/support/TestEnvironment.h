#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zyo::test
{
// The temporary HOME of the test run, emptied after each test.
inline std::string& temporaryHomePath()
{
    static std::string path;
    return path;
}

// Steps that put process-wide state back after each test, once its fixture is gone, so that
// a test never sees what one before it left behind. Support files of the runners that link
// the ZYO libraries add theirs at static initialisation.
inline std::vector<std::function<void()>>& afterEachTest()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace zyo::test
