#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zyo
{
// Opens an address from the update cache in the user's web browser. Only an address that passes
// the update check's https test is opened, and never through a shell: JUCE's own launcher pastes
// the address into a "/bin/sh -c" line. Returns false when the address was refused or the
// browser could not be started.
bool openDownloadUrl (const juce::String& url);

// What starts the browser with the checked address; tests replace it so no browser opens.
using BrowserStarter = std::function<bool (const juce::String& url)>;
BrowserStarter& browserStarter();
} // namespace zyo
