#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo::test
{
// Writes a preset that stores every parameter of the processor with the same value text, and one
// connection from the first LFO to the ladder cutoff with the given amount text.
inline bool writeEveryValuePreset (const juce::AudioProcessor& processor, const juce::File& file, const juce::String& valueText,
                                   const juce::String& routingVersion, const juce::String& amountText)
{
    juce::XmlElement root ("PRESET");
    root.setAttribute ("presetName", file.getFileNameWithoutExtension());
    root.setAttribute ("Version", "1.2.6.4");
    root.setAttribute ("Protected", "0");

    auto* parameters = root.createNewChildElement ("PARAMETERS");
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            auto* param = parameters->createNewChildElement ("PARAM");
            param->setAttribute ("id", ranged->getParameterID());
            param->setAttribute ("value", valueText);
        }

    auto* connections = root.createNewChildElement ("MODULATION_SYSTEM")->createNewChildElement ("MODULATION_CONNECTIONS");
    connections->setAttribute ("version", routingVersion);
    connections->setAttribute ("numConnections", 1);
    auto* connection = connections->createNewChildElement ("CONNECTION");
    connection->setAttribute ("sourceId", "MLFO1@0#0");
    connection->setAttribute ("targetId", "LADDER_FREQ@0");
    connection->setAttribute ("amount", amountText);
    connection->setAttribute ("offset", "0");

    return file.getParentDirectory().createDirectory() && file.replaceWithText (root.toString());
}
} // namespace zyo::test
