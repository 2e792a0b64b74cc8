/*
 * Builds preset file paths from names and decides whether a given path may be used as a preset.
 * Names pass through a filter that leaves a single file-name component, while files are tested on
 * disk for extension, type and position below the presets root. Resolving a stored path uses both:
 * the path as given is tried first, then its last two components below this machine's root. The
 * folder paths are computed on first use and kept for the life of the process; nothing here
 * creates them.
 */
#include "presets/PresetPaths.h"

#include "services/ZYOPaths.h"

#include <filesystem>

namespace zyo
{
// Held without the dot, so code that builds a file name or compares with getFileExtension() has to
// add it.
const juce::String PresetPaths::presetFileExtension { "noodle" };
const juce::String PresetPaths::indexFileExtension { "bowl" };
const juce::String PresetPaths::factoryBankName { "Factory" };
const juce::String PresetPaths::userBankName { "User" };

const juce::File& PresetPaths::presetsRootFolder()
{
    static const juce::File root = ZYOPaths::presetsFolder();
    return root;
}

const juce::File& PresetPaths::factoryFolder()
{
    static const juce::File folder = presetsRootFolder().getChildFile (factoryBankName);
    return folder;
}

const juce::File& PresetPaths::userFolder()
{
    static const juce::File folder = presetsRootFolder().getChildFile (userBankName);
    return folder;
}

juce::File PresetPaths::indexFile()
{
    return presetsRootFolder().getChildFile ("noodles." + indexFileExtension);
}

juce::String PresetPaths::toSingleFileNameComponent (const juce::String& name)
{
    // A name keeps what the user typed; only what would split it into several path components or
    // cannot be part of a file name goes. What remains must still not be a relative step.
    juce::String kept;
    kept.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c != '/' && c != '\\' && c >= 0x20 && ! (c >= 0x7f && c < 0xa0))
            kept += juce::String::charToString (c);
    }

    // Tested after the filter, because dropping characters can produce these names: "../" becomes
    // "..", while "../x" becomes the acceptable "..x".
    if (kept.isEmpty() || kept == "." || kept == "..")
        return {};

    return kept;
}

juce::File PresetPaths::presetFileInBank (const juce::String& bankFolderName, const juce::String& presetName)
{
    const auto bank = toSingleFileNameComponent (bankFolderName);
    const auto name = toSingleFileNameComponent (presetName);

    if (bank.isEmpty() || name.isEmpty())
        return {};

    // The extension is appended as text, so a dot in the name survives: "Pad 1.5" gives "Pad
    // 1.5.noodle".
    return presetsRootFolder().getChildFile (bank).getChildFile (name + "." + presetFileExtension);
}

namespace
{
std::filesystem::path canonicalOrEmpty (const juce::File& file)
{
    std::error_code error;
    // Resolves links and ".." steps but accepts a path whose last parts do not exist yet. With the
    // error code a failure is reported as an empty path instead of an exception.
    auto result = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);
    return error ? std::filesystem::path {} : result;
}
} // namespace

bool PresetPaths::isInsidePresetsRoot (const juce::File& file)
{
    if (file == juce::File())
        return false;

    // Both sides are made canonical, so a link below the root counts as the place it points to,
    // and a root reached through a link still matches.
    const auto root = canonicalOrEmpty (presetsRootFolder());
    const auto candidate = canonicalOrEmpty (file);

    if (root.empty() || candidate.empty())
        return false;

    // Component-wise prefix test, so "Presets2" is not inside "Presets".
    auto rootIt = root.begin();
    auto candIt = candidate.begin();

    for (; rootIt != root.end(); ++rootIt, ++candIt)
    {
        if (rootIt->empty())
            continue;

        if (candIt == candidate.end() || *candIt != *rootIt)
            return false;
    }

    // Strictly below the root, not the root itself.
    for (; candIt != candidate.end(); ++candIt)
        if (! candIt->empty())
            return true;

    return false;
}

bool PresetPaths::isUsablePresetFile (const juce::File& file)
{
    // The comparison is case-sensitive and getFileExtension() includes the dot, so "Pad.NOODLE" is
    // refused.
    if (file == juce::File() || file.getFileExtension() != "." + presetFileExtension)
        return false;

    std::error_code error;
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error) || error)
        return false;

    return isInsidePresetsRoot (file);
}

juce::File PresetPaths::resolvePresetPath (const juce::String& path)
{
    if (path.trim().isEmpty())
        return {};

    // juce::File expects an absolute path, so a relative one goes straight to the lookup by bank
    // and name.
    if (juce::File::isAbsolutePath (path))
    {
        const juce::File direct (path);

        if (isUsablePresetFile (direct))
            return direct;
    }

    // A path from another machine or platform: keep only the bank folder and the
    // file name, and look them up below this platform's presets root.
    auto parts = juce::StringArray::fromTokens (path.replaceCharacter ('\\', '/'), "/", {});
    parts.removeEmptyStrings();

    if (parts.size() < 2)
        return {};

    const auto fileName = parts[parts.size() - 1];
    const auto bankName = parts[parts.size() - 2];

    // A component that the filter would alter, such as "..", is refused rather than repaired, so a
    // lookup never lands on a differently named file.
    if (toSingleFileNameComponent (fileName) != fileName || toSingleFileNameComponent (bankName) != bankName)
        return {};

    // For example, "C:\Music\Presets\User\Pad.noodle" is looked up as "Pad.noodle" in the "User"
    // folder, and must pass the same file tests as a direct path.
    const auto candidate = presetsRootFolder().getChildFile (bankName).getChildFile (fileName);
    return isUsablePresetFile (candidate) ? candidate : juce::File();
}
} // namespace zyo
