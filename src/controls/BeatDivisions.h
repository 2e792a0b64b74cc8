#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace zyo::beat_divisions
{
// The 36 divisions of a tempo-synced modulator, by index: the short label (also the parameter's
// choice text), the id and text of its row in the division menu.
struct Division
{
    const char* label;
    int menuId;
    const char* menuText;
};

inline constexpr int kNumDivisions = 36;
inline constexpr int kDefaultDivision = 6;

inline constexpr std::array<Division, kNumDivisions> kDivisions { {
    { "16/1", 1000, "16/1 (16 bars)" },
    { "8/1", 1001, "8/1 (8 bars)" },
    { "4/1", 1002, "4/1 (4 bars)" },
    { "2/1", 1003, "2/1 (2 bars)" },
    { "1/1", 1004, "1/1 (whole)" },
    { "1/2", 1005, "1/2 (half)" },
    { "1/4", 1006, "1/4 (quarter)" },
    { "1/8", 1007, "1/8 (eighth)" },
    { "1/16", 1008, "1/16" },
    { "1/32", 1009, "1/32" },
    { "1/64", 1010, "1/64" },
    { "1/3T", 2000, "1/3T (3 per bar)" },
    { "1/6T", 2001, "1/6T (6 per bar)" },
    { "1/12T", 2002, "1/12T (12 per bar - 3 per beat)" },
    { "1/24T", 2003, "1/24T (24 per bar)" },
    { "1/48T", 2004, "1/48T (48 per bar)" },
    { "1/96T", 2005, "1/96T (96 per bar)" },
    { "1/5Q", 3000, "1/5Q (5 per bar)" },
    { "1/10Q", 3001, "1/10Q (10 per bar)" },
    { "1/20Q", 3002, "1/20Q (20 per bar - 5 per beat)" },
    { "1/40Q", 3003, "1/40Q (40 per bar)" },
    { "1/80Q", 3004, "1/80Q (80 per bar)" },
    { "1/160Q", 3005, "1/160Q (160 per bar)" },
    { "1/7S", 4000, "1/7S (7 per bar)" },
    { "1/14S", 4001, "1/14S (14 per bar)" },
    { "1/28S", 4002, "1/28S (28 per bar - 7 per beat)" },
    { "1/56S", 4003, "1/56S (56 per bar)" },
    { "1/112S", 4004, "1/112S (112 per bar)" },
    { "1/224S", 4005, "1/224S (224 per bar)" },
    { "1/11", 5000, "1/11 (11-lets)" },
    { "1/13", 5001, "1/13 (13-lets)" },
    { "1/17", 5002, "1/17 (17-lets)" },
    { "1/19", 5003, "1/19 (19-lets)" },
    { "1/23", 5004, "1/23 (23-lets)" },
    { "1/29", 5005, "1/29 (29-lets)" },
    { "1/31", 5006, "1/31 (31-lets)" },
} };

// An index outside 0 to 35 stands for the default division.
inline int sanitise (int index) noexcept
{
    return index >= 0 && index < kNumDivisions ? index : kDefaultDivision;
}

inline juce::String getLabel (int index)
{
    return kDivisions[(size_t) sanitise (index)].label;
}

// The division of a menu id (the default for ids that name none).
inline int divisionForMenuId (int id) noexcept
{
    int index = kDefaultDivision;
    if (id >= 1000 && id <= 1999)
        index = id - 1000;
    else if (id >= 2000 && id <= 2999)
        index = id - 1989;
    else if (id >= 3000 && id <= 3999)
        index = id - 2983;
    else if (id >= 4000 && id <= 4999)
        index = id - 3977;
    else if (id >= 5000)
        index = id - 4971;
    return index > kNumDivisions - 1 ? kDefaultDivision : index;
}
} // namespace zyo::beat_divisions
