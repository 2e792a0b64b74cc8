#pragma once

namespace zyo
{
// Tells the editor, through its audio output status, whether the standalone's device manager has
// an output open, and opens the standalone's audio settings for it. Called once, when the program
// runs as the standalone application.
void installStandaloneAudioOutputStatus();
} // namespace zyo
