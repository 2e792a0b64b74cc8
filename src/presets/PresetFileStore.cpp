/*
 * Translates between preset trees in memory and the two layouts found in files. splitPreset
 * reduces either layout to one pair of parameter tree and routing tree; composePreset builds a
 * layout from such a pair, chosen by the version the parameters carry. Files are read and written
 * through PresetFileIO, with the path checked before a write. No state is kept between calls. A
 * save first stores the voices' rotations in the live parameters and then composes the tree from a
 * copy of that state.
 */
#include "presets/PresetFileStore.h"

#include "common/ParameterIds.h"
#include "presets/PresetFileIO.h"
#include "presets/PresetPaths.h"
#include "presets/PresetServices.h"
#include "presets/PresetUpgrade.h"

#include <array>
#include <memory>

namespace zyo::PresetFileStore
{
const juce::Identifier presetType { "PRESET" };
const juce::Identifier parametersType { "PARAMETERS" };
const juce::Identifier modulationType { "MODULATION_SYSTEM" };

namespace
{
const juce::Identifier connectionsType { "MODULATION_CONNECTIONS" };

// The preset's own attributes, kept on the PRESET element in files and on the
// parameter state in memory.
const std::array<juce::Identifier, 6> presetAttributes { juce::Identifier ("presetName"), juce::Identifier ("Version"),
                                                         juce::Identifier ("Author"),     juce::Identifier ("Protected"),
                                                         juce::Identifier ("Description"), juce::Identifier ("Genre") };

// Compares the tag with case and looks at direct children alone. The element found stays owned by
// parent.
const juce::XmlElement* childWithExactTag (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}
} // namespace

std::optional<PresetParts> splitPreset (const juce::ValueTree& preset)
{
    PresetParts parts;

    if (preset.hasType (presetType))
    {
        const auto parametersChild = preset.getChildWithName (parametersType);

        // A PRESET without PARAMETERS still gives a result, with invalid parameters, so a caller
        // has to test both the optional and the tree inside it.
        if (parametersChild.isValid())
        {
            parts.parameters = parametersChild.createCopy();

            // The values on PRESET win over any of the same name on PARAMETERS. An attribute
            // missing from PRESET is set as a void property, so hasProperty is true for all six
            // afterwards.
            for (const auto& attribute : presetAttributes)
                parts.parameters.setProperty (attribute, preset.getProperty (attribute), nullptr);
        }

        parts.modulation = preset.getChildWithName (modulationType).createCopy();
    }
    else if (preset.hasType (parametersType))
    {
        // The copy is made before the routing is taken out, so the caller's tree keeps its child.
        // The removed node lives on through the handle in parts.modulation.
        parts.parameters = preset.createCopy();
        parts.modulation = parts.parameters.getChildWithName (modulationType);

        if (parts.modulation.isValid())
            parts.parameters.removeChild (parts.modulation, nullptr);
    }
    else
    {
        return std::nullopt;
    }

    if (! parts.modulation.isValid())
        parts.modulation = juce::ValueTree (modulationType);

    return parts;
}

// A ValueTree is a handle, so the node passed as copy is itself changed: it gains a child or loses
// its attributes to the new root. Pass a detached copy, not the live state. The routing is copied
// before it is appended, so it may still belong to another tree.
juce::ValueTree composePreset (juce::ValueTree copy, juce::ValueTree modulation)
{
    const auto version = copy.getProperty ("Version", "0.1.0.0").toString();
    juce::ValueTree root;

    if (PresetUpgrade::compareVersions (version, "1.2.0.0") < 0)
    {
        if (modulation.isValid())
            copy.appendChild (modulation.createCopy(), nullptr);

        root = copy;
    }
    else
    {
        root = juce::ValueTree (presetType);

        for (const auto& attribute : presetAttributes)
        {
            // All six attributes end up on the root, an absent one as empty text. Each is then
            // removed from the parameters, so that it stands in one place.
            root.setProperty (attribute, copy.hasProperty (attribute) ? copy.getProperty (attribute) : juce::var (juce::String()),
                              nullptr);
            copy.removeProperty (attribute, nullptr);
        }

        root.appendChild (copy, nullptr);

        if (! modulation.isValid())
        {
            modulation = juce::ValueTree (modulationType);
            juce::ValueTree list (connectionsType);
            list.setProperty ("version", juce::String ("1.0"), nullptr);
            list.setProperty ("numConnections", 0, nullptr);
            modulation.appendChild (list, nullptr);
        }

        root.appendChild (modulation.createCopy(), nullptr);
    }

    root.removeProperty ("Path", nullptr);
    root.removeProperty ("Bank", nullptr);
    return root;
}

juce::String reasonPathIsNotWritable (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return "the path \"" + path + "\" is not a full path";

    const juce::File target (path);

    // The extension is compared with case, so the right letters in another case are refused.
    if (target.getFileExtension() != "." + PresetPaths::presetFileExtension)
        return "the file name does not end in ." + PresetPaths::presetFileExtension;


    // The folder is checked because the target itself need not exist yet.
    if (! PresetPaths::isInsidePresetsRoot (target.getParentDirectory()))
        return target.getFullPathName() + " does not lie in a bank folder of " + PresetPaths::presetsRootFolder().getFullPathName();

    if (target.exists() && ! target.existsAsFile())
        return target.getFullPathName() + " is not a regular file";

    // An existing target can be a link, so lying in a good folder is not enough: the file is
    // checked as well.
    if (target.existsAsFile() && ! PresetPaths::isInsidePresetsRoot (target))
        return target.getFullPathName() + " leads outside the presets folder";

    return {};
}

juce::ValueTree readPresetTree (const juce::File& file)
{
    if (auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

// Works on the file's own XML instead of the loaded tree, so upgrades, replaced values and the
// Bank and Path properties set during loading do not get into the file.
void rewriteMigratedPreset (const juce::File& file, const juce::ValueTree& migratedModulation)
{
    if (! PresetPaths::isUsablePresetFile (file))
    {
        PresetServices::log ("Migrated routing not written back, the file is not a preset inside the presets folder: "
                             + file.getFullPathName());
        return;
    }

    auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);

    if (xml == nullptr)
        return;

    std::unique_ptr<juce::XmlElement> preset;

    if (xml->getTagName() == "PRESET")
    {
        preset = std::move (xml);
    }
    else if (xml->getTagName() == "PARAMETERS")
    {
        preset = std::make_unique<juce::XmlElement> ("PRESET");
        auto* parameters = new juce::XmlElement ("PARAMETERS");

        // A legacy root holds the preset's attributes and the parameters in one element. Its
        // attributes go to both new elements: PRESET is where splitPreset looks for them.
        for (int i = 0; i < xml->getNumAttributes(); ++i)
        {
            preset->setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
            parameters->setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
        }

        // The children are cloned because xml still owns the originals and deletes them on return.
        for (auto* child : xml->getChildIterator())
            parameters->addChildElement (new juce::XmlElement (*child));

        preset->addChildElement (parameters);
    }
    else
    {
        return;
    }

    // The old routing goes first: splitPreset takes the first child of that name, so a leftover
    // would hide the new one appended below. The const_cast is sound because preset is owned here
    // and is not const.
    if (auto* old = childWithExactTag (*preset, "MODULATION_SYSTEM"))
        preset->removeChildElement (const_cast<juce::XmlElement*> (old), true);

    if (auto modulationXml = migratedModulation.createXml())
        preset->addChildElement (modulationXml.release());

    // A failed write is logged and nothing more; the load in progress goes on with the converted
    // routing in memory.
    if (const auto written = PresetFileIO::writeXmlFile (*preset, file); written.failed())
        PresetServices::log ("Migrated routing not written back to " + file.getFullPathName() + ": "
                             + written.getErrorMessage());
}

void storeVoiceQuaternions (juce::AudioProcessorValueTreeState& parameters, int numVoices,
                            const VoiceQuaternionReader& readVoiceQuaternion)
{
    if (! readVoiceQuaternion)
        return;

    // The order must match that of components below, as one index picks from both.
    static constexpr const char* bases[] { ids::ZYOSC_QUAT_L_, ids::ZYOSC_QUAT_I_, ids::ZYOSC_QUAT_J_, ids::ZYOSC_QUAT_K_ };

    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto q = readVoiceQuaternion (voice);

        if (! q.has_value())
            continue;

        const float components[] { q->l, q->i, q->j, q->k };

        for (size_t c = 0; c < 4; ++c)
        {
            if (auto* parameter = parameters.getParameter (ids::voiceParameterID (bases[c], voice)))
            {
                // The host works with values from 0 to 1. The component is snapped to the
                // parameter's range first: over a range of -1 to 1, 0 would become 0.5.
                const auto normalised = parameter->convertTo0to1 (components[c]);

                // Leaves out unchanged values, so a save does not report edits to the host where
                // nothing moved.
                if (normalised != parameter->getValue())
                    parameter->setValueNotifyingHost (normalised);
            }
        }
    }
}
} // namespace zyo::PresetFileStore
