#pragma once

#include <juce_core/juce_core.h>

#include "common/ZYOVersion.h"

#include <atomic>
#include <memory>

namespace zyo
{
// The settings record and its XML file "conf.etti" in the ZYO folder.
// Loaded once at construction (creating or amending the file); written only
// by save(). Fields are plain public values; the four that the audio thread
// reads while the message thread may change them are relaxed-safe atomics.
class ConfigFile
{
public:
    static constexpr const char* kVersion = kVersionString;

    ConfigFile();
    ~ConfigFile();

    // Writes the whole record (atomically: temporary file, then replace).
    // Returns false when the file could not be written. Does not create the folder.
    bool save();

    // A new "Config" element with every key, its default and its comment;
    // Chaos_Graph_Preset_Quality carries the current chaosGraphPresetQuality.
    std::unique_ptr<juce::XmlElement> createDefaultXml() const;

    static juce::XmlElement* addEntry (juce::XmlElement& parent, const juce::String& key,
                                       const juce::String& comment, bool value);
    static juce::XmlElement* addEntry (juce::XmlElement& parent, const juce::String& key,
                                       const juce::String& comment, int value);
    static juce::XmlElement* addEntry (juce::XmlElement& parent, const juce::String& key,
                                       const juce::String& comment, double value);
    static juce::XmlElement* addEntry (juce::XmlElement& parent, const juce::String& key,
                                       const juce::String& comment, const juce::String& value);

    // The full path of the file that load and save use.
    juce::File getConfigFilePath() const;

    // The value a setting has before anything was loaded, and in a new file.
    struct Defaults
    {
        static constexpr int chaosGraphPresetQuality = 4;
        static constexpr int chaosGraphArraySize = 1000;
        static constexpr int chaosGraphRefreshRate = 20;
        static constexpr float chaosGraphAlpha = 0.3f;
        static constexpr int chaosGraphPseudoOscilloscopePoints = 1000;
        static constexpr int generalOversamplingFactor = 2;
        static constexpr int generalOversamplingSampleRateLimit = 200000;
        static constexpr int pitchCompensationRounds = 10;
        static constexpr int pitchCompensationFilterMode = 1;
        static constexpr bool sparksAndGlitter = true;
        static constexpr int lockIconStyle = 0;
        static constexpr bool aggressiveOscillatorsBypass = false;
        static constexpr bool godMode = false;
        static constexpr const char* username = "";
        static constexpr const char* themeName = "Default";
        static constexpr float screenScale = 1.0f;
        static constexpr int modulationSampleRate = 512;
        static constexpr bool mpeMode = false;
        static constexpr bool openGLEnabled = true;
        static constexpr int classicMidiPitchBendRange = 2;
        static constexpr int mpePitchBendRange = 48;
        static constexpr int slideMode = 0;
        static constexpr bool slideDynamicFullRange = false;
        static constexpr bool showDemoBanks = false;
        static constexpr bool showDevBanks = false;
        static constexpr bool showBetaBanks = false;
        static constexpr bool dontShowMpePopup = false;
    };

    // Settings, in the record's order.
    int chaosGraphPresetQuality = Defaults::chaosGraphPresetQuality;
    int chaosGraphArraySize = Defaults::chaosGraphArraySize;
    int chaosGraphRefreshRate = Defaults::chaosGraphRefreshRate;
    float chaosGraphAlpha = Defaults::chaosGraphAlpha;
    int chaosGraphPseudoOscilloscopePoints = Defaults::chaosGraphPseudoOscilloscopePoints;
    int generalOversamplingFactor = Defaults::generalOversamplingFactor;
    int generalOversamplingSampleRateLimit = Defaults::generalOversamplingSampleRateLimit;
    int pitchCompensationRounds = Defaults::pitchCompensationRounds;
    int pitchCompensationFilterMode = Defaults::pitchCompensationFilterMode;
    bool sparksAndGlitter = Defaults::sparksAndGlitter;
    int lockIconStyle = Defaults::lockIconStyle;
    std::atomic<bool> aggressiveOscillatorsBypass { Defaults::aggressiveOscillatorsBypass };
    bool godMode = Defaults::godMode;
    juce::String username { Defaults::username };
    juce::String themeName { Defaults::themeName };
    float screenScale = Defaults::screenScale;
    int modulationSampleRate = Defaults::modulationSampleRate;
    std::atomic<bool> mpeMode { Defaults::mpeMode };
    bool openGLEnabled = Defaults::openGLEnabled;
    // Read by the audio thread while the settings panel may write them.
    std::atomic<int> classicMidiPitchBendRange { Defaults::classicMidiPitchBendRange };
    std::atomic<int> mpePitchBendRange { Defaults::mpePitchBendRange };
    std::atomic<int> slideMode { Defaults::slideMode };
    std::atomic<bool> slideDynamicFullRange { Defaults::slideDynamicFullRange };
    bool showDemoBanks = Defaults::showDemoBanks;
    bool showDevBanks = Defaults::showDevBanks;
    bool showBetaBanks = Defaults::showBetaBanks;
    bool dontShowMpePopup = Defaults::dontShowMpePopup;

    juce::String fileExtension { "etti" };
    juce::String fileBaseName { "conf" };
    juce::File configFolder;

    // Files larger than this are treated as unreadable.
    static constexpr juce::int64 kMaxFileBytes = 1024 * 1024;

private:
    void load();
    void readDocument (juce::XmlElement& root, bool& needsRewrite);
    void applyQualityPreset (int quality);
    std::unique_ptr<juce::XmlElement> buildXml (bool withRecordValues) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigFile)
};
} // namespace zyo
