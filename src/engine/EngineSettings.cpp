#include "engine/EngineSettings.h"

#include "services/ZYOSingleton.h"

namespace zyo::settings
{
// These run on the audio thread too, which must never build the singleton (building it reads and
// writes files): they only read the one the processor made before audio was prepared, and the
// defaults stand in while there is none (or while it is itself being built).
bool mpeMode()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.mpeMode.load (std::memory_order_relaxed) : ConfigFile::Defaults::mpeMode;
}

int classicPitchBendRange()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.classicMidiPitchBendRange.load (std::memory_order_relaxed) : ConfigFile::Defaults::classicMidiPitchBendRange;
}

int mpePitchBendRange()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.mpePitchBendRange.load (std::memory_order_relaxed) : ConfigFile::Defaults::mpePitchBendRange;
}

bool aggressiveOscillatorsBypass()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.aggressiveOscillatorsBypass.load (std::memory_order_relaxed)
                               : ConfigFile::Defaults::aggressiveOscillatorsBypass;
}

int oversamplingExponent()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.generalOversamplingFactor : ConfigFile::Defaults::generalOversamplingFactor;
}

int oversamplingSampleRateLimit()
{
    const auto* instance = ZYOSingleton::getInstanceWithoutCreating();
    return instance != nullptr ? instance->config.generalOversamplingSampleRateLimit
                               : ConfigFile::Defaults::generalOversamplingSampleRateLimit;
}
} // namespace zyo::settings
