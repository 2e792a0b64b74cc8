/*
 * Describes the modulator kinds as plain data plus two small callbacks, without touching a voice.
 * createModulationSourceInfos resolves colours from the theme list through colourPositions and
 * colourAtPosition, then stores closures that later fetch display rings and output labels. The
 * colours are copies taken at creation, so a theme change needs a fresh lookup, while the rings
 * are looked up on each call. A kind's output count appears in its constructor arguments, its ring
 * count, its colour positions and its labels, and these have to change together.
 */
#include "modulation/editing/ModulationSourceInfo.h"

#include "common/DisplayData.h"

namespace zyo
{
namespace
{
const juce::Colour kMagenta { 0xffff00ff };

// Rows of the shared display rings that a kind's outputs use, in output order.
ModulationSourceInfo::BufferProvider makeBufferProvider (int firstRow, int count)
{
    // Captures the two numbers by value, because the closure is stored in the info and outlives
    // this call. The closure dereferences sharedData without a check, so callers must pass a
    // non-null pointer, as rebuildRegistry does.
    return [firstRow, count] (DisplayData* sharedData)
    {
        std::vector<CircularBuffer<float>*> rings;
        rings.reserve ((size_t) count);
        for (int k = 0; k < count; ++k)
            rings.push_back (sharedData->getModulationHistory (firstRow + k, 0));
        return rings;
    };
}

// Gives one colour per output, in output order, and an empty list for a kind that has no
// positions.
std::vector<juce::Colour> coloursOf (const juce::String& kindName, const std::vector<juce::Colour>& themeColours)
{
    std::vector<juce::Colour> colours;
    for (const auto position : modulation_kinds::colourPositions (kindName))
        colours.push_back (modulation_kinds::colourAtPosition (themeColours, position));
    return colours;
}

juce::String lfoLabel (const juce::String& kindName, int k)
{
    return k == 1 ? kindName + " + " + juce::String (juce::CharPointer_UTF8 ("\xcf\x86")) : kindName;
}
} // namespace

// A new description always starts enabled. The strings, lists and callbacks are taken by value and
// moved in, so the caller's temporaries are not copied again.
ModulationSourceInfo::ModulationSourceInfo (juce::String kindName, int outputs, juce::String group,
                                            juce::Colour kindColour, std::vector<juce::Colour> colours, int kind,
                                            std::vector<int> order, BufferProvider buffers, NameProvider names)
    : name (std::move (kindName)),
      numOutputs (outputs),
      enabled (true),
      groupName (std::move (group)),
      colour (kindColour),
      outputColours (std::move (colours)),
      kindIndex (kind),
      displayOrder (std::move (order)),
      bufferProvider (std::move (buffers)),
      nameProvider (std::move (names))
{
}

namespace modulation_kinds
{
juce::Colour colourAtPosition (const std::vector<juce::Colour>& themeColours, int position)
{
    if (themeColours.empty())
        return kMagenta;
    const auto size = (int) themeColours.size();
    // Wraps in both directions, so a short theme list repeats its colours. The inner remainder can
    // be negative in C++, hence the added size: with 5 colours, position -1 gives -1, then 4, and
    // position 7 gives 2.
    return themeColours[(size_t) (((position % size) + size) % size)];
}

// The kinds occupy consecutive, non-overlapping ranges covering positions 0 to 18. The first
// position of a range is also used as the kind's own colour below, except for MPE, so moving a
// range means changing both places.
std::vector<int> colourPositions (const juce::String& kindName)
{
    if (kindName == "MPE")
        return { 0, 1, 2, 3, 4, 5, 6 };
    if (kindName == "MLFO1")
        return { 7, 8 };
    if (kindName == "MLFO2")
        return { 9, 10 };
    if (kindName == "PIM2")
        return { 11, 12, 13, 14 };
    if (kindName == "DSLOPE1")
        return { 15, 16, 17, 18 };
    return {};
}

std::vector<ModulationSourceInfo> createModulationSourceInfos (const std::vector<juce::Colour>& themeColours)
{
    std::vector<ModulationSourceInfo> infos;

    // Entry k of the order list is the rank of output k, not the output shown at rank k. Output 6,
    // Mod Wheel, therefore has rank 1 and follows Gate Env, while output 1, Note On Vel, has rank
    // 3.
    infos.emplace_back ("MPE", 7, "MPE Controls", kMagenta, coloursOf ("MPE", themeColours), 0,
                        std::vector<int> { 0, 3, 4, 5, 2, 6, 1 },
                        makeBufferProvider (DisplayData::mpeRow, 7),
                        [] (int k) -> juce::String
                        {
                            static const char* const labels[] = { "Gate Env", "Note On Vel", "Release Vel", "Pressure",
                                                                  "Pitch Bend", "Slide", "Mod Wheel" };
                            if (k >= 0 && k < 7)
                                return labels[k];
                            // The number shown counts from one, so index 7 would read "MPE Output
                            // 8".
                            return "MPE Output " + juce::String (k + 1);
                        });

    // An empty order list means the outputs keep their natural order; rebuildRegistry then uses
    // the output index as the rank.
    infos.emplace_back ("MLFO1", 2, "MLFO1", colourAtPosition (themeColours, 7), coloursOf ("MLFO1", themeColours), 1,
                        std::vector<int> {}, makeBufferProvider (DisplayData::mlfo1Row, 2),
                        [] (int k) { return lfoLabel ("MLFO1", k); });

    infos.emplace_back ("MLFO2", 2, "MLFO2", colourAtPosition (themeColours, 9), coloursOf ("MLFO2", themeColours), 2,
                        std::vector<int> {}, makeBufferProvider (DisplayData::mlfo2Row, 2),
                        [] (int k) { return lfoLabel ("MLFO2", k); });

    // The explicit UTF-8 wrapper is needed because a juce::String built from a plain char pointer
    // expects ASCII.
    const juce::String ridGroup (juce::CharPointer_UTF8 ("RID\xc2\xb2"));
    // The group name and the label list are captured by value, so the name provider stays valid
    // after this function returns.
    infos.emplace_back ("PIM2", 4, ridGroup, colourAtPosition (themeColours, 11), coloursOf ("PIM2", themeColours), 3,
                        std::vector<int> {}, makeBufferProvider (DisplayData::pim2Row, 4),
                        [ridGroup, probes = std::vector<juce::String> { juce::CharPointer_UTF8 ("\xce\xb1"),
                                                                        juce::CharPointer_UTF8 ("\xce\xb2"),
                                                                        juce::CharPointer_UTF8 ("\xce\xb3"),
                                                                        juce::CharPointer_UTF8 ("\xcf\x89") }] (int k)
                        {
                            // Only outputs 0 to 3 exist; other indices get the group name alone.
                            if (k >= 0 && k < (int) probes.size())
                                return ridGroup + " " + probes[(size_t) k];
                            return ridGroup;
                        });

    infos.emplace_back ("DSLOPE1", 4, "Dual Slope", colourAtPosition (themeColours, 15),
                        coloursOf ("DSLOPE1", themeColours), 4, std::vector<int> {},
                        makeBufferProvider (DisplayData::dslope1Row, 4),
                        [] (int k) -> juce::String
                        {
                            static const char* const labels[] = { "DSlope1", "DSlope2", "DSlope Sum", "DSlope Mult" };
                            if (k >= 0 && k < 4)
                                return labels[k];
                            return "Output " + juce::String (k + 1);
                        });
    return infos;
}
} // namespace modulation_kinds
} // namespace zyo
