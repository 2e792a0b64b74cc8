/*
 * Takes a snapshot of the voice quaternions in hold() and, during the next save, swaps the
 * manager's reader callback for one that answers from it.
 */
#include "browser/VoiceOrientationHold.h"

namespace zyo
{
VoiceOrientationHold::VoiceOrientationHold (PresetManager& m) : manager (m) {}

void VoiceOrientationHold::hold()
{
    if (! manager.readVoiceQuaternion)
        return;

    for (size_t v = 0; v < snapshot.size(); ++v)
        snapshot[v] = manager.readVoiceQuaternion ((int) v);

    held = true;
}

juce::XmlElement* VoiceOrientationHold::saveWithHeldOrientation (const std::function<juce::XmlElement*()>& save)
{
    // With no hold taken, the save runs on live values.
    if (! held || ! manager.readVoiceQuaternion)
    {
        held = false;
        return save();
    }

    // The copy serves indices outside the snapshot and is put back once the save returns.
    auto live = manager.readVoiceQuaternion;
    manager.readVoiceQuaternion = [this, live] (int voiceIndex) -> std::optional<VoiceQuaternion>
    {
        if (voiceIndex >= 0 && (size_t) voiceIndex < snapshot.size())
            return snapshot[(size_t) voiceIndex];

        return live (voiceIndex);
    };

    auto* result = save();
    manager.readVoiceQuaternion = std::move (live);
    held = false;
    return result;
}
} // namespace zyo
