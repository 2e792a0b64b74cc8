/*
 * Fills in the two callbacks of the shared audio output status, which look up the standalone's
 * holder afresh at each call and so can be installed before its window exists.
 */
#include "app/StandaloneAudioOutput.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "editor/AudioOutputStatus.h"

namespace zyo
{
void installStandaloneAudioOutputStatus()
{
    auto& status = audioOutputStatus();

    status.isOutputOpen = []
    {
        // Before the standalone's window exists nothing is known, and nothing is reported.
        auto* holder = juce::StandalonePluginHolder::getInstance();
        if (holder == nullptr)
            return true;

        // No device, a closed one and one without an active output channel all count as not open,
        // so a device used for input alone does too.
        auto* device = holder->deviceManager.getCurrentAudioDevice();
        return device != nullptr && device->isOpen() && device->getActiveOutputChannels().countNumberOfSetBits() > 0;
    };

    status.showAudioSettings = []
    {
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
            holder->showAudioSettingsDialog();
    };
}
} // namespace zyo
