#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "ZYOBinaryData.h"

TEST (DefaultPresetResource, IsTheExactPresetText)
{
    ASSERT_EQ (ZYOBinaryData::DevadNeutral_noodleSize, 12415);

    const juce::String text = juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle,
                                                      ZYOBinaryData::DevadNeutral_noodleSize);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PRESET presetName=\"DevadNeutral\""));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto preset = juce::parseXML (text);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getTagName(), "PRESET");
    EXPECT_EQ (preset->getStringAttribute ("Version"), "1.2.6.3");

    const auto* parameters = preset->getChildByName ("PARAMETERS");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getNumChildElements(), 218);

    int withoutValue = 0;
    for (auto* param : parameters->getChildWithTagNameIterator ("PARAM"))
        withoutValue += param->hasAttribute ("value") ? 0 : 1;
    EXPECT_EQ (withoutValue, 13);

    const auto* routing = preset->getChildByName ("MODULATION_SYSTEM");
    ASSERT_NE (routing, nullptr);
    const auto* connections = routing->getChildByName ("MODULATION_CONNECTIONS");
    ASSERT_NE (connections, nullptr);
    EXPECT_EQ (connections->getNumChildElements(), 8);
    EXPECT_EQ (connections->getChildElement (0)->getStringAttribute ("sourceId"), "MPE@0#6");
}
