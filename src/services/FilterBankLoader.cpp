#include "services/FilterBankLoader.h"

#include "dsp/filters/XpanderModeGain.h"
#include "services/DocumentParser.h"
#include "services/FolderListing.h"
#include "services/TextFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyo
{
namespace
{
// A number that a float can hold: NaN, infinities and values beyond the float
// range would poison the filter, so a mode holding one is refused.
bool toFiniteFloat (const juce::var& value, float& result)
{
    const auto asDouble = static_cast<double> (value);

    if (! std::isfinite (asDouble) || std::abs (asDouble) > (double) std::numeric_limits<float>::max())
        return false;

    result = (float) asDouble;
    return true;
}

// Gains that are not above zero (missing, zero, negative) mean "unchanged".
float positiveOrUnity (float value)
{
    return value > 0.0f ? value : 1.0f;
}

// What the filter's own modes span, measured through its equations. coeffs weigh the stage input
// and the stage outputs and makeupGain scales their sum, so together they set how loud the output
// is against the stage input (xpanderModeGain). kTrim scales the feedback, k = resonance amount
// (up to 4) * kTrim: tanh holds it within k at the stage input, so past self-oscillation a larger
// kTrim only adds level, and in the pass band a smaller one lifts it (by 1 + k at DC). A custom
// mode cannot switch the feedback off (a kTrim of 0 means 1), so its kTrim stays within that of
// the built-in modes that have feedback. Beyond that span lie slips (a few extra digits drove a
// chord to 1e19; a tiny gain silences it), not voicings.
struct BuiltInSpan
{
    double minGain = std::numeric_limits<double>::max();
    double maxGain = 0.0;
    float minTrim = std::numeric_limits<float>::max();
    float maxTrim = 0.0f;
};

const BuiltInSpan& builtInSpan()
{
    static const BuiltInSpan span = []
    {
        BuiltInSpan measured;
        for (const auto& mode : XpanderFilterMode::createBuiltInModes())
        {
            const auto gain = xpanderModeGain (mode);
            measured.minGain = std::min (measured.minGain, gain);
            measured.maxGain = std::max (measured.maxGain, gain);
            if (mode.kTrim > 0.0f)
            {
                measured.minTrim = std::min (measured.minTrim, mode.kTrim);
                measured.maxTrim = std::max (measured.maxTrim, mode.kTrim);
            }
        }
        return measured;
    }();
    return span;
}
} // namespace

juce::String FilterBankLoader::getExampleBankText()
{
    return "{\n"
           "  \"bankName\": \"Example Custom Filters\",\n"
           "  \"version\": \"1.1\",\n"
           "  \"author\": \"ZYO User\",\n"
           "  \"description\": \"Example custom filter bank - DISABLED BY DEFAULT (starts with '_'). To enable this filter bank, "
           "rename the file to remove the leading underscore (e.g., 'example_custom_filters.json')\",\n"
           "  \"modes\": [\n"
           "    {\n"
           "      \"name\": \"My Test Filter\",\n"
           "      \"coeffs\": [0.0, 0.0, 1.0, 0.0, 0.0],\n"
           "      \"makeupGain\": 1.0,\n"
           "      \"bypassFirstStage\": false,\n"
           "      \"kTrim\": 0.8\n"
           "    },\n"
           "    {\n"
           "      \"name\": \"Custom Highpass\",\n"
           "      \"coeffs\": [0.0, -1.0, 2.0, -1.0, 0.0],\n"
           "      \"makeupGain\": 0.95,\n"
           "      \"bypassFirstStage\": false,\n"
           "      \"kTrim\": 1.0\n"
           "    }\n"
           "  ]\n"
           "}";
}

void FilterBankLoader::load (const juce::File& folder, juce::Array<XpanderFilterMode>& table, const Log& log)
{
    if (! folder.exists())
    {
        createFolderWithExample (folder, log);
        return;
    }

    // Sorted by name, so that a mode's index (and so what a stored mode choice
    // selects) does not depend on the order the file system lists files in.
    auto files = FolderListing::findChildFiles (folder, juce::File::findFiles, false, "*.json");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });

    for (const auto& file : files)
    {
        try
        {
            loadFile (file, table, log);
        }
        catch (const std::exception& e)
        {
            log ("Exception loading filter bank " + file.getFileName() + ": " + e.what());
        }
        catch (...)
        {
            log ("Unknown exception loading filter bank: " + file.getFileName());
        }
    }
}

void FilterBankLoader::createFolderWithExample (const juce::File& folder, const Log& log)
{
    const auto result = folder.createDirectory();

    if (result.failed())
    {
        log ("Failed to create FilterBanks directory: " + result.getErrorMessage());
        return;
    }

    log ("Created FilterBanks directory: " + folder.getFullPathName());

    const auto example = folder.getChildFile (kExampleFileName);

    if (example.replaceWithText (getExampleBankText(), false, false, "\r\n"))
        log ("Created example filter bank: " + example.getFileName());
}

void FilterBankLoader::loadFile (const juce::File& file, juce::Array<XpanderFilterMode>& table, const Log& log)
{
    const auto fileName = file.getFileName();

    if (fileName.startsWithChar ('_'))
        return;

    juce::String text;
    juce::var parsed;

    if (TextFileReader::read (file, kMaxFileBytes, text))
        parsed = DocumentParser::parseJson (text);

    // An array is an object to the framework, but not a bank.
    if (! parsed.isObject() || parsed.isArray())
    {
        log ("Invalid JSON format in file: " + fileName);
        return;
    }

    auto* bank = parsed.getDynamicObject();

    if (bank == nullptr)
    {
        log ("Failed to parse JSON object in file: " + fileName);
        return;
    }

    const auto bankName = bank->getProperty ("bankName").toString();
    const auto modes = bank->getProperty ("modes");

    if (! modes.isArray())
    {
        log ("No 'modes' array found in file: " + fileName);
        return;
    }

    int numLoaded = 0;

    for (const auto& element : *modes.getArray())
    {
        auto* modeObject = element.getDynamicObject();

        if (modeObject == nullptr)
            continue;

        const auto name = modeObject->getProperty ("name").toString();
        const auto coeffs = modeObject->getProperty ("coeffs");

        if (name.isEmpty() || ! coeffs.isArray())
        {
            log ("Invalid mode data in file: " + fileName);
            continue;
        }

        if (coeffs.size() != XpanderFilterMode::kNumCoeffs)
        {
            log ("Invalid coeffs array size (expected 5) in mode: " + name);
            continue;
        }

        XpanderFilterMode mode;
        mode.name = name;
        bool numbersValid = true;

        for (int i = 0; i < XpanderFilterMode::kNumCoeffs; ++i)
            numbersValid = toFiniteFloat (coeffs[i], mode.coeffs[i]) && numbersValid;

        float makeupGain = 0.0f, kTrim = 0.0f;
        numbersValid = toFiniteFloat (modeObject->getProperty ("makeupGain"), makeupGain) && numbersValid;
        numbersValid = toFiniteFloat (modeObject->getProperty ("kTrim"), kTrim) && numbersValid;

        if (! numbersValid)
        {
            log ("Invalid number (not finite or out of range) in mode: " + name);
            continue;
        }

        mode.makeupGain = positiveOrUnity (makeupGain);
        mode.kTrim = positiveOrUnity (kTrim);
        mode.bypassFirstStage = static_cast<bool> (modeObject->getProperty ("bypassFirstStage"));

        // A hair of slack: a mix whose gain is exactly a built-in one's on paper may come out a
        // rounding step louder.
        constexpr double slack = 1.0e-9;
        const auto& span = builtInSpan();
        const auto gain = xpanderModeGain (mode);

        if (gain < span.minGain * (1.0 - slack) || gain > span.maxGain * (1.0 + slack))
        {
            log ("Mode gain out of range (louder or quieter than the built-in modes) in mode: " + name);
            continue;
        }

        if (mode.kTrim < span.minTrim || mode.kTrim > span.maxTrim)
        {
            log ("Mode kTrim out of range (more or less feedback than the built-in modes) in mode: " + name);
            continue;
        }

        table.add (mode);
        ++numLoaded;
    }

    log ("Loaded " + juce::String (numLoaded) + " custom modes from bank: " + (bankName.isNotEmpty() ? bankName : fileName));
}
} // namespace zyo
