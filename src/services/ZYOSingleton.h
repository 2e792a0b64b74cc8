#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "dsp/filters/XpanderFilterMode.h"
#include "services/ConfigFile.h"
#include "services/LookAndFeelSlot.h"
#include "services/RepeatedLineFilter.h"

namespace zyo
{
// The one object per process that holds the settings, the two file logs, the
// Xpander filter-mode table and the look-and-feels shared by every processor.
// Created by the first getInstance(); deleted at framework shutdown; a later
// getInstance() creates a fresh one.
class ZYOSingleton : public juce::DeletedAtShutdown,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Any thread. Null only for a call made from inside the singleton's own construction.
    static ZYOSingleton* getInstance();
    // Any thread. The singleton when it exists, else null; never builds one.
    static ZYOSingleton* getInstanceWithoutCreating() noexcept;

    ~ZYOSingleton() override;

    // Any thread. To the loading log unless useGeneralLog is set or the loading
    // log is missing; then to the general log if it exists; else dropped. A line
    // that log already received less than a minute ago is not written again,
    // unless the file was emptied since.
    void logMessage (juce::String message, bool useGeneralLog = false);

    // Message thread. The look-and-feel in a slot (null when empty or out of range).
    juce::LookAndFeel* getLookAndFeel (LookAndFeelSlot slot) const;
    // Message thread. Replaces (and deletes) the slot's look-and-feel.
    void setLookAndFeel (LookAndFeelSlot slot, std::unique_ptr<juce::LookAndFeel> lookAndFeel);
    // True once the default slot is filled.
    bool hasLookAndFeels() const;
    // Message thread. Deletes every look-and-feel, in the order the processor creates
    // them, and empties every slot.
    void deleteLookAndFeels();

    void parameterChanged (const juce::String&, float) override {}

    std::unique_ptr<juce::FileLogger> loadingLog;
    std::unique_ptr<juce::FileLogger> generalLog;
    ConfigFile config;
    // Built-in modes followed by the custom ones; read-only after construction,
    // read without a lock (also on the audio thread).
    std::unique_ptr<juce::Array<XpanderFilterMode>> filterModes;

private:
    ZYOSingleton();

    void openLogs();
    void loadCustomFilterBanks();

    // What each log received lately, and its size after the last line (guarded by logFilterLock).
    struct LogMemory
    {
        RepeatedLineFilter lines;
        juce::int64 size = 0;
    };
    juce::CriticalSection logFilterLock;
    LogMemory loadingLogMemory, generalLogMemory;

    // Look-and-feels of the panels, owned; filled by the first processor and
    // rebuilt on theme changes (message thread only).
    std::array<std::unique_ptr<juce::LookAndFeel>, kNumLookAndFeelSlots> lookAndFeels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYOSingleton)
};
} // namespace zyo
