#include "browser/VoiceOrientationHold.h"

namespace zyo
{
VoiceOrientationHold::VoiceOrientationHold (PresetManager& m) : manager (m) {}

void VoiceOrientationHold::hold()
{
    if (! manager.readVoiceQuaternion)
        return;

    for (size_t v = 0; v < snapshot.size(); ++v)
        if (auto* voice = manager.voices[v])
            snapshot[v] = manager.readVoiceQuaternion (*voice);

    held = true;
}

juce::XmlElement* VoiceOrientationHold::saveWithHeldOrientation (const std::function<juce::XmlElement*()>& save)
{
    if (! held || ! manager.readVoiceQuaternion)
    {
        held = false;
        return save();
    }

    auto live = manager.readVoiceQuaternion;
    manager.readVoiceQuaternion = [this, live] (zyo::ZYOVoice& voice)
    {
        for (size_t v = 0; v < snapshot.size(); ++v)
            if (manager.voices[v] == &voice)
                return snapshot[v];

        return live (voice);
    };

    auto* result = save();
    manager.readVoiceQuaternion = std::move (live);
    held = false;
    return result;
}
} // namespace zyo
