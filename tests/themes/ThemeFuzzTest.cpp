/*
 * Loads folders of generated theme files and checks that each named theme document ends up loaded
 * or failed with a known reason. For each seed, random elements are assembled into twelve files,
 * some then cut short or replaced by noise, and the registry loads them all. Every loaded theme is
 * then offered to setTheme before look-and-feels are built and draw knobs. Seeds are fixed, so a
 * reported seed repeats the failure as long as the order of random draws stays the same.
 */
#include <gtest/gtest.h>

#include "themes/ThemeTestSupport.h"
#include "themes/ThemeXmlReader.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;
using zyo::test::ThemeFolder;

namespace
{
// Sections, entries and unknown tags share one pool, so the reader meets them at wrong levels too,
// such as a colour entry directly under the root.
const char* const kTags[] = { "ColorDefinitions", "def", "Fonts", "font", "defaultModule", "Colors", "FloatValues",
                              "BackgroundGradient", "Other", "lockStyle", "defaultSystemGUI", "VPS", "ladder", "Settings",
                              "MenuBar", "VariousColors", "modulationOutputColors", "texturePadColors", "color",
                              "selectorRowBackground", "Slider_trackColourId", "padXColour", "knobTickSizeId",
                              "knobRelativeDiameterId", "nonModulatableThumbColourId", "Unknown" };
const char* const kAttributes[] = { "name", "value", "key", "family", "size", "style", "gradientEnable", "color1",
                                    "color2", "x1", "y1", "x2", "y2", "isRadial", "hidden", "inheritsFrom" };
// The entry with inner quotes ends its attribute early, which makes the whole document ill-formed.
// Others overflow a float or are not finite.
const char* const kValues[] = { "#8be9fd", "@a", "@a,0.5", "@", "nan", "inf", "-inf", "1e999", "-1e999", "0", "1",
                                "-3", "2.5", "", "   ", "@\"x,y\",2", "bold", "default|Nope", "T0,T1", "T2 T3", "T4",
                                "#", "@@@@", "\xce\xa6" };

// Depth 4 always closes at once, which ends the recursion: with at most four children per element,
// one call yields no more than 1 + 4 + 16 + 64 + 256 = 341 elements.
juce::String randomElement (juce::Random& random, int depth)
{
    juce::String text = "<";
    const juce::String tag = kTags[random.nextInt ((int) std::size (kTags))];
    text << tag;

    for (int i = random.nextInt (4); --i >= 0;)
        text << " " << kAttributes[random.nextInt ((int) std::size (kAttributes))] << "=\""
             << juce::String (juce::CharPointer_UTF8 (kValues[random.nextInt ((int) std::size (kValues))])) << "\"";

    if (depth > 3 || random.nextInt (3) == 0)
        return text + "/>";

    text << ">";
    for (int i = random.nextInt (5); --i >= 0;)
        text << randomElement (random, depth + 1);
    return text + "</" + tag + ">";
}

// Parents are up to two names from T0 to T11, so a theme may name itself, repeat a parent or form
// a cycle. About one theme in five is hidden.
juce::String randomTheme (juce::Random& random, int index)
{
    juce::String parents;
    for (int i = random.nextInt (3); --i >= 0;)
        parents << "T" << random.nextInt (12) << (random.nextBool() ? "," : " ");

    juce::String body;
    for (int i = random.nextInt (8); --i >= 0;)
        body << randomElement (random, 0);

    return "<Theme name=\"T" + juce::String (index) + "\" inheritsFrom=\"" + parents + "\"" +
           (random.nextInt (5) == 0 ? " hidden=\"1\"" : "") + ">" + body + "</Theme>";
}
} // namespace

TEST (ThemeFuzz, RandomAndTruncatedFilesLoadFailOrAreSkipped)
{
    for (const juce::int64 seed : { 1, 2, 3, 4, 5, 6, 7, 8 })
    {
        ThemeFolder folder;
        juce::Random random (seed);
        std::map<juce::String, juce::String> texts;

        for (int i = 0; i < 12; ++i)
        {
            auto text = randomTheme (random, i);
            // Kinds 0 and 3 keep the text whole, so about half the files stay as generated.
            const auto kind = random.nextInt (4);

            // The bound is length + 1, so the cut may leave anything from an empty file to the
            // full text.
            if (kind == 1)
                text = text.substring (0, random.nextInt (text.length() + 1)); // truncated
            else if (kind == 2)
            {
                juce::MemoryBlock noise;
                for (int b = random.nextInt (400); --b >= 0;)
                    noise.append (&"<>=\"/ Theme name\x01\xff"[random.nextInt (17)], 1);
                text = noise.toString();
            }

            texts["f" + juce::String (i) + ".xml"] = text;
            ThemeFolder::write ("f" + juce::String (i) + ".xml", text);
        }

        auto& registry = ThemeFolder::loaded();
        // No generated theme is called Dracula, so the built-in one must survive whatever the
        // files hold.
        EXPECT_EQ (registry.themes.count ("Dracula"), 1u) << seed;

        // Every file that is a named theme document ends loaded or failed; nothing else appears.
        std::set<juce::String> declared { "Dracula" };
        // The expectation is worked out from the texts by parsing them separately, with the root
        // tag compared regardless of case.
        for (const auto& [file, text] : texts)
            if (auto xml = juce::parseXML (text))
                if (xml->getTagName().equalsIgnoreCase ("Theme") && xml->getStringAttribute ("name").isNotEmpty())
                    declared.insert (xml->getStringAttribute ("name"));

        // The sum of 1 means exactly one of the two maps holds the name. For Dracula this works
        // only because no file here uses that name.
        for (const auto& name : declared)
            EXPECT_EQ (registry.themes.count (name) + registry.failedThemes.count (name), 1u) << name << " seed " << seed;

        EXPECT_EQ (registry.themes.size() + registry.failedThemes.size(), declared.size()) << seed;

        for (const auto& [name, failure] : registry.failedThemes)
            EXPECT_TRUE (failure.error == "Is part of an inheritance cycle or depends on another failed theme."
                         || (failure.error.startsWith ("Parent theme '") && failure.error.endsWith ("' does not exist.")))
                << failure.error;

        // Whatever a loaded theme holds, the look-and-feels build from it and paint a knob.
        juce::Image image (juce::Image::ARGB, 60, 60, true);
        for (const auto& entry : registry.themes)
        {
            // Must come before the look-and-feels, which build from the current theme. A hidden
            // theme is refused, so the previous one is drawn again.
            registry.setTheme (entry.first);
            PresetExplorerLookAndFeel system;
            LadderLookAndFeel module;
            juce::Graphics g (image);
            juce::Slider knob;
            knob.setBounds (0, 0, 60, 60);
            module.drawRotarySlider (g, 0, 0, 60, 60, 0.5f, -2.4f, 2.4f, knob);
            system.drawRotarySlider (g, 0, 0, 60, 60, 1.0f, -2.4f, 2.4f, knob);
            // A theme without a diameter passes through the 0.0f; only a stored nan or infinity
            // fails.
            EXPECT_TRUE (std::isfinite (module.getFloatValue (CustomLookAndFeel::knobRelativeDiameterId).value_or (0.0f)));
        }
    }
}
