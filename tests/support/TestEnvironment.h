#pragma once

#include <string>

namespace zyo::test
{
// The temporary HOME the test run was given before JUCE started.
inline std::string& temporaryHomePath()
{
    static std::string path;
    return path;
}
} // namespace zyo::test
