/*
 * Asks a server for the latest release and keeps the answer in a JSON file, from which later calls
 * tell whether a check is due and whether a newer version exists. A check fetches over HTTPS,
 * parses the body, and writes the file only when the answer names a version and a download address
 * that passes the filter. The questions asked afterwards read that file and never the network.
 * Failures end as empty results rather than errors, so a caller can't tell a failed check from one
 * that brought nothing.
 */
#include "services/UpdateCheck.h"

#include "services/DocumentParser.h"
#include "services/ExternalText.h"
#include "services/TextFileReader.h"
#include "services/ZYOPaths.h"

namespace zyo
{
namespace version
{
namespace
{
    constexpr juce::int64 kCheckIntervalMs = 604800000; // seven days

    // The order matches the field list in fieldFor, entry by entry, and both loops over the keys
    // run to 6: a new key needs all of these changed together.
    const char* const kAnswerKeys[] = { "latest_version", "download_url", "checksum",
                                        "platform", "release_date", "release_notes" };

    // The pointer leads into info and lives only as long as it does; index must be 0 to 5, as
    // nothing checks it here.
    std::string* fieldFor (VersionInfo& info, int index)
    {
        std::string* fields[] = { &info.latest_version, &info.download_url, &info.checksum,
                                  &info.platform, &info.release_date, &info.release_notes };
        return fields[index];
    }

    // Serves both the server's answer and the cached copy, which share the same keys. A missing
    // key leaves its field empty, and a number is taken as its text.
    VersionInfo readAnswerFields (const juce::var& object)
    {
        VersionInfo info;
        for (int i = 0; i < 6; ++i)
        {
            const auto& value = object[kAnswerKeys[i]];
            if (! value.isVoid() && ! value.isUndefined())
                *fieldFor (info, i) = value.toString().toStdString();
        }
        return info;
    }

    juce::File versionFile()
    {
        return juce::File (ExternalText::fromBytes (getVersionFilePath()));
    }

    bool writeCache (const VersionInfo& info)
    {
        auto response = std::make_unique<juce::DynamicObject>();
        response->setProperty ("product", "zyo");
        // fieldFor needs a non-const object, hence the copy.
        VersionInfo copy = info;
        for (int i = 0; i < 6; ++i)
            response->setProperty (kAnswerKeys[i], ExternalText::fromBytes (*fieldFor (copy, i)));

        auto root = std::make_unique<juce::DynamicObject>();
        // The var takes over the released object by reference count, so nothing here deletes it.
        root->setProperty ("server_response", juce::var (response.release()));
        root->setProperty ("last_check_timestamp", juce::Time::getCurrentTime().toISO8601 (true));

        const auto text = juce::JSON::toString (juce::var (root.release()), false, 15);
        const auto file = versionFile();
        // create() also succeeds when the file already exists, so this stops only where no file
        // can be made.
        if (file.isDirectory() || ! file.create())
            return false;
        return file.replaceWithText (text, false, false, "\r\n");
    }
} // namespace

// Has a side effect: the folder is created when absent, even if the caller only wants to read.
std::string getVersionFilePath()
{
    const auto folder = ZYOPaths::applicationDataFolder().getChildFile ("ZYO");
    if (! folder.exists())
        folder.createDirectory();
    return folder.getChildFile (".version").getFullPathName().toStdString();
}

std::string readVersionFile()
{
    try
    {
        // The stored document adds a wrapper, a timestamp and indentation to the answer, so its
        // cap is four times that of a response body.
        juce::String text;
        if (! TextFileReader::read (versionFile(), maxBodyBytes * 4, text))
            return {};
        return text.toStdString();
    }
    catch (...)
    {
        return {};
    }
}

bool isUpdateCheckDue()
{
    return isUpdateCheckDue (juce::Time::currentTimeMillis());
}

// A file that is missing, empty or not a JSON object counts as due, so a damaged cache leads to a
// new check.
bool isUpdateCheckDue (juce::int64 nowMillis)
{
    if (! versionFile().existsAsFile())
        return true;

    const auto text = readVersionFile();
    if (text.empty())
        return true;

    const auto parsed = DocumentParser::parseJson (ExternalText::fromBytes (text));
    if (! parsed.isObject())
        return true;

    const auto stamp = parsed["last_check_timestamp"];
    const auto stampText = (stamp.isVoid() || stamp.isUndefined()) ? juce::String() : stamp.toString();
    // A stamp that is absent or unreadable gives time 0, the epoch, which lies far more than seven
    // days back and so makes the check due.
    const auto stampMillis = juce::Time::fromISO8601 (stampText).toMilliseconds();
    return nowMillis - stampMillis > kCheckIntervalMs;
}

juce::URL makeRequestUrl (const std::string& channel, const std::string& platform)
{
    return juce::URL (juce::String (ZYO_UPDATE_ENDPOINT) + "/api/versions/zyo?channel="
                      + juce::String (channel) + "&os=" + juce::String (platform));
}

juce::String makeRequestHeaders()
{
    return juce::String ("Accept: application/json\r\n") + "User-Agent: ZYO/" + programVersion + "\r\n";
}

void checkForUpdates (std::string channel, std::string platform)
{
    // No stream callback is passed, so nobody is told of the stream while this fetch runs.
    checkForUpdates (channel, platform, [] (const juce::URL& url, const juce::String& headers)
                     { return fetchOverHttps (url, headers, {}); });
}

void checkForUpdates (const std::string& channel, const std::string& platform, const Fetcher& fetch)
{
    VersionInfo info;
    try
    {
        const auto body = fetch (makeRequestUrl (channel, platform), makeRequestHeaders());
        if (body.has_value())
        {
            const auto parsed = DocumentParser::parseJson (ExternalText::fromBytes (*body));
            if (parsed.isObject())
                info = readAnswerFields (parsed);
        }
    }
    catch (...)
    {
    }

    // Returning before the write keeps the previous cache and its timestamp, so after a failed
    // check the next one is still due as before.
    if (info.latest_version.empty() || info.download_url.empty())
        return;

    // An address we would not open is not worth announcing.
    if (! isSafeDownloadUrl (info.download_url))
        return;

    try
    {
        writeCache (info);
    }
    catch (...)
    {
    }
}

VersionInfo readCachedVersionInfo()
{
    VersionInfo info;
    try
    {
        const auto text = readVersionFile();
        if (text.empty())
            return info;
        const auto parsed = DocumentParser::parseJson (ExternalText::fromBytes (text));
        if (parsed.isObject() && parsed["server_response"].isObject())
            info = readAnswerFields (parsed["server_response"]);
    }
    catch (...)
    {
    }
    return info;
}

// Splits at the dots: "1.4.2" gives 1, 4, 2. A part that doesn't start with a number, or is too
// large for an int, counts as 0, so "2.x" gives 2, 0; "3beta" gives 3. Empty text gives no
// numbers.
std::vector<int> parseVersionNumbers (const std::string& text)
{
    std::vector<int> numbers;
    size_t start = 0;
    while (start < text.size())
    {
        const auto dot = text.find ('.', start);
        const auto part = text.substr (start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        try
        {
            value = std::stoi (part);
        }
        catch (...)
        {
            value = 0;
        }
        numbers.push_back (value);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return numbers;
}

bool isUpdateAvailable()
{
    const auto info = readCachedVersionInfo();
    if (info.latest_version.empty() || info.download_url.empty())
        return false;

    auto running = parseVersionNumbers (programVersion);
    auto cached = parseVersionNumbers (info.latest_version);
    // The shorter version is padded with zeros, so 1.2 equals 1.2.0. The first differing number
    // decides, compared as a number: 1.10 is newer than 1.9.
    const auto length = std::max (running.size(), cached.size());
    running.resize (length, 0);
    cached.resize (length, 0);
    for (size_t i = 0; i < length; ++i)
        if (running[i] != cached[i])
            return cached[i] > running[i];
    return false;
}

bool isHttpsUrl (const juce::String& url)
{
    if (! url.startsWithIgnoreCase ("https://"))
        return false;
    const juce::URL parsed (url);
    return parsed.getDomain().isNotEmpty();
}

bool isSafeDownloadUrl (const std::string& url)
{
    const auto text = ExternalText::fromBytes (url);
    if (! isHttpsUrl (text))
        return false;
    // Refuses blanks, control characters and the listed punctuation. That includes the ampersand,
    // so an address with two query parameters, such as "?a=1&b=2", is turned down.
    for (auto c : text)
    {
        if (c <= 0x20 || c == 0x7f || juce::String ("\"'`$;|&<>\\(){}[]!*^").containsChar (c))
            return false;
    }
    return true;
}

std::optional<juce::MemoryBlock> fetchOverHttps (const juce::URL& firstUrl,
                                                const juce::String& extraHeaders,
                                                const std::function<void (juce::WebInputStream*)>& onStreamChanged)
{
    auto url = firstUrl;
    // Allows one request more than maxRedirects; if the last one is answered with a redirect too,
    // the loop ends and nothing is returned.
    for (int redirects = 0; redirects <= maxRedirects; ++redirects)
    {
        if (! isHttpsUrl (url.toString (true)))
            return std::nullopt;

        juce::WebInputStream stream (url, false);
        // The stream follows no redirect itself, so each new address comes back to this loop and
        // must pass the HTTPS test first.
        stream.withExtraHeaders (extraHeaders)
            .withConnectionTimeout (connectionTimeoutMs)
            .withNumRedirectsToFollow (0);

        // The callback gets a pointer to a local stream, valid only until it is called again with
        // null. Each return below calls forget first, as does a redirect, before the stream is
        // destroyed.
        if (onStreamChanged)
            onStreamChanged (&stream);
        const auto forget = [&] { if (onStreamChanged) onStreamChanged (nullptr); };

        if (! stream.connect (nullptr))
        {
            forget();
            return std::nullopt;
        }

        const int status = stream.getStatusCode();
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
        {
            const auto headers = stream.getResponseHeaders();
            juce::String location;
            for (int i = 0; i < headers.size(); ++i)
                if (headers.getAllKeys()[i].equalsIgnoreCase ("location"))
                    location = headers.getAllValues()[i].trim();
            forget();
            // A missing or relative Location fails this test, so only a full https address is
            // followed.
            if (! isHttpsUrl (location))
                return std::nullopt;
            url = juce::URL (location);
            continue;
        }

        if (status != 200)
        {
            forget();
            return std::nullopt;
        }

        juce::MemoryBlock body;
        // Reading one byte past the cap tells a body of exactly maxBodyBytes, which is accepted,
        // from a longer one, which is refused instead of cut short.
        const auto read = stream.readIntoMemoryBlock (body, maxBodyBytes + 1);
        forget();
        if (read > (size_t) maxBodyBytes)
            return std::nullopt;
        return body;
    }
    return std::nullopt;
}
} // namespace version
} // namespace zyo
