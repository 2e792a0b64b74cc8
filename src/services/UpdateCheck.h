#pragma once

#include <juce_core/juce_core.h>

#include "common/ZYOVersion.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zyo
{
namespace version
{
// The cached answer of the update endpoint; empty strings for missing values.
struct VersionInfo
{
    std::string latest_version;
    std::string download_url;
    std::string checksum;
    std::string platform;
    std::string release_date;
    std::string release_notes;
};

inline constexpr const char* programVersion = kVersionString;

// Fetches the body of an https GET, its bytes as they came; nothing when the request failed.
using Fetcher = std::function<std::optional<juce::MemoryBlock> (const juce::URL&, const juce::String& extraHeaders)>;

std::string getVersionFilePath();
std::string readVersionFile();

bool isUpdateCheckDue();
bool isUpdateCheckDue (juce::int64 nowMillis);

// The request address for a channel and platform, under the configured endpoint.
juce::URL makeRequestUrl (const std::string& channel, const std::string& platform);
juce::String makeRequestHeaders();

void checkForUpdates (std::string channel, std::string platform);
void checkForUpdates (const std::string& channel, const std::string& platform, const Fetcher& fetch);

VersionInfo readCachedVersionInfo();
std::vector<int> parseVersionNumbers (const std::string& text);
bool isUpdateAvailable();

// An address that may be handed to the web browser: https, a host, and nothing
// that a shell or a command line could read as more than one word.
bool isSafeDownloadUrl (const std::string& url);

// An https address to follow as a redirect target.
bool isHttpsUrl (const juce::String& url);

// The network side: GET over https only, redirects to https only, status 200
// only, a capped body. `onStreamChanged` is told of each open stream (and of
// null when it closes) so that a shutdown can cancel a request in flight.
std::optional<juce::MemoryBlock> fetchOverHttps (const juce::URL& url,
                                                const juce::String& extraHeaders,
                                                const std::function<void (juce::WebInputStream*)>& onStreamChanged);

inline constexpr int maxBodyBytes = 64 * 1024;
inline constexpr int connectionTimeoutMs = 15000;
inline constexpr int maxRedirects = 5;
} // namespace version
} // namespace zyo
