#pragma once

#include <functional>

namespace zyo
{
// What the standalone application tells the editor about its audio output. The program's entry
// point fills it in once when it runs as the standalone; in a plug-in both stay empty. Message thread.
struct AudioOutputStatus
{
    // True while an output device is open with at least one active output channel.
    std::function<bool()> isOutputOpen;
    // Opens the standalone's audio settings.
    std::function<void()> showAudioSettings;
};

AudioOutputStatus& audioOutputStatus();
} // namespace zyo
