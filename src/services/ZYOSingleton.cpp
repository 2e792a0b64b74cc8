/*
 * Builds and tears down the process-wide object and routes its log lines. Construction opens the
 * logs before it fills the filter-mode table, because loading the custom banks reports through
 * logMessage. Each log has its own memory of recent lines and file size, which logMessage consults
 * under one lock to drop repeats. Look-and-feels are handed in from outside, kept in an array
 * indexed by slot and destroyed in a fixed order.
 */
#include "services/ZYOSingleton.h"

#include "common/LazyInstance.h"
#include "services/FilterBankLoader.h"
#include "services/ZYOPaths.h"

namespace zyo
{
namespace
{
// 131072 bytes for each log. FileLogger applies this when it opens the file, trimming older text;
// it is no cap on growth while running.
constexpr juce::int64 kMaxLogFileBytes = 128 * 1024;

LazyInstance<ZYOSingleton>& holder()
{
    // A function-local static: ready before the first request, whatever the
    // order of static initialisation.
    static LazyInstance<ZYOSingleton> instance;
    return instance;
}
} // namespace

ZYOSingleton* ZYOSingleton::getInstance()
{
    return holder().get ([] { return new ZYOSingleton(); });
}

ZYOSingleton* ZYOSingleton::getInstanceWithoutCreating() noexcept
{
    return holder().peek();
}

ZYOSingleton::ZYOSingleton()
{
    openLogs();

    filterModes = std::make_unique<juce::Array<XpanderFilterMode>> (XpanderFilterMode::createBuiltInModes());
    loadCustomFilterBanks();

    logMessage ("XpanderFilterBank initialized with " + juce::String (filterModes->size()) + " total modes");
}

ZYOSingleton::~ZYOSingleton()
{
    // Called explicitly because the array's own destructor would go by slot index, not by creation
    // order.
    deleteLookAndFeels();
    holder().clearIfCurrent (this);
    filterModes.reset();
    // Then config, the general log and the loading log, in member order.
}

void ZYOSingleton::openLogs()
{
    // A folder that cannot be created leaves loggers whose writes fail silently.
    const auto folder = ZYOPaths::logsFolder();
    folder.createDirectory();

    loadingLog = std::make_unique<juce::FileLogger> (folder.getChildFile ("LoadingLog.txt"), juce::String(), kMaxLogFileBytes);
    generalLog = std::make_unique<juce::FileLogger> (folder.getChildFile ("genLog.txt"), juce::String(), kMaxLogFileBytes);
}

void ZYOSingleton::loadCustomFilterBanks()
{
    FilterBankLoader::load (ZYOPaths::filterBanksFolder(), *filterModes, [this] (const juce::String& message) { logMessage (message); });
}

void ZYOSingleton::logMessage (juce::String message, bool useGeneralLog)
{
    const auto toLoadingLog = ! useGeneralLog && loadingLog != nullptr;
    auto* log = toLoadingLog ? loadingLog.get() : generalLog.get();
    if (log == nullptr)
        return;

    // One lock spans the repeat test, the write and the size update, so two threads cannot both
    // get the same line admitted.
    const juce::ScopedLock scope (logFilterLock);
    auto& memory = toLoadingLog ? loadingLogMemory : generalLogMemory;

    // A file that shrank was emptied or replaced: what it held is gone, so nothing counts as written.
    if (log->getLogFile().getSize() < memory.size)
        memory.lines.clear();

    // This counter runs from a fixed event rather than the wall clock, so setting the system time
    // does not distort the age of a line.
    if (! memory.lines.admit (message, (juce::int64) juce::Time::getMillisecondCounterHiRes()))
        return;

    log->logMessage (message);
    // The baseline for the next call: with 900 stored, a file found at 0 bytes clears the memory
    // and the same line is written again.
    memory.size = log->getLogFile().getSize();
}

juce::LookAndFeel* ZYOSingleton::getLookAndFeel (LookAndFeelSlot slot) const
{
    const auto index = (std::size_t) slot;
    // The cast to an unsigned type turns a negative slot into a huge index, so one comparison
    // rejects both ends.
    return index < lookAndFeels.size() ? lookAndFeels[index].get() : nullptr;
}

void ZYOSingleton::setLookAndFeel (LookAndFeelSlot slot, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
{
    const auto index = (std::size_t) slot;
    // For a slot out of range the array stays as it is, and the object passed in is destroyed with
    // the parameter.
    if (index < lookAndFeels.size())
        lookAndFeels[index] = std::move (lookAndFeel);
}

bool ZYOSingleton::hasLookAndFeels() const
{
    return getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel) != nullptr;
}

void ZYOSingleton::deleteLookAndFeels()
{
    // The order in which the processor creates them: PIM2 after the LFO.
    using Slot = LookAndFeelSlot;
    static constexpr Slot creationOrder[] = {
        Slot::defaultLookAndFeel,
        Slot::zyoscLookAndFeel,
        Slot::voiceSelectorLookAndFeel,
        Slot::ladderLookAndFeel,
        Slot::xpanderFilterLookAndFeel,
        Slot::westCoastFilterLookAndFeel,
        Slot::outLookAndFeel,
        Slot::vpsLookAndFeel,
        Slot::vcaLookAndFeel,
        Slot::mpeInputLookAndFeel,
        Slot::lfoLookAndFeel,
        Slot::pim2LookAndFeel,
        Slot::presetExplorerLookAndFeel,
        Slot::dualSlopeLookAndFeel,
        Slot::syncTempoDrawerLookAndFeel,
        Slot::spacerLookAndFeel,
        Slot::menuBarLookAndFeel,
        Slot::presetManagerUILookAndFeel,
        Slot::settingsLookAndFeel,
    };
    // Stops the build when the list and the slot count differ in length, so a newly counted slot
    // cannot be forgotten here.
    static_assert (std::size (creationOrder) == kNumLookAndFeelSlots);

    for (auto slot : creationOrder)
        lookAndFeels[(std::size_t) slot].reset();
}
} // namespace zyo
