#include <gtest/gtest.h>

#include "EveryValuePreset.h"
#include "PresetTestSupport.h"
#include "presets/PresetFileIO.h"
#include "processor/ZYOAudioProcessor.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The old routing format converts the connection's amount with the target's value.
juce::File writePresetWithEveryValue (ZYOAudioProcessor& processor, const juce::String& name, const juce::String& text)
{
    const auto file = PresetManager::userFolder().getChildFile (name + ".noodle");
    EXPECT_TRUE (writeEveryValuePreset (processor, file, text, "1.0", "100"));
    return file;
}

bool loadFile (ZYOAudioProcessor& processor, const juce::File& file)
{
    const auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);
    if (xml == nullptr)
        return false;
    processor.presetManager->currentPresetPath = file.getFullPathName();
    processor.presetManager->loadPreset (juce::ValueTree::fromXml (*xml), file.getFullPathName(), file);
    return true;
}

int connectionsTo (ZYOAudioProcessor& processor, const juce::String& target)
{
    int found = 0;
    for (const auto& connection : processor.saveModulationState().getChildWithName ("MODULATION_CONNECTIONS"))
        if (connection.getProperty ("targetId").toString().startsWith (target + "@")
            && std::isfinite ((double) connection.getProperty ("amount")))
            ++found;
    return found;
}
} // namespace

using PresetNonFiniteValuesTest = PresetFolderTest;

// Stored values that are not finite numbers take their parameters' defaults (the old routing's
// conversion reads the default too); a finite value far outside a range is limited by it. Right
// after the load, and once the values have reached the tree, the preset reads as unmodified.
TEST_F (PresetNonFiniteValuesTest, TakeTheirDefaultsAndLeaveThePresetUnmodified)
{
    const struct { const char* text; bool atDefault; } cases[] {
        { "nan", true }, { "-nan", true }, { "NaN", true }, { "inf", true }, { "-inf", true }, { "1e999", true }, { "1e30", false },
    };

    ZYOAudioProcessor processor;
    for (const auto& c : cases)
    {
        ASSERT_TRUE (loadFile (processor, writePresetWithEveryValue (processor, juce::String ("Stored ") + c.text, c.text)));

        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            const auto expected = c.atDefault ? ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getDefaultValue())) : 1.0f;
            ASSERT_TRUE (std::isfinite (ranged->getValue())) << c.text << " " << ranged->getParameterID();
            EXPECT_NEAR (ranged->getValue(), expected, 1.0e-6f) << c.text << " " << ranged->getParameterID();
        }

        EXPECT_EQ (connectionsTo (processor, "LADDER_FREQ"), 1) << c.text;
        EXPECT_FALSE (processor.presetManager->checkModified()) << c.text;
        processor.parameters.copyState();
        EXPECT_FALSE (processor.presetManager->checkModified()) << c.text;
    }
}
