#include "editor/BrowserLauncher.h"

#include "services/UpdateCheck.h"

#include <memory>
#include <vector>

namespace zyo
{
namespace
{
bool startXdgOpen (const juce::String& url)
{
    // Finished children are reaped here, so none stays a zombie for long.
    static std::vector<std::unique_ptr<juce::ChildProcess>> children;
    children.erase (std::remove_if (children.begin(), children.end(),
                                    [] (const auto& child) { return ! child->isRunning(); }),
                    children.end());

    auto child = std::make_unique<juce::ChildProcess>();
    if (! child->start (juce::StringArray { "xdg-open", url }, 0))
        return false;
    children.push_back (std::move (child));
    return true;
}
} // namespace

BrowserStarter& browserStarter()
{
    static BrowserStarter starter { startXdgOpen };
    return starter;
}

bool openDownloadUrl (const juce::String& url)
{
    if (! version::isSafeDownloadUrl (url.toStdString()))
        return false;
    auto& start = browserStarter();
    return start != nullptr && start (url);
}
} // namespace zyo
