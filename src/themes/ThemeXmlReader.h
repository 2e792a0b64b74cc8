#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "themes/ThemeData.h"

#include <map>

namespace zyo
{
// Reads one theme document into a record, leniently: unknown elements, attributes and names are
// ignored, missing values take defaults, nothing is ever an error. Structural tags match without
// regard to case, list items ("def", "font", "color"), id names and attribute names exactly.
// The colour definitions belong to the file being read.
class ThemeXmlReader
{
public:
    explicit ThemeXmlReader (std::map<juce::String, juce::Colour>& definitions) : colorDefinitions (definitions) {}

    ThemeData read (const juce::XmlElement& root);

    // A colour attribute's text: "#rrggbb" (opaque), hexadecimal digits as written, or
    // "@name[,opacity]" naming a definition of this file (unknown: opaque magenta).
    juce::Colour parseColour (const juce::String& text) const { return parseColour (text, colorDefinitions); }
    static juce::Colour parseColour (const juce::String& text, const std::map<juce::String, juce::Colour>& definitions);

    // Hexadecimal digits only (others skipped, low 32 bits kept); "#" + six digits, as written,
    // is opaque.
    static juce::Colour parseHexColour (const juce::String& text);

    // Value readers of the attribute types. A number that is not finite counts as missing.
    static bool readBool (const juce::XmlElement& e, const char* attribute, bool missing);
    static float readNumber (const juce::XmlElement& e, const char* attribute, float missing);
    static int readInteger (const juce::XmlElement& e, const char* attribute, int missing);
    static double parseLeadingNumber (const juce::String& text);
    static int parseLeadingInteger (const juce::String& text);

    // The first child whose tag equals name without regard to case.
    static const juce::XmlElement* findStructural (const juce::XmlElement& parent, const char* name);

    // The seventeen section names in reading order: thirteen module sections, then four system ones.
    static const juce::StringArray& sectionNames();

private:
    void readDefinitions (const juce::XmlElement* element);
    void readFonts (const juce::XmlElement* element, ThemeData& theme) const;
    void readColours (const juce::XmlElement* element, std::map<int, juce::Colour>& target) const;
    static void readFloats (const juce::XmlElement* element, std::map<int, float>& target);
    void readGradient (const juce::XmlElement& element, BackgroundGradient& target) const;
    void readSection (const juce::XmlElement* element, ThemeModuleStyle& section) const;
    void readColourList (const juce::XmlElement* element, juce::Array<juce::Colour>& target) const;

    std::map<juce::String, juce::Colour>& colorDefinitions;
};

} // namespace zyo
