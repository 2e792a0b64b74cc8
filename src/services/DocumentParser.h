#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace zyo
{
// The framework's XML and JSON parsers recurse once per level of nesting: a few
// hundred kilobytes of nested elements or brackets overflow the stack. Every
// document that comes from outside (files, the host's state, the network) is
// parsed here. XML: a flat scan first measures how deep the framework's parser
// would go, and a document nested deeper than maxDepth is refused like one that
// does not parse. JSON: read by a reader of our own (JsonReader), which does not
// recurse and stops at maxDepth.
class DocumentParser
{
public:
    DocumentParser() = delete;

    // Far beyond any file the program writes, far below what overflows a stack.
    static constexpr int maxDepth = 256;

    // The document element, or null when the text does not parse, declares a
    // document type (no DTD or entity is ever expanded) or nests too deep.
    static std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);
    // The same for a document that arrives as bytes (made text by ExternalText).
    static std::unique_ptr<juce::XmlElement> parseXml (const void* data, std::size_t numBytes);

    // The parsed object or array, or void when the text does not parse or nests too deep.
    static juce::var parseJson (const juce::String& text);

    // True when the framework's parser would recurse at most maxLevels elements
    // deep on this text. A document type, and the few malformed references whose
    // reading the scan does not follow, are refused whatever their depth.
    static bool xmlNestingWithin (const juce::String& text, int maxLevels);
};
} // namespace zyo
