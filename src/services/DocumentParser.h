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
// would go, how many distinct names it would make and what it would copy for the
// references in attribute values; a document past a limit is refused like one that
// does not parse. JSON: read by a reader of our own (JsonReader), which does not
// recurse and stops at the limits.
class DocumentParser
{
public:
    DocumentParser() = delete;

    // Far beyond any file the program writes, far below what overflows a stack.
    static constexpr int maxDepth = 256;

    // Distinct element, attribute and property names in one document. Each becomes a
    // juce::Identifier, which the framework keeps in one process-wide sorted array (an
    // insertion for each new name), and an object's properties are a list searched for
    // each new member. The program's own files use fewer than 200 (a theme naming every
    // colour); a document with more than this is refused before any name is made.
    static constexpr int maxNames = 1024;

    // The framework's XML parser copies the part of an attribute value read so far for
    // every reference in it, which takes time growing with the square of a long value
    // full of them. A document whose attribute values hold, before their references,
    // more bytes than this in all (counted once per reference) is refused.
    static constexpr juce::int64 maxReferenceCopyBytes = 256 * 1024 * 1024;

    // The document element, or null when the text does not parse, declares a
    // document type (no DTD or entity is ever expanded) or passes a limit above.
    static std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);
    // The same for a document that arrives as bytes (made text by ExternalText).
    static std::unique_ptr<juce::XmlElement> parseXml (const void* data, std::size_t numBytes);

    // The parsed object or array, or void when the text does not parse, nests too deep
    // or holds too many distinct names.
    static juce::var parseJson (const juce::String& text);

    // True when the framework's parser would recurse at most maxLevels elements
    // deep on this text, make at most maxNames distinct names and copy at most
    // maxReferenceCopyBytes for references in attribute values. A document type, and
    // the few malformed references whose reading the scan does not follow, are
    // refused whatever their depth.
    static bool xmlWithinLimits (const juce::String& text, int maxLevels);
};
} // namespace zyo
