#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zyo::test
{
// Filter banks built against a bracket count in front of the framework's JSON parser. That parser
// takes the character after a minus sign (blanks skipped) as a digit without looking at it: the
// bracket, brace or quote there is swallowed by the parser while a count sees it, so the count
// thinks the document ended (or a string runs to its end) and the parser recurses on through the
// brackets that follow, far deeper than a main thread's stack holds.
struct CraftedDocument
{
    const char* label;
    juce::String text;
};

inline constexpr int kCraftedLevels = 200000;

inline std::vector<CraftedDocument> minusSignCraftedBanks()
{
    const auto deep = juce::String::repeatedString ("[", kCraftedLevels);
    return {
        { "a closing bracket after the minus", "[-], " + deep },
        { "a closing brace after the minus", "{\"bankName\": -}, \"modes\": " + deep },
        { "a double quote after the minus", "{\"modes\": [-\", " + deep },
        { "a single quote after the minus", "[-', " + deep },
        { "blanks, then a closing bracket", "[- \n ], " + deep },
    };
}
} // namespace zyo::test
