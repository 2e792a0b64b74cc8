#include "engine/EngineSettings.h"

#include "services/ZYOSingleton.h"

namespace zyo::settings
{
// The singleton is null only while it is itself being built; the defaults stand in then.
bool mpeMode()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.mpeMode.load (std::memory_order_relaxed) : ConfigFile::Defaults::mpeMode;
}

int classicPitchBendRange()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.classicMidiPitchBendRange.load (std::memory_order_relaxed) : ConfigFile::Defaults::classicMidiPitchBendRange;
}

int mpePitchBendRange()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.mpePitchBendRange.load (std::memory_order_relaxed) : ConfigFile::Defaults::mpePitchBendRange;
}

bool aggressiveOscillatorsBypass()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.aggressiveOscillatorsBypass.load (std::memory_order_relaxed)
                               : ConfigFile::Defaults::aggressiveOscillatorsBypass;
}

int oversamplingExponent()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.generalOversamplingFactor : ConfigFile::Defaults::generalOversamplingFactor;
}

int oversamplingSampleRateLimit()
{
    const auto* instance = ZYOSingleton::getInstance();
    return instance != nullptr ? instance->config.generalOversamplingSampleRateLimit
                               : ConfigFile::Defaults::generalOversamplingSampleRateLimit;
}
} // namespace zyo::settings
