/*
 * Compares the shared names, captions, parameter ids, choice lists and colours with literal
 * expectations, so that an accidental edit to a constant fails here. Non-ASCII texts are checked
 * through their UTF-8 bytes, which makes the result independent of source encoding. Lists are
 * checked by size, both ends and a few entries in between, and then once more through
 * withoutPlaceholder(), which controls use to leave out the last entry.
 */
#include <gtest/gtest.h>

#include "common/ZYOConstants.h"

#include <cstring>

using namespace zyo;

namespace
{
// Compares the exact UTF-8 bytes, independent of how the source spells them.
::testing::AssertionResult hasBytes (const juce::String& text, const char* bytes)
{
    // Both strings have to end at the same byte, so a text that merely begins with the expected
    // bytes fails too.
    if (std::strcmp (text.toRawUTF8(), bytes) == 0)
        return ::testing::AssertionSuccess();

    // The hex dump comes first because two texts can look alike when printed and still differ in
    // their bytes.
    return ::testing::AssertionFailure() << "bytes differ: got "
                                         << juce::String::toHexString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8())
                                         << " for \"" << text.toStdString() << "\"";
}
} // namespace

TEST (SharedConstants, NonAsciiTextsAreByteExact)
{
    namespace names = zyo::names;
    namespace texts = zyo::texts;

    const struct
    {
        const juce::String& text;
        // A hex escape swallows every hex digit after it. An expected text that goes on with a
        // digit or a letter from a to f right after an escape has to be split into two adjacent
        // literals.
        const char* bytes;
    } cases[] = {
        { names::ZYOSC_CLIP_, "\xE3\x82\xA2\xE3\x83\x92\xE3\x83\xAB" },
        { names::ZYOSC_BITDEPTH_, "\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x82\xAF\xE3\x83\xA9\xE3\x83\x83\xE3\x82\xB7\xE3\x83\xA3\xE3\x83\xBC" },
        { names::ZYOSC_DOWNSAMPLE_, "\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB" },
        { names::ZYOSC_FREQ, "\xE5\x91\xA8\xE6\xB3\xA2\xE6\x95\xB0" },
        { names::PITCH_COMPENSATION_ENABLE, "\xE3\x83\x94\xE3\x83\x83\xE3\x83\x81\xE8\xA3\x9C\xE6\xAD\xA3" },
        { names::ZYOSC_RETRIG_MODE_, "\xE5\x86\x8D\xE3\x83\x88\xE3\x83\xAA\xE3\x82\xAC\xE3\x83\xBC" },
        { names::ZYOSC_BUCKET, "\xE3\x83\x90\xE3\x82\xB1\xE3\x83\x84" },
        { names::LISSAJOU_FREQ_, "\xCF\x86" },
        { names::LISSAJOU_RATIO_, "\xCF\x81" },
        { names::LISSAJOU_PHASE_, "\xCE\xB4" },
        { names::LFO2_OUTPUT_2_PHI, "Output 2 \xCF\x86" },
        { names::LFO1_DEPTH_2, "Depth + \xCF\x86" },
        { names::PIM2_AMP4, "\xCF\x89 Gain" },
        { names::PIM2_BIPOLAR3, "\xCE\xB3 Bipolar" },
        { names::CONTOUR_AMOUNT, "Amount of\nContour" },
        { texts::zyoscCaptionVertical, "\xE7\x99\xBA\n\xE6\x8C\xAF\n\xE5\x99\xA8\n\xE3\x81\x95\n\xE3\x82\x93\n" },
        { texts::zyoscName, "\xE7\x99\xBA\xE6\x8C\xAF\xE5\x99\xA8\xE3\x81\x95\xE3\x82\x93" },
        { texts::lissajouFormula, "\xCE\xB8 = 2\xCF\x80\xCF\x86t\nx = cos(\xCE\xB8)\ny = cos(\xCF\x81\xCE\xB8 + \xCE\xB4)" },
        { texts::chaosGraphName, "\xE3\x82\xAB\xE3\x82\xAA\xE3\x82\xB9" },
        { texts::noiseFieldName, "RID\xC2\xB2" },
        { zyo::choices::zyoscRetrigModes[0], "\xE3\x81\xAA\xE3\x81\x97" },
        { zyo::choices::zyoscRetrigModes[2], "\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x80\xE3\x83\xA0" },
        { zyo::choices::zyoscRetrigModes[3], "\xF0\x9F\x98\xBA" },
        { zyo::choices::bucketDirections[0], "\xE5\x8C\x97 - \xE5\x8D\x97" },
        { zyo::choices::bucketDirections[1], "\xE6\x9D\xB1 - \xE8\xA5\xBF" },
        { zyo::choices::bucketDirections[2], "\xE6\x9D\xB1\xE8\xA5\xBF - \xE5\x8C\x97\xE5\x8D\x97" },
        { zyo::choices::bucketDirections[3], "\xF0\x9F\x98\xBA" },
        { texts::probeShortLabels[1], "p\xCE\xB2" },
        { texts::probeSectionCaptions[3], "Probe \xCF\x89 Transmission" },
    };

    // EXPECT rather than ASSERT semantics let the loop run on, so one run reports every text that
    // differs.
    for (const auto& c : cases)
        EXPECT_TRUE (hasBytes (c.text, c.bytes));
}

TEST (SharedConstants, VerticalCaptionIsFiveOneCharacterLinesAndAnEmptyOne)
{
    // Each of the five characters is followed by a newline. The last newline opens a sixth line
    // with nothing in it, hence 6 entries rather than 5.
    const auto lines = juce::StringArray::fromLines (zyo::texts::zyoscCaptionVertical);
    ASSERT_EQ (lines.size(), 6);

    // length() counts characters, not bytes: a line holding one three-byte character still gives
    // 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (lines[i].length(), 1);

    EXPECT_TRUE (lines[5].isEmpty());
    // Ties the two constants together: the vertical caption without its newlines must spell the
    // plain name, so a change to one needs the same change in the other.
    EXPECT_EQ (zyo::texts::zyoscCaptionVertical.removeCharacters ("\n"), zyo::texts::zyoscName);
}

TEST (SharedConstants, PerVoiceIdsAreTheBaseAndOneDigit)
{
    using zyo::ids::voiceParameterID;
    // The digit is the zero-based voice index appended to the base, which is why the bases end in
    // an underscore. With 8 sets the indices run from 0 to 7, so the suffix stays a single digit.
    EXPECT_EQ (voiceParameterID (zyo::ids::VOICES_ENABLED_NUM_, 0), "VOICES_ENABLED_NUM_0");
    EXPECT_EQ (voiceParameterID (zyo::ids::ZYOSC_QUAT_K_, 7), "ZYOSC_QUAT_K_7");
    // Wrapping the constants in juce::String compares their text, whatever type they are declared
    // with.
    EXPECT_EQ (juce::String (zyo::ids::VOICE_OCTAVE_SWITCH_), "VOICE_OCTAVE_SWITCH_");
    EXPECT_EQ (juce::String (zyo::ids::ZYOSC_QUAT), "ZYOSC_QUAT");
    // One id is a prefix of the other, so code that looks ids up by prefix would match both.
    EXPECT_TRUE (juce::String (zyo::ids::ZYOSC_QUAT_L_).startsWith (zyo::ids::ZYOSC_QUAT));
    EXPECT_EQ (zyo::ids::numVoiceParameterSets, 8);
}

TEST (SharedConstants, ChoiceListsEndWithTheirPlaceholder)
{
    namespace c = zyo::choices;
    // Built through CharPointer_UTF8 because juce::String takes a plain char pointer as ASCII.
    const juce::String cat = juce::CharPointer_UTF8 ("\xF0\x9F\x98\xBA");

    // One row per list. Most lists end in "Dummy", two end in the symbol above, and
    // absoluteRelativeModes ends in a real choice, so dropping its last entry would lose "Relative
    // Unipolar".
    const struct
    {
        const juce::StringArray& list;
        int size;
        juce::String first;
        juce::String last;
    } cases[] = {
        { c::oscillatorTypes, 4, "ZYO", "Dummy" },
        { c::vpsRetrigModes, 4, "None", "Dummy" },
        { c::xpanderModes, 17, "24dB LP", "Dummy" },
        { c::gateModes, 4, "Gate", "Dummy" },
        { c::vactrolProfiles, 6, "NSL-32SR3 Plucky", "Dummy" },
        { c::keyStrikeModes, 4, "No Strike", "Dummy" },
        { c::gatePoles, 3, "1P", "Dummy" },
        { c::wavefolderTones, 3, "Classic", "Dummy" },
        { c::polyvoksModes, 3, "LP", "Dummy" },
        { c::filterTypes, 5, "Ladder", "Dummy" },
        { c::zyoscRetrigModes, 4, c::zyoscRetrigModes[0], cat },
        { c::bucketDirections, 4, c::bucketDirections[0], cat },
        { c::absoluteRelativeModes, 3, "Absolute", "Relative Unipolar" },
        { c::voiceStealingModes, 6, "Oldest", "Dummy" },
        { c::beatDivisions, 37, "16/1", "Dummy" },
        { c::syncModes, 3, "Beat Trigger", "Dummy" },
    };

    for (const auto& e : cases)
    {
        // All rows fail at the same source lines, so the trace adds the list's first entry to tell
        // which list it was.
        SCOPED_TRACE (e.first.toStdString());
        EXPECT_EQ (e.list.size(), e.size);
        EXPECT_EQ (e.list[0], e.first);
        EXPECT_EQ (e.list[e.list.size() - 1], e.last);
    }

    // Entries from the middle, because two swapped neighbours would pass the size, first and last
    // checks. In beatDivisions index 35 is the last real division and 36 the placeholder, which
    // makes the size 37.
    EXPECT_EQ (c::beatDivisions[6], "1/4");
    EXPECT_EQ (c::beatDivisions[7], "1/8");
    EXPECT_EQ (c::beatDivisions[35], "1/31");
    EXPECT_EQ (c::xpanderModes[12], "6dBLP + 18dB HP");
    EXPECT_EQ (c::xpanderModes[14], "6dB LP + 12dB Notch");
    EXPECT_EQ (c::oscillatorTypes[2], "Noise");
    EXPECT_EQ (c::filterTypes[3], "Polyvoks");
}

TEST (SharedConstants, DroppingThePlaceholderLeavesWhatControlsOffer)
{
    namespace c = zyo::choices;

    // The result is a new list: three entries go in, "1P" and "2P" come out.
    EXPECT_EQ (c::withoutPlaceholder (c::gatePoles), juce::StringArray ({ "1P", "2P" }));
    EXPECT_EQ (c::withoutPlaceholder (c::beatDivisions).size(), 36);
    EXPECT_FALSE (c::withoutPlaceholder (c::beatDivisions).contains ("Dummy"));

    // This list does not end in "Dummy" and still shrinks from 4 to 3, so the drop cannot depend
    // on that word.
    const auto retrig = c::withoutPlaceholder (c::zyoscRetrigModes);
    ASSERT_EQ (retrig.size(), 3);
    EXPECT_TRUE (hasBytes (retrig[1], "\xE5\x86\x8D\xE3\x83\x88\xE3\x83\xAA\xE3\x82\xAC\xE3\x83\xBC"));

    // An empty list has nothing to drop and must come back empty.
    EXPECT_TRUE (c::withoutPlaceholder (juce::StringArray()).isEmpty());
    EXPECT_EQ (c::gatePoles.size(), 3); // the shared list itself is untouched
}

TEST (SharedConstants, ProbeNamesAndColours)
{
    namespace t = zyo::texts;
    // The four probe tables share one index order, so entry i of each is built from the same
    // letter.
    const char* letters[] = { "\xCE\xB1", "\xCE\xB2", "\xCE\xB3", "\xCF\x89" };

    for (int i = 0; i < 4; ++i)
    {
        const juce::String letter = juce::CharPointer_UTF8 (letters[i]);
        EXPECT_EQ (t::probeOutputNames[i], letter);
        EXPECT_EQ (t::probeFullNames[i], "Probe " + letter);
        EXPECT_EQ (t::probeSectionCaptions[i], "Probe " + letter + " Transmission");
        EXPECT_EQ (t::probeShortLabels[i], "p" + letter);
    }

    EXPECT_EQ (t::noiseFieldColours[0], 0xffee9a31u);
    EXPECT_EQ (t::noiseFieldColours[4], 0xffef3773u);
    EXPECT_EQ (t::noiseFieldExtraColour, 0xffbd6ccfu);
    // The title is stored in two pieces without a space at the seam, so whoever joins them has to
    // add it.
    EXPECT_EQ (t::noiseFieldName + " " + t::noiseFieldTitleRest,
               juce::String (juce::CharPointer_UTF8 ("RID\xC2\xB2 Topographic Surface Surveyor")));
}
