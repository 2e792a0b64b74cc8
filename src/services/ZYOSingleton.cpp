#include "services/ZYOSingleton.h"

#include "services/FilterBankLoader.h"
#include "services/LazyInstance.h"
#include "services/ZYOPaths.h"

namespace
{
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

ZYOSingleton::ZYOSingleton()
{
    openLogs();

    filterModes = std::make_unique<juce::Array<XpanderFilterMode>> (XpanderFilterMode::createBuiltInModes());
    loadCustomFilterBanks();

    logMessage ("XpanderFilterBank initialized with " + juce::String (filterModes->size()) + " total modes");
}

ZYOSingleton::~ZYOSingleton()
{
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
    if (! useGeneralLog && loadingLog != nullptr)
        loadingLog->logMessage (message);
    else if (generalLog != nullptr)
        generalLog->logMessage (message);
}

juce::LookAndFeel* ZYOSingleton::getLookAndFeel (LookAndFeelSlot slot) const noexcept
{
    const auto index = static_cast<std::size_t> (slot);
    return index < lookAndFeels.size() ? lookAndFeels[index].get() : nullptr;
}

void ZYOSingleton::setLookAndFeel (LookAndFeelSlot slot, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
{
    const auto index = static_cast<std::size_t> (slot);
    if (index < lookAndFeels.size())
        lookAndFeels[index] = std::move (lookAndFeel);
}

bool ZYOSingleton::hasLookAndFeels() const noexcept
{
    return getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel) != nullptr;
}

void ZYOSingleton::deleteLookAndFeels()
{
    // The order in which the processor creates them.
    constexpr LookAndFeelSlot order[] = {
        LookAndFeelSlot::defaultLookAndFeel,
        LookAndFeelSlot::zyoscLookAndFeel,
        LookAndFeelSlot::voiceSelectorLookAndFeel,
        LookAndFeelSlot::ladderLookAndFeel,
        LookAndFeelSlot::xpanderFilterLookAndFeel,
        LookAndFeelSlot::westCoastFilterLookAndFeel,
        LookAndFeelSlot::outLookAndFeel,
        LookAndFeelSlot::vpsLookAndFeel,
        LookAndFeelSlot::vcaLookAndFeel,
        LookAndFeelSlot::mpeInputLookAndFeel,
        LookAndFeelSlot::lfoLookAndFeel,
        LookAndFeelSlot::pim2LookAndFeel,
        LookAndFeelSlot::presetExplorerLookAndFeel,
        LookAndFeelSlot::dualSlopeLookAndFeel,
        LookAndFeelSlot::syncTempoDrawerLookAndFeel,
        LookAndFeelSlot::spacerLookAndFeel,
        LookAndFeelSlot::menuBarLookAndFeel,
        LookAndFeelSlot::presetManagerUILookAndFeel,
        LookAndFeelSlot::settingsLookAndFeel,
    };
    static_assert (std::size (order) == numLookAndFeelSlots);

    for (const auto slot : order)
        lookAndFeels[static_cast<std::size_t> (slot)].reset();
}
