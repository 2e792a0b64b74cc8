#include <benchmark/benchmark.h>

#include "presets/PresetFileIO.h"
#include "services/ConfigFile.h"
#include "services/DocumentParser.h"
#include "services/FilterBankLoader.h"
#include "services/UpdateCheck.h"

#include <cmath>
#include <functional>
#include <string>

// Outside documents at their readers' size caps, in the shapes that cost the framework's readers
// most: many distinct names (each one pooled for the process), long arrays, attribute values full
// of references. Target: every read under 1 s. "refused" is 1 where the document is turned away.

using namespace zyo;

namespace
{
// JSON: filter banks, the update check's cached answer, the update answer.
constexpr int kJsonCaps[] = { (int) FilterBankLoader::kMaxFileBytes, version::maxBodyBytes * 4, version::maxBodyBytes };
// XML: presets (and the host's state, which has no cap), settings and themes, presets' side files.
constexpr int kXmlCaps[] = { (int) PresetFileIO::maxPresetFileBytes, (int) ConfigFile::kMaxFileBytes, (int) PresetFileIO::maxSideFileBytes };

std::string shortName (int i)
{
    std::string name = "n";
    do
    {
        name += (char) ('a' + i % 26);
        i /= 26;
    } while (i > 0);
    return name;
}

// opening, then piece (0), piece (1), ... while the whole, closing included, fits in capBytes.
juce::String fill (size_t capBytes, const std::string& opening, const std::function<std::string (int)>& piece, const std::string& closing)
{
    std::string text = opening;
    for (int i = 0;; ++i)
    {
        const auto next = piece (i);
        if (text.size() + next.size() + closing.size() > capBytes)
            break;
        text += next;
    }
    text += closing;
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

template <typename Read>
void readDocument (benchmark::State& state, const juce::String& text, Read&& read)
{
    bool refused = false;
    for (auto _ : state)
    {
        refused = read (text);
        benchmark::ClobberMemory();
    }
    state.counters["refused"] = refused ? 1.0 : 0.0;
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}

void readJson (benchmark::State& state, const juce::String& text)
{
    readDocument (state, text, [] (const juce::String& t) { return DocumentParser::parseJson (t).isVoid(); });
}

void readXml (benchmark::State& state, const juce::String& text)
{
    readDocument (state, text, [] (const juce::String& t) { return DocumentParser::parseXml (t) == nullptr; });
}

size_t cap (const benchmark::State& state) { return (size_t) state.range (0); }

std::string joined (int first, int count, const std::function<std::string (int)>& piece, const char* separator)
{
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += (i > first ? separator : "") + piece (i);
    return text;
}
} // namespace

//==============================================================================
static void BM_JsonOneObjectOfDistinctNames (benchmark::State& state)
{
    readJson (state, fill (cap (state), "{\"a\":0", [] (int i) { return ",\"" + shortName (i) + "\":0"; }, "}"));
}

static void BM_JsonOneNameObjectsOfDistinctNames (benchmark::State& state)
{
    readJson (state, fill (cap (state), "[{}", [] (int i) { return ",{\"" + shortName (i) + "\":0}"; }, "]"));
}

static void BM_JsonLongArrayOfNumbers (benchmark::State& state)
{
    readJson (state, fill (cap (state), "[0", [] (int i) { return i % 2 == 0 ? ",-1.5e3" : ",12"; }, "]"));
}

static void BM_JsonLongArrayOfStrings (benchmark::State& state)
{
    readJson (state, fill (cap (state), "[\"\"", [] (int) { return ",\"caf\\u00e9 \\\"x\\\"\""; }, "]"));
}

// Objects of the most distinct names a document may hold, again and again: each member is looked
// for among the ones before it in its object.
static void BM_JsonObjectsOfTheMostNamesAllowed (benchmark::State& state)
{
    const auto members = joined (0, DocumentParser::maxNames, [] (int i) { return "\"" + shortName (i) + "\":0"; }, ",");
    readJson (state, fill (cap (state), "[{}", [&members] (int) { return ",{" + members + "}"; }, "]"));
}

static void BM_JsonOneObjectOfOneNameRepeated (benchmark::State& state)
{
    readJson (state, fill (cap (state), "{\"a\":0", [] (int) { return ",\"a\":0"; }, "}"));
}

//==============================================================================
static void BM_XmlOneElementOfDistinctAttributes (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r", [] (int i) { return " " + shortName (i) + "=\"\""; }, "/>"));
}

static void BM_XmlElementsOfDistinctNames (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r>", [] (int i) { return "<" + shortName (i) + "/>"; }, "</r>"));
}

static void BM_XmlAttributeOfUnknownReferences (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r a=\"", [] (int) { return "<a>&x</a>;"; }, "\"/>"));
}

static void BM_XmlAttributeOfKnownReferences (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r a=\"", [] (int) { return "&amp;&#10;"; }, "\"/>"));
}

// One value with as many references as the limit lets through, then a preset's worth of elements.
static void BM_XmlAttributeOfTheMostReferencesAllowed (benchmark::State& state)
{
    const auto reference = std::string ("&amp;");
    const auto count = (int) std::sqrt (2.0 * (double) DocumentParser::maxReferenceCopyBytes / (double) reference.size());
    std::string opening = "<r a=\"";
    for (int i = 0; i < count; ++i)
        opening += reference;
    opening += "\">";
    readXml (state, fill (cap (state), opening, [] (int i) { return "<PARAM id=\"p" + std::to_string (i) + "\" value=\"0.5\"/>"; }, "</r>"));
}

static void BM_XmlTextOfReferences (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r>", [] (int) { return "&amp;&x;&#169;"; }, "</r>"));
}

// A long preset: many elements of few names.
static void BM_XmlManyElementsOfFewNames (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<PRESET><PARAMETERS>",
                          [] (int i) { return "<PARAM id=\"p" + std::to_string (i) + "\" value=\"0.5\"/>"; }, "</PARAMETERS></PRESET>"));
}

// The most distinct names allowed (the element's own one of them), repeated as attributes of one
// element.
static void BM_XmlOneElementOfTheMostNamesAllowed (benchmark::State& state)
{
    readXml (state, fill (cap (state), "<r", [] (int i) { return " " + shortName (i % (DocumentParser::maxNames - 1)) + "=\"\""; }, "/>"));
}

#define ZYO_DOCUMENT_BENCH(name, caps) \
    BENCHMARK (name)->ArgName ("bytes")->Arg (caps[0])->Arg (caps[1])->Arg (caps[2])->Unit (benchmark::kMillisecond)

ZYO_DOCUMENT_BENCH (BM_JsonOneObjectOfDistinctNames, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_JsonOneNameObjectsOfDistinctNames, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_JsonLongArrayOfNumbers, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_JsonLongArrayOfStrings, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_JsonObjectsOfTheMostNamesAllowed, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_JsonOneObjectOfOneNameRepeated, kJsonCaps);
ZYO_DOCUMENT_BENCH (BM_XmlOneElementOfDistinctAttributes, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlElementsOfDistinctNames, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlAttributeOfUnknownReferences, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlAttributeOfKnownReferences, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlAttributeOfTheMostReferencesAllowed, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlTextOfReferences, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlManyElementsOfFewNames, kXmlCaps);
ZYO_DOCUMENT_BENCH (BM_XmlOneElementOfTheMostNamesAllowed, kXmlCaps);
