#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// The settings record and its XML file "conf.etti" in the ZYO folder.
// Loaded once at construction (creating or amending the file); written only
// by save(). Fields are plain public values; the four that the audio thread
// reads while the message thread may change them are relaxed-safe atomics.
class ConfigFile
{
public:
    static constexpr const char* kVersion = "1.2.6.4";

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

    // Settings, in the record's order.
    int chaosGraphPresetQuality = 4;
    int chaosGraphArraySize = 1000;
    int chaosGraphRefreshRate = 20;
    float chaosGraphAlpha = 0.3f;
    int chaosGraphPseudoOscilloscopePoints = 1000;
    int generalOversamplingFactor = 2;
    int generalOversamplingSampleRateLimit = 200000;
    int pitchCompensationRounds = 10;
    int pitchCompensationFilterMode = 1;
    bool sparksAndGlitter = true;
    int lockIconStyle = 0;
    std::atomic<bool> aggressiveOscillatorsBypass { false };
    bool godMode = false;
    juce::String username;
    juce::String themeName { "Default" };
    float screenScale = 1.0f;
    int modulationSampleRate = 512;
    std::atomic<bool> mpeMode { false };
    bool openGLEnabled = true;
    int classicMidiPitchBendRange = 2;
    int mpePitchBendRange = 48;
    std::atomic<int> slideMode { 0 };
    std::atomic<bool> slideDynamicFullRange { false };
    bool showDemoBanks = false;
    bool showDevBanks = false;
    bool showBetaBanks = false;
    bool dontShowMpePopup = false;

    juce::String fileExtension { "etti" };
    juce::String fileBaseName { "conf" };
    juce::File configFolder;

private:
    void load();
    void readDocument (juce::XmlElement& root, bool& needsRewrite);
    void writeDefaultFile();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigFile)
};
