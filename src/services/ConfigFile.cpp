#include "services/ConfigFile.h"

#include "services/DocumentParser.h"
#include "services/TextFileReader.h"
#include "services/ZYOPaths.h"

#include <cmath>
#include <functional>
#include <limits>

namespace zyo
{
namespace
{
struct Key
{
    const char* name;
    const char* comment; // null: the element carries "value" only
};

// Element names and the notes written next to them for a person editing the file.
namespace keys
{
const Key version { "Version", "DO NOT EDIT VERSION NUMBER" };
const Key presetQuality { "Chaos_Graph_Preset_Quality", "-1 for manual, 0 through 4 for quality presets (Higher is better)" };
const Key arraySize { "Chaos_Graph_Array_Size", "Only used if manual quality" };
const Key refreshRate { "Chaos_Graph_Refresh_Rate", "Only used if manual quality" };
const Key alpha { "Chaos_Graph_Alpha", "Only used if manual quality" };
const Key points { "Chaos_Graph_Pseudo_Oscilloscope_Points", "Only used if manual quality, max is Chaos Graph Array Size" };
const Key aggressiveBypass { "Aggressive_Oscillators_Bypass",
                             "If true, when a voice is bypassed (ie. vca closed), its oscillato will be stopped (so no oscillation, it can mess with phases and, if this voice is currently displayed on graph, graph will also stop)" };
const Key oversamplingFactor { "General_Oversampling_Factor", "oversampled 2 pow factor times, applied on all processing. Other oversampling are applied on top" };
const Key oversamplingLimit { "General_Oversampling_Factor_SampleRate_Limit", "General oversampling will not oversample above this samplerate" };
const Key modulationRate { "MODULATION_SAMPLE_RATE", "fixed modulation sample rate (min= 256Hz, max = 2048Hz)" };
const Key sparks { "Sparks_And_Glitter", nullptr };
const Key pitchRounds { "Pitch_Compensation_Rounds", "Number of pitch measurements done by Pitch Compensation algorithm, higher SHOULD mean less error" };
const Key pitchFilterMode { "Pitch_Compensation_Filter_Mode", "0 for average, 1 for tournament (better), determine how Pitch Compensation algorithm evaluates final pitch from pitch candidates" };
const Key lockIconStyle { "Lock_Icon_Style", "0 = default (skeuomorphic), 1 = flat" };
const Key username { "Username", "Used to set presets author name, if empty current logon name will be used instead" };
const Key themeName { "Theme_Name", "Name of the theme file to load from Themes folder" };
const Key screenScale { "Screen_Scale",
                        "UI scale multiplier that adjusts window size when the combination of screen resolution, OS settings, DAW integration and plugin window handling results in a UI size that doesn't match user preferences" };
const Key mpeMode { "MPE_Mode", "Enable MPE (MIDI Polyphonic Expression) mode for expressive MIDI control" };
const Key openGL { "OpenGL_Enabled", "Enable OpenGL rendering for enhanced visual effects (disable for DAW compatibility issues)" };
const Key classicBend { "Classic_MIDI_PitchBend_Range", "Pitchbend range in semitones for classic MIDI mode (+-1, +-2, +-7, +-12, or +-24 semitones)" };
const Key mpeBend { "MPE_PitchBend_Range", "Pitchbend range in semitones for MPE mode (+-12, +-24, or +-48 semitones, default +-48 per MPE spec)" };
const Key slideMode { "Slide_Mode", "Slide mode for MPE CC74: 0=Absolute (0-1), 1=Relative Bipolar (-1 to +1), 2=Relative Unipolar (0-1 rectified)" };
const Key slideFullRange { "Slide_Dynamic_Full_Range",
                           "Dynamic full range: scales each note's strike point to give full \xc2\xb1" "1 range in available space (relative modes only)" };
const Key showDemo { "Show_Demo_Banks", "Show demo/tutorial preset banks in browser" };
const Key showDev { "Show_Dev_Banks", "Show development/testing preset banks in browser" };
const Key showBeta { "Show_Beta_Banks", "Show beta/experimental preset banks in browser" };
const Key dontShowMpePopup { "Dont_Show_MPE_Popup", "Don't show MPE configuration info popup when enabling MPE mode" };
const Key godMode { "GodMode", nullptr };
} // namespace keys

const juce::Identifier valueAttribute { "value" };
const juce::Identifier commentAttribute { "comment" };

juce::String textOf (const char* utf8) { return utf8 == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (utf8)); }

struct QualityPreset
{
    int arraySize;
    int refreshRate;
    float alpha;
};

constexpr int kManualQuality = -1;
constexpr int kMaxQuality = 4;
constexpr int kPresetPoints = 1000;
constexpr QualityPreset qualityPresets[kMaxQuality + 1] = {
    { 1000, 20, 0.3f },
    { 2000, 20, 0.2f },
    { 1000, 25, 0.3f },
    { 2500, 25, 0.2f },
    { 5000, 30, 0.1f },
};

juce::XmlElement* findKey (juce::XmlElement& root, const Key& key)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (key.name))
            return child;

    return nullptr;
}

// The framework's integer reading (white space, an optional '-', digits up to
// the first non-digit, none giving 0), but saturating instead of wrapping, so
// a huge number lands on the nearer limit rather than anywhere.
juce::int64 readLeadingInteger (const juce::String& text)
{
    constexpr juce::int64 kSaturation = (juce::int64) 1 << 40;
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (kSaturation, value * 10 + (juce::int64) (*p - '0'));

    return negative ? -value : value;
}

int limitInteger (juce::int64 value, int lowest, int highest)
{
    return (int) juce::jlimit ((juce::int64) lowest, (juce::int64) highest, value);
}

// Every reader finds the key's element, appends it with its default when it is
// missing (asking for a rewrite), and reads its "value".
class KeyReader
{
public:
    KeyReader (juce::XmlElement& rootToRead, bool& rewriteFlag) : root (rootToRead), needsRewrite (rewriteFlag) {}

    juce::XmlElement& element (const Key& key, const std::function<void (juce::XmlElement&, const Key&)>& append)
    {
        if (auto* existing = findKey (root, key))
            return *existing;

        append (root, key);
        needsRewrite = true;
        return *root.getChildElement (root.getNumChildElements() - 1);
    }

    // The element, appended with this default value and the key's comment when missing.
    template <typename Value>
    juce::XmlElement& entry (const Key& key, Value fallback)
    {
        return element (key, [fallback] (auto& parent, auto& k) { ConfigFile::addEntry (parent, k.name, textOf (k.comment), fallback); });
    }

    int integer (const Key& key, int fallback, int lowest, int highest, int whenNoValue)
    {
        auto& e = entry (key, fallback);

        if (! e.hasAttribute (valueAttribute.toString()))
            return limitInteger (whenNoValue, lowest, highest);

        return limitInteger (readLeadingInteger (e.getStringAttribute (valueAttribute)), lowest, highest);
    }

    // 0 or 1: above 0 gives 1, anything else 0.
    int binaryChoice (const Key& key, int fallback)
    {
        auto& e = entry (key, fallback);

        if (! e.hasAttribute (valueAttribute.toString()))
            return fallback;

        return readLeadingInteger (e.getStringAttribute (valueAttribute)) > 0 ? 1 : 0;
    }

    bool flag (const Key& key, bool fallback, bool whenNoValue)
    {
        return entry (key, fallback).getBoolAttribute (valueAttribute, whenNoValue);
    }

    // Non-finite text ("nan", "inf", 1e999) is not a number: the default counts.
    float real (const Key& key, float fallback, float lowest, float highest)
    {
        auto& e = entry (key, (double) fallback);

        if (! e.hasAttribute (valueAttribute.toString()))
            return juce::jlimit (lowest, highest, fallback);

        const auto stored = e.getDoubleAttribute (valueAttribute);

        if (! std::isfinite (stored))
            return juce::jlimit (lowest, highest, fallback);

        // Limited in double first, so that narrowing never overflows a float.
        const auto narrowed = (float) juce::jlimit ((double) lowest, (double) highest, stored);
        return juce::jlimit (lowest, highest, narrowed);
    }

    juce::String text (const Key& key, const juce::String& fallback)
    {
        return entry (key, fallback).getStringAttribute (valueAttribute, fallback);
    }

private:
    juce::XmlElement& root;
    bool& needsRewrite;
};

// The comment goes first, then the value, as a person reading the file expects.
template <typename Value>
juce::XmlElement* appendEntry (juce::XmlElement& parent, const juce::String& key, const juce::String& comment, const Value& value)
{
    auto* child = parent.createNewChildElement (key);
    child->setAttribute (commentAttribute, comment);
    child->setAttribute (valueAttribute, value);
    return child;
}

bool writeXml (const juce::XmlElement& xml, const juce::File& file)
{
    // The framework writes into a temporary file beside the target, syncs it and
    // renames it over the target, so a crash mid-save leaves the old file whole.
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return xml.writeTo (file, format);
}
// Moves a settings file that did not parse to "<name>.bad" beside it, replacing an
// earlier one. True when nothing is left at the path to lose: no file, an empty one,
// or one that is now kept.
bool keepUnusableFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.exists())
        return true;

    if (file.isDirectory())
        return false;

    // Renamed, never opened: neither its size nor its kind (a pipe) matters.
    if (file.existsAsFile() && file.getSize() == 0)
        return true;

    return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".bad"));
}
} // namespace

ConfigFile::ConfigFile()
{
    configFolder = ZYOPaths::rootFolder();
    load();
}

ConfigFile::~ConfigFile() = default;

juce::File ConfigFile::getConfigFilePath() const
{
    return configFolder.getChildFile (fileBaseName + "." + fileExtension);
}

void ConfigFile::applyQualityPreset (int quality)
{
    if (quality < 0 || quality > kMaxQuality)
        return;

    const auto& preset = qualityPresets[quality];
    chaosGraphArraySize = preset.arraySize;
    chaosGraphRefreshRate = preset.refreshRate;
    chaosGraphAlpha = preset.alpha;
    chaosGraphPseudoOscilloscopePoints = kPresetPoints;
}

void ConfigFile::load()
{
    if (configFolder.getFullPathName().isEmpty() || ! configFolder.exists())
        configFolder.createDirectory();

    const auto file = getConfigFilePath();
    juce::String text;

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile() && TextFileReader::read (file, kMaxFileBytes, text))
    {
        // Parsed from text, never from the file: no external entities are resolved.
        if (auto root = DocumentParser::parseXml (text))
        {
            bool needsRewrite = false;
            readDocument (*root, needsRewrite);

            if (needsRewrite)
                writeXml (*root, file);

            return;
        }
    }

    // Missing, unreadable or not XML: a fresh file with the defaults. The
    // record's visualisation settings follow its quality preset, as they would
    // when this file is read at the next start. A file that is there but could
    // not be used is kept beside first, so a hand edit gone wrong loses nothing;
    // when it cannot be kept, it is not overwritten either.
    if (keepUnusableFile (file))
        if (auto xml = createDefaultXml())
            writeXml (*xml, file);

    applyQualityPreset (chaosGraphPresetQuality);
}

void ConfigFile::readDocument (juce::XmlElement& root, bool& needsRewrite)
{
    KeyReader reader (root, needsRewrite);

    {
        auto& e = reader.entry (keys::version, juce::String (kVersion));

        if (e.getStringAttribute (valueAttribute) != kVersion)
        {
            e.setAttribute (valueAttribute, kVersion);
            needsRewrite = true;
        }
    }

    {
        auto& e = reader.entry (keys::presetQuality, chaosGraphPresetQuality);
        const auto stored = e.hasAttribute (valueAttribute.toString()) ? readLeadingInteger (e.getStringAttribute (valueAttribute))
                                                                        : (juce::int64) Defaults::chaosGraphPresetQuality;
        chaosGraphPresetQuality = stored < 0 ? kManualQuality : (int) juce::jmin ((juce::int64) kMaxQuality, stored);
    }

    if (chaosGraphPresetQuality == kManualQuality)
    {
        // Array size first: it bounds the point count.
        chaosGraphArraySize = reader.integer (keys::arraySize, Defaults::chaosGraphArraySize, 250, 15000, Defaults::chaosGraphArraySize);
        chaosGraphRefreshRate = reader.integer (keys::refreshRate, Defaults::chaosGraphRefreshRate, 5, 240, Defaults::chaosGraphRefreshRate);
        chaosGraphAlpha = reader.real (keys::alpha, Defaults::chaosGraphAlpha, 0.01f, 1.0f);
        chaosGraphPseudoOscilloscopePoints = reader.integer (keys::points, Defaults::chaosGraphPseudoOscilloscopePoints, 100,
                                                             chaosGraphArraySize, Defaults::chaosGraphPseudoOscilloscopePoints);
    }
    else
    {
        // A preset decides; the manual keys are only kept present for hand editing.
        reader.integer (keys::arraySize, Defaults::chaosGraphArraySize, 250, 15000, Defaults::chaosGraphArraySize);
        reader.integer (keys::refreshRate, Defaults::chaosGraphRefreshRate, 5, 240, Defaults::chaosGraphRefreshRate);
        reader.real (keys::alpha, Defaults::chaosGraphAlpha, 0.01f, 1.0f);
        reader.integer (keys::points, Defaults::chaosGraphPseudoOscilloscopePoints, 100, 15000, Defaults::chaosGraphPseudoOscilloscopePoints);
        applyQualityPreset (chaosGraphPresetQuality);
    }

    generalOversamplingFactor = reader.integer (keys::oversamplingFactor, Defaults::generalOversamplingFactor, 0, 4, Defaults::generalOversamplingFactor);
    generalOversamplingSampleRateLimit = reader.integer (keys::oversamplingLimit, Defaults::generalOversamplingSampleRateLimit, 0, 8000000,
                                                         Defaults::generalOversamplingSampleRateLimit);
    modulationSampleRate = reader.integer (keys::modulationRate, Defaults::modulationSampleRate, 256, 2048, Defaults::modulationSampleRate);

    {
        auto& e = reader.element (keys::sparks, [] (auto& parent, auto& k) { parent.createNewChildElement (k.name)->setAttribute (valueAttribute, "1"); });
        sparksAndGlitter = e.getBoolAttribute (valueAttribute, Defaults::sparksAndGlitter);
    }

    pitchCompensationRounds = reader.integer (keys::pitchRounds, Defaults::pitchCompensationRounds, 1, 100, Defaults::pitchCompensationRounds);
    pitchCompensationFilterMode = reader.binaryChoice (keys::pitchFilterMode, Defaults::pitchCompensationFilterMode);
    aggressiveOscillatorsBypass = reader.flag (keys::aggressiveBypass, Defaults::aggressiveOscillatorsBypass, Defaults::aggressiveOscillatorsBypass);
    lockIconStyle = reader.binaryChoice (keys::lockIconStyle, Defaults::lockIconStyle);
    username = reader.text (keys::username, Defaults::username);

    // Never appended: a file without it stays as it is.
    if (auto* e = findKey (root, keys::godMode))
        godMode = e->getBoolAttribute (valueAttribute, Defaults::godMode);

    themeName = reader.text (keys::themeName, Defaults::themeName);
    screenScale = reader.real (keys::screenScale, Defaults::screenScale, 0.5f, 1.5f);
    mpeMode = reader.flag (keys::mpeMode, Defaults::mpeMode, Defaults::mpeMode);
    openGLEnabled = reader.flag (keys::openGL, Defaults::openGLEnabled, Defaults::openGLEnabled);
    classicMidiPitchBendRange = reader.integer (keys::classicBend, Defaults::classicMidiPitchBendRange, 1, 24, Defaults::classicMidiPitchBendRange);
    mpePitchBendRange = reader.integer (keys::mpeBend, Defaults::mpePitchBendRange, 12, 48, 24);
    slideMode = reader.integer (keys::slideMode, Defaults::slideMode, 0, 2, Defaults::slideMode);
    slideDynamicFullRange = reader.flag (keys::slideFullRange, Defaults::slideDynamicFullRange, Defaults::slideDynamicFullRange);
    showDemoBanks = reader.flag (keys::showDemo, Defaults::showDemoBanks, true);
    showDevBanks = reader.flag (keys::showDev, Defaults::showDevBanks, Defaults::showDevBanks);
    showBetaBanks = reader.flag (keys::showBeta, Defaults::showBetaBanks, Defaults::showBetaBanks);
    dontShowMpePopup = reader.flag (keys::dontShowMpePopup, Defaults::dontShowMpePopup, Defaults::dontShowMpePopup);
}

std::unique_ptr<juce::XmlElement> ConfigFile::buildXml (bool withRecordValues) const
{
    auto xml = std::make_unique<juce::XmlElement> ("Config");
    auto& root = *xml;
    const auto comment = [] (const Key& k) { return textOf (k.comment); };
    const auto pick = [withRecordValues] (auto recordValue, auto defaultValue) { return withRecordValues ? recordValue : defaultValue; };

    addEntry (root, keys::version.name, comment (keys::version), juce::String (kVersion));
    addEntry (root, keys::presetQuality.name, comment (keys::presetQuality), chaosGraphPresetQuality);
    addEntry (root, keys::arraySize.name, comment (keys::arraySize), pick (chaosGraphArraySize, Defaults::chaosGraphArraySize));
    addEntry (root, keys::refreshRate.name, comment (keys::refreshRate), pick (chaosGraphRefreshRate, Defaults::chaosGraphRefreshRate));
    addEntry (root, keys::alpha.name, comment (keys::alpha), (double) pick (chaosGraphAlpha, Defaults::chaosGraphAlpha));
    addEntry (root, keys::points.name, comment (keys::points),
              pick (chaosGraphPseudoOscilloscopePoints, Defaults::chaosGraphPseudoOscilloscopePoints));
    addEntry (root, keys::aggressiveBypass.name, comment (keys::aggressiveBypass),
              pick (aggressiveOscillatorsBypass.load(), Defaults::aggressiveOscillatorsBypass));
    addEntry (root, keys::oversamplingFactor.name, comment (keys::oversamplingFactor),
              pick (generalOversamplingFactor, Defaults::generalOversamplingFactor));
    addEntry (root, keys::oversamplingLimit.name, comment (keys::oversamplingLimit),
              pick (generalOversamplingSampleRateLimit, Defaults::generalOversamplingSampleRateLimit));
    addEntry (root, keys::modulationRate.name, comment (keys::modulationRate), pick (modulationSampleRate, Defaults::modulationSampleRate));
    root.createNewChildElement (keys::sparks.name)->setAttribute (valueAttribute, (int) pick (sparksAndGlitter, Defaults::sparksAndGlitter));
    addEntry (root, keys::pitchRounds.name, comment (keys::pitchRounds), pick (pitchCompensationRounds, Defaults::pitchCompensationRounds));
    addEntry (root, keys::pitchFilterMode.name, comment (keys::pitchFilterMode),
              pick (pitchCompensationFilterMode, Defaults::pitchCompensationFilterMode));
    addEntry (root, keys::lockIconStyle.name, comment (keys::lockIconStyle), pick (lockIconStyle, Defaults::lockIconStyle));
    addEntry (root, keys::username.name, comment (keys::username), pick (username, juce::String (Defaults::username)));
    addEntry (root, keys::themeName.name, comment (keys::themeName), pick (themeName, juce::String (Defaults::themeName)));
    addEntry (root, keys::screenScale.name, comment (keys::screenScale), (double) pick (screenScale, Defaults::screenScale));
    addEntry (root, keys::mpeMode.name, comment (keys::mpeMode), pick (mpeMode.load(), Defaults::mpeMode));
    addEntry (root, keys::openGL.name, comment (keys::openGL), pick (openGLEnabled, Defaults::openGLEnabled));
    addEntry (root, keys::classicBend.name, comment (keys::classicBend), pick (classicMidiPitchBendRange.load(), Defaults::classicMidiPitchBendRange));
    addEntry (root, keys::mpeBend.name, comment (keys::mpeBend), pick (mpePitchBendRange.load(), Defaults::mpePitchBendRange));
    addEntry (root, keys::slideMode.name, comment (keys::slideMode), pick (slideMode.load(), Defaults::slideMode));
    addEntry (root, keys::slideFullRange.name, comment (keys::slideFullRange), pick (slideDynamicFullRange.load(), Defaults::slideDynamicFullRange));
    addEntry (root, keys::showDemo.name, comment (keys::showDemo), pick (showDemoBanks, Defaults::showDemoBanks));
    addEntry (root, keys::showDev.name, comment (keys::showDev), pick (showDevBanks, Defaults::showDevBanks));
    addEntry (root, keys::showBeta.name, comment (keys::showBeta), pick (showBetaBanks, Defaults::showBetaBanks));
    addEntry (root, keys::dontShowMpePopup.name, comment (keys::dontShowMpePopup), pick (dontShowMpePopup, Defaults::dontShowMpePopup));

    if (withRecordValues)
        root.createNewChildElement (keys::godMode.name)->setAttribute (valueAttribute, godMode ? 1 : 0);

    return xml;
}

std::unique_ptr<juce::XmlElement> ConfigFile::createDefaultXml() const
{
    return buildXml (false);
}

bool ConfigFile::save()
{
    // Every value, including the pitch-compensation and lock-icon settings, comes
    // from the record: hand-set values survive a save.
    const auto xml = buildXml (true);
    return writeXml (*xml, getConfigFilePath());
}

juce::XmlElement* ConfigFile::addEntry (juce::XmlElement& parent, const juce::String& key, const juce::String& comment, bool value)
{
    return addEntry (parent, key, comment, value ? 1 : 0);
}

juce::XmlElement* ConfigFile::addEntry (juce::XmlElement& parent, const juce::String& key, const juce::String& comment, int value)
{
    return appendEntry (parent, key, comment, value);
}

juce::XmlElement* ConfigFile::addEntry (juce::XmlElement& parent, const juce::String& key, const juce::String& comment, double value)
{
    return appendEntry (parent, key, comment, value);
}

juce::XmlElement* ConfigFile::addEntry (juce::XmlElement& parent, const juce::String& key, const juce::String& comment, const juce::String& value)
{
    return appendEntry (parent, key, comment, value);
}
} // namespace zyo
