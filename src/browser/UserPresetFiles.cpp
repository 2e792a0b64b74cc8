/*
 * Decides which file a typed preset name may be saved to and which files may be deleted, and
 * removes them. A name is first checked as text, then turned into a path, and the path is resolved
 * through symbolic links to see that it lies below the User folder. Saving and deleting share that
 * last test. Failures come back as a message or false, not as exceptions from the error-code
 * calls.
 */
#include "browser/UserPresetFiles.h"

#include "presets/PresetPaths.h"

#include <filesystem>

namespace zyo
{
namespace
{
namespace fs = std::filesystem;

// Works for a file that does not exist yet, since only the existing part of the path must resolve.
// An empty path signals an error, and the callers refuse it.
fs::path resolved (const juce::File& file)
{
    std::error_code error;
    auto path = fs::weakly_canonical (fs::path (file.getFullPathName().toStdString()), error);
    return error ? fs::path() : path;
}

// The User folder as it must resolve: the presets root's own "User" child.
fs::path expectedUserFolder()
{
    const auto root = resolved (PresetPaths::presetsRootFolder());
    return root.empty() ? fs::path() : root / PresetPaths::userBankName.toStdString();
}

// Also refuses everything when the User folder itself resolves to another place than the root's
// own child, for example because it is a link.
bool liesInsideUserFolder (const juce::File& file)
{
    const auto user = resolved (PresetPaths::userFolder());
    const auto expected = expectedUserFolder();
    const auto candidate = resolved (file);

    if (user.empty() || candidate.empty() || user != expected)
        return false;

    // Compares whole path components, not text: "/p/User2/a" does not count as inside "/p/User",
    // although the string begins the same.
    auto u = user.begin();
    auto c = candidate.begin();

    for (; u != user.end(); ++u, ++c)
        if (c == candidate.end() || *c != *u)
            return false;

    // Something must be left over, so the User folder itself is not inside.
    return c != candidate.end();
}

// Follows links, so a link to a regular file counts; a missing file or an error gives false.
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return fs::is_regular_file (fs::path (file.getFullPathName().toStdString()), error) && ! error;
}

// The longest file name the file systems of this platform take, in bytes of UTF-8.
constexpr size_t kMaxFileNameBytes = 255;

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

juce::String presetSuffix()
{
    return "." + PresetPaths::presetFileExtension;
}
} // namespace

// Removes one suffix, typed in upper or lower case, so that saveTarget does not append a second
// one.
juce::String UserPresetFiles::presetNameFromTyped (const juce::String& typed)
{
    if (typed.endsWithIgnoreCase (presetSuffix()))
        return typed.dropLastCharacters (presetSuffix().length());

    return typed;
}

// An empty result means the name is usable. Trailing white space is ignored here just as
// saveTarget drops it, so the name checked is the name used.
juce::String UserPresetFiles::problemWithName (const juce::String& name)
{
    const auto trimmed = name.trimEnd();

    if (trimmed.isEmpty() || trimmed == "." || trimmed == "..")
        return "a preset name cannot be empty, \".\" or \"..\"";

    if (trimmed.containsAnyOf ("/\\"))
        return "a preset name cannot contain / or \\";

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return "a preset name cannot contain control characters";

    // Counts bytes, not letters, and includes the suffix: "é" takes two bytes, so such names reach
    // the limit with fewer letters.
    if (trimmed.getNumBytesAsUTF8() + presetSuffix().getNumBytesAsUTF8() > kMaxFileNameBytes)
        return "the name is too long (at most "
               + juce::String ((int) (kMaxFileNameBytes - presetSuffix().getNumBytesAsUTF8()))
               + " characters, fewer for accented or non-Latin letters)";

    return {};
}

juce::Result UserPresetFiles::saveTarget (const juce::String& name, juce::File& target)
{
    // Cleared first, so after a failure the caller holds an empty File and not an earlier target.
    target = juce::File();

    if (const auto problem = problemWithName (name); problem.isNotEmpty())
        return juce::Result::fail (problem);

    const auto& user = PresetPaths::userFolder();

    if (! user.isDirectory())
    {
        if (const auto created = user.createDirectory(); created.failed())
            return juce::Result::fail ("the User preset folder cannot be created: " + created.getErrorMessage());
    }

    const auto candidate = user.getChildFile (name.trimEnd() + presetSuffix());

    // The first test compares the path as built, the second one the path after links are resolved.
    if (candidate.getParentDirectory() != user || ! liesInsideUserFolder (candidate))
        return juce::Result::fail ("the file would lie outside the User preset folder");

    // An existing regular file passes, so asking before overwriting is up to the caller.
    if (candidate.exists() && ! isRegularFile (candidate))
        return juce::Result::fail ("something other than a preset file has that name");

    target = candidate;
    return juce::Result::ok();
}

// The extension has to match exactly, including upper and lower case, unlike in
// presetNameFromTyped.
bool UserPresetFiles::isDeletableUserPreset (const juce::File& file)
{
    return file != juce::File() && file.getFileExtension() == presetSuffix() && isRegularFile (file)
           && liesInsideUserFolder (file);
}

bool UserPresetFiles::moveToTrashOrDelete (const juce::File& file)
{
    const auto hasTrash = juce::File ("~/.Trash").isDirectory() || juce::File ("~/.local/share/Trash/files").isDirectory();

    if (hasTrash)
        file.moveToTrash();
    else
        file.deleteFile();

    // Success is judged by the file being gone, so a file that never existed also gives true. If
    // moving to the trash fails, the file is not deleted instead and the result is false.
    return ! file.exists();
}
} // namespace zyo
