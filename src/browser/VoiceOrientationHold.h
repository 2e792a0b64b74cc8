#pragma once

#include <array>
#include <functional>
#include <optional>

#include "presets/PresetManager.h"

namespace zyo
{
// Holds every voice's oscillator orientation from the moment the user asks to
// save, so the preset records that moment however long the save dialog stays
// open.
class VoiceOrientationHold
{
public:
    explicit VoiceOrientationHold (PresetManager& manager);

    void hold();
    void release() noexcept { held = false; }
    bool isHeld() const noexcept { return held; }

    // Runs a save of the manager with the held orientations standing in for the
    // live ones, then releases them.
    juce::XmlElement* saveWithHeldOrientation (const std::function<juce::XmlElement*()>& save);

private:
    PresetManager& manager;
    std::array<std::optional<VoiceQuaternion>, PresetManager::numVoices> snapshot {};
    bool held = false;
};
} // namespace zyo
