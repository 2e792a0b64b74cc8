/*
 * Drives the update check from end to end without a network: a fake endpoint supplies the answer,
 * checkForUpdates judges it and writes the cache file, and the readers decide from that file
 * whether an update exists or a new check is due. The cache file on disk is the state that links
 * these steps, so the fixture removes it around each of its tests. The version parser and the
 * address rules are also tested alone, with tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "services/UpdateCheck.h"
#include "services/UpdateCheckRunner.h"

using namespace zyo;

namespace
{
juce::File cacheFile()
{
    return juce::File (version::getVersionFilePath());
}

// Deletes first, so the text lands in a fresh file even if a folder stood at that path. A failed
// ASSERT leaves only this helper, not the calling test, which then goes on with whatever is on
// disk.
void writeCacheText (const juce::String& text)
{
    auto file = cacheFile();
    file.deleteRecursively();
    ASSERT_TRUE (file.replaceWithText (text));
}

// Writes milliseconds into the stamp, which the one-millisecond step in the weekly test depends
// on.
void writeCacheStampedAt (juce::int64 millis)
{
    writeCacheText ("{\"server_response\": {}, \"last_check_timestamp\": \""
                    + juce::Time (millis).toISO8601 (true) + "\"}");
}

void writeCachedVersion (const juce::String& latest, const juce::String& url = "https://example.invalid/zyo.zip")
{
    writeCacheText ("{\"server_response\": {\"latest_version\": \"" + latest + "\", \"download_url\": \"" + url
                    + "\"}, \"last_check_timestamp\": \"2026-01-01T00:00:00.000Z\"}");
}

// Plays the server's part: it hands out one fixed answer and keeps the address and headers it was
// asked with. An empty optional leaves body empty, which stands for a request that gave no stream.
struct FakeEndpoint
{
    explicit FakeEndpoint (const std::optional<std::string>& answer)
    {
        if (answer.has_value())
            body = juce::MemoryBlock (answer->data(), answer->size());
    }

    // Exactly the answer's bytes: no terminating zero after them.
    std::optional<juce::MemoryBlock> body;
    juce::String requestedUrl;
    juce::String requestedHeaders;

    version::Fetcher fetcher()
    {
        // The lambda holds this, so the endpoint must outlive every call of the fetcher made from
        // it.
        return [this] (const juce::URL& url, const juce::String& headers)
        {
            // Passing true keeps the query parameters in the text, so channel and os can be
            // checked too.
            requestedUrl = url.toString (true);
            requestedHeaders = headers;
            return body;
        };
    }
};

// Removes the cache path recursively before and after each test, since one test puts a folder
// there instead of a file.
class UpdateCheck : public ::testing::Test
{
protected:
    void SetUp() override { cacheFile().deleteRecursively(); }
    void TearDown() override { cacheFile().deleteRecursively(); }
};
} // namespace

// Each part between dots is read as far as its digits go: leading blanks and a minus sign are
// accepted, and text after the number is dropped. A part with no leading number, an empty part in
// the middle or a number too large for an int gives 0, while an empty part at the end gives
// nothing. So "1..9" becomes 1, 0, 9 but "1.2." becomes 1, 2.
TEST (UpdateCheckVersions, ParsesNumbersLikeTheStandardConversion)
{
    const std::vector<std::pair<std::string, std::vector<int>>> cases {
        { "1.2.6.4", { 1, 2, 6, 4 } },
        { "2.0-beta", { 2, 0 } },
        { "7-beta", { 7 } },
        { "v2.0", { 0, 0 } },
        { "1..9", { 1, 0, 9 } },
        { "1.2.", { 1, 2 } },
        { "", {} },
        { " 3.-4", { 3, -4 } },
        { "99999999999.1", { 0, 1 } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (version::parseVersionNumbers (text), expected) << text;
}

// The running version is 1.2.6.4. Numbers are compared from the left, and the first difference
// decides: 1.3 wins at the second number, while "1..9" reads as 1, 0, 9 and loses there. If one
// list is the start of the other, the longer one is newer, so 1.2.6.4.1 is an update and 1.2.6 is
// not.
TEST_F (UpdateCheck, ComparesTheCachedVersionWithTheRunningOne)
{
    const std::vector<std::pair<juce::String, bool>> cases {
        { "1.2.6.4", false }, { "1.2.6.5", true }, { "1.3", true }, { "1.2.6.4.1", true },
        { "2.0-beta", true }, { "1.2.6", false }, { "v2.0", false }, { "1..9", false },
    };
    for (const auto& [latest, newer] : cases)
    {
        writeCachedVersion (latest);
        EXPECT_EQ (version::isUpdateAvailable(), newer) << latest;
    }
}

TEST_F (UpdateCheck, NoUpdateWithoutADownloadAddressOrAnObjectAnswer)
{
    // A higher version alone is not enough: with an empty download address there is nothing to
    // offer.
    writeCachedVersion ("9.0", "");
    EXPECT_FALSE (version::isUpdateAvailable());

    // Here server_response is a string instead of an object, so its "9.0" must not be taken for a
    // version.
    writeCacheText ("{\"server_response\": \"9.0\"}");
    EXPECT_FALSE (version::isUpdateAvailable());
    EXPECT_TRUE (version::readCachedVersionInfo().latest_version.empty());
}

TEST_F (UpdateCheck, IsDueWeeklyByTheStamp)
{
    const juce::int64 now = juce::Time (2026, 5, 10, 12, 0).toMilliseconds();
    // Seven days in milliseconds: 7 x 24 x 60 x 60 x 1000.
    const juce::int64 week = 604800000;

    EXPECT_TRUE (version::isUpdateCheckDue (now)) << "no cache file";

    // The limit is strict: a stamp exactly one week old is not yet due, and one millisecond more
    // makes it due. A stamp in the future is not due either.
    writeCacheStampedAt (now - week - 1);
    EXPECT_TRUE (version::isUpdateCheckDue (now));
    writeCacheStampedAt (now - week);
    EXPECT_FALSE (version::isUpdateCheckDue (now));
    writeCacheStampedAt (now + 1000);
    EXPECT_FALSE (version::isUpdateCheckDue (now));

    // Whatever yields no readable time counts as never checked: an empty file, a missing or empty
    // stamp, a stamp that is a number, or text that is no date.
    for (const auto* text : { "", "{}", "[1, 2]", "{\"last_check_timestamp\": \"\"}",
                              "{\"last_check_timestamp\": 12345}", "{\"last_check_timestamp\": \"yesterday\"}" })
    {
        writeCacheText (text);
        EXPECT_TRUE (version::isUpdateCheckDue (now)) << text;
    }
}

TEST_F (UpdateCheck, AFolderInPlaceOfTheCacheIsDueAndNeverWritten)
{
    ASSERT_TRUE (cacheFile().createDirectory());
    EXPECT_TRUE (version::isUpdateCheckDue());

    // The answer itself is a usable one, so only the folder at the cache path can keep it from
    // being stored.
    FakeEndpoint endpoint { std::string ("{\"latest_version\": \"2.0\", \"download_url\": \"https://a.invalid/z\"}") };
    version::checkForUpdates ("stable", "windows", endpoint.fetcher());
    EXPECT_TRUE (cacheFile().isDirectory());
}

TEST_F (UpdateCheck, AsksTheEndpointAndCachesTheAnswer)
{
    FakeEndpoint endpoint { std::string ("{\"latest_version\": \"1.3.0\", \"download_url\": \"https://dl.invalid/zyo-1.3.zip\","
                                         " \"checksum\": 42, \"platform\": \"windows\", \"release_notes\": \"Fixes\", \"extra\": 1}") };
    version::checkForUpdates ("stable", "windows", endpoint.fetcher());

    EXPECT_EQ (endpoint.requestedUrl, juce::String (ZYO_UPDATE_ENDPOINT) + "/api/versions/zyo?channel=stable&os=windows");
    EXPECT_EQ (endpoint.requestedHeaders, "Accept: application/json\r\nUser-Agent: ZYO/1.2.6.4\r\n");

    const auto text = cacheFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    // The answer carries no product, yet the file has one and it stands ahead of the version: the
    // writer lays out its own fields in a fixed order. The next check fixes the order of the outer
    // object in the same way.
    EXPECT_LT (text.indexOf ("\"product\": \"zyo\""), text.indexOf ("\"latest_version\""));
    EXPECT_LT (text.indexOf ("\"server_response\""), text.indexOf ("\"last_check_timestamp\""));

    const auto cached = version::readCachedVersionInfo();
    EXPECT_EQ (cached.latest_version, "1.3.0");
    EXPECT_EQ (cached.download_url, "https://dl.invalid/zyo-1.3.zip");
    // The checksum was sent as a number and comes back as text.
    EXPECT_EQ (cached.checksum, "42");
    EXPECT_EQ (cached.release_notes, "Fixes");
    // A field that the answer leaves out reads back as empty and does not make the answer
    // unusable.
    EXPECT_TRUE (cached.release_date.empty());
    EXPECT_TRUE (version::isUpdateAvailable());
    // Saving the answer also stamped the file with the current time, so the next check has to
    // wait.
    EXPECT_FALSE (version::isUpdateCheckDue());
}

TEST_F (UpdateCheck, WritesNothingForAnAnswerItCannotUse)
{
    // Starts from a filled cache, so that a refused answer which emptied, deleted or restamped the
    // file would show up as a change of its text.
    writeCachedVersion ("1.0");
    const auto before = cacheFile().loadFileAsString();

    const std::vector<std::optional<std::string>> answers {
        std::nullopt,
        std::string ("not json"),
        std::string ("[\"1.3\"]"),
        std::string ("{\"latest_version\": \"1.3\"}"),
        std::string ("{\"latest_version\": \"\", \"download_url\": \"https://a.invalid/z\"}"),
        std::string ("{\"latest_version\": \"1.3\", \"download_url\": \"http://a.invalid/z\"}"),
        std::string ("{\"latest_version\": \"1.3\", \"download_url\": \"https://a.invalid/z; rm -rf ~\"}"),
    };
    for (const auto& answer : answers)
    {
        FakeEndpoint endpoint { answer };
        version::checkForUpdates ("stable", "windows", endpoint.fetcher());
        EXPECT_EQ (cacheFile().loadFileAsString(), before) << answer.value_or ("(no stream)");
    }
}

// The scheme may be in any case, but something must follow it. Blanks, quotes, backticks, line
// breaks and $(...) are refused, and so is an ordinary query with ? and &, which means a download
// address cannot carry parameters.
TEST (UpdateCheckAddresses, AcceptsOnlyPlainHttpsDownloadAddresses)
{
    const std::vector<std::pair<std::string, bool>> cases {
        { "https://dl.example.invalid/zyo/ZYO-1.3.zip", true },
        { "https://dl.example.invalid/a?b=c&d=e", false },
        { "HTTPS://dl.example.invalid/file", true },
        { "http://dl.example.invalid/file", false },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "https://host/a b", false },
        { "https://host/a\"b", false },
        { "https://host/$(reboot)", false },
        { "https://host/a`b`", false },
        { "https://host/a\nb", false },
        { "javascript:alert(1)", false },
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ (version::isSafeDownloadUrl (url), safe) << url;
}

// A relative target has no scheme of its own and is therefore refused like http and ftp.
TEST (UpdateCheckAddresses, FollowsOnlyHttpsRedirects)
{
    EXPECT_TRUE (version::isHttpsUrl ("https://mirror.invalid/api"));
    EXPECT_FALSE (version::isHttpsUrl ("http://mirror.invalid/api"));
    EXPECT_FALSE (version::isHttpsUrl ("/relative/path"));
    EXPECT_FALSE (version::isHttpsUrl ("ftp://mirror.invalid/api"));
}

TEST (UpdateCheckRunnerTest, StaysOffInTheTestEnvironment)
{
    // Asserted first, because without the environment switch the next line could start a real
    // check.
    ASSERT_TRUE (UpdateCheckRunner::isDisabledByEnvironment());
    EXPECT_FALSE (UpdateCheckRunner::getInstance().startIfDue());
}

// Answers that are not UTF-8 (the framework's UTF-8 reading trusted them and ran past the end of
// the body): read within their bytes, whatever they hold. The sanitizer build checks "within".
TEST_F (UpdateCheck, AnswersThatAreNotUtf8AreReadWithinTheirBytes)
{
    // Ends inside the open release_notes string; each case appends its own bytes and, where
    // wanted, the closing quote and brace.
    const std::string head = "{\"latest_version\": \"1.3\", \"download_url\": \"https://a.invalid/z\", \"release_notes\": \"";

    // Latin-1 notes are read as such, not lost.
    FakeEndpoint latin1 { head + "Caf\xe9 \xe0 la cr\xe8me\"}" };
    version::checkForUpdates ("stable", "windows", latin1.fetcher());
    // Each Latin-1 byte turns into its two-byte UTF-8 form, for instance e9 into c3 a9.
    EXPECT_EQ (version::readCachedVersionInfo().release_notes, "Caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me");

    // Sequences cut short or malformed, at the very end of the body and inside it.
    const char* const broken[] = { "\xe6\x9d", "\xf0\x9f\x8e", "\xc3", "\x80", "\xc0\x80", "\xe0\x80\x80", "\xf0\x80\x80\x80",
                                   "\xf8\x88\x80\x80\x80", "\xfc\x84\x80\x80\x80\x80", "\xff", "\xed\xa0\x80", "\xf4\x90\x80\x80" };
    for (const auto* bytes : broken)
    {
        // Three placements: the body breaks off right after the bad bytes, the bytes sit inside a
        // complete object, or they stand in front of it.
        for (const auto& body : { head + bytes, head + bytes + "\"}", std::string (bytes) + head + "x\"}" })
        {
            // Without this, notes stored by an earlier answer could be read back when the present
            // one is refused.
            cacheFile().deleteFile();
            FakeEndpoint endpoint { body };
            version::checkForUpdates ("stable", "windows", endpoint.fetcher());
            const auto notes = version::readCachedVersionInfo().release_notes;
            // Empty notes are valid UTF-8 as well, so this holds whether the answer was stored or
            // refused.
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (notes.c_str(), (int) notes.size())) << notes;
        }
    }

    // Random bytes, alone and inside a valid answer.
    juce::Random random (4242);
    // The fixed seed gives the same bodies in each run, so a failure can be repeated.
    for (int i = 0; i < 500; ++i)
    {
        // Lengths run from 0 to 299, so an empty body can occur too.
        std::string noise ((size_t) random.nextInt (300), '\0');
        for (auto& byte : noise)
            byte = (char) random.nextInt (256);

        cacheFile().deleteFile();
        FakeEndpoint endpoint { i % 2 == 0 ? noise : head + noise + "\"}" };
        version::checkForUpdates ("stable", "windows", endpoint.fetcher());
        const auto cached = version::readCachedVersionInfo();
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (cached.release_notes.c_str(), (int) cached.release_notes.size()));
    }
}
