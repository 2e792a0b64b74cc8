#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace zyo
{
// A section's background gradient; points are fractions of the painted component's size.
struct BackgroundGradient
{
    bool gradientEnable = false;
    juce::Colour color1 { 0x00000000 };
    juce::Colour color2 { 0x00000000 };
    float x1 = 0.0f, y1 = 0.0f;
    float x2 = 0.0f, y2 = 1.0f;
    bool isRadial = false;
    // True once a gradient was read for the section; inheritance only fills sections without one.
    bool present = false;
};

// One section of a theme: colours and knob values that override the theme-wide ones, and a gradient.
struct ThemeModuleStyle
{
    std::map<int, juce::Colour> colours;
    std::map<int, float> floatValues;
    BackgroundGradient gradient;
};

// A named font entry. family lists names separated by "|", tried in order; "default" is the
// default sans-serif face. style: 0 plain, 1 bold, 2 italic, 3 bold and italic.
struct ThemeFont
{
    juce::String family { "default" };
    float size = 14.0f;
    int style = 0;
};

// One theme: a plain value type, copied deeply.
struct ThemeData
{
    juce::String name;
    juce::String filePath;
    bool builtIn = false;
    bool hidden = false;
    juce::StringArray parents;
    std::map<int, juce::Colour> colours;
    std::map<int, float> floatValues;
    // Section name -> style; "default" holds only the theme-wide gradient.
    std::map<juce::String, ThemeModuleStyle> modules;
    std::map<juce::String, ThemeFont> fonts;
    juce::Array<juce::Colour> modulationOutputColors;
    juce::Array<juce::Colour> texturePadColors;
    juce::Colour selectorRowBackground { 0xff4c4d51 };
    int lockStyle = 1;

    // The section of that name, created with its defaults when missing.
    ThemeModuleStyle& getModuleStyle (const juce::String& sectionName);

    // The section of that name, or null.
    const ThemeModuleStyle* findModuleStyle (const juce::String& sectionName) const;
};

} // namespace zyo
