/*
 * Runs PresetManager against the parameters of a real ZYOAudioProcessor. One test saves random
 * values, scrambles them and loads the file again; another loads a preset in the oldest format;
 * the last checks that voice rotations reach the saved file. Each uses its own manager from
 * makeManager and reads files back as value trees through readTree.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "common/ParameterIds.h"
#include "presets/PresetFileIO.h"
#include "processor/ZYOAudioProcessor.h"

using namespace zyo;

using namespace zyo::test;

using PresetRealLayoutTest = PresetFolderTest;

namespace
{
// The lock callback keeps a reference to the processor, so the processor must outlive the manager;
// the tests declare it first for that reason. Modulation stays out of these tests: one callback
// supplies an empty tree and the other ignores what it is given.
std::unique_ptr<PresetManager> makeManager (ZYOAudioProcessor& processor)
{
    return std::make_unique<PresetManager> (
        processor.parameters, [] { return juce::ValueTree ("MODULATION_SYSTEM"); }, [] (const juce::ValueTree&) {},
        [&processor] (const juce::String& id)
        { return LockableRangeAudioParameter::isParameterLocked (processor.parameters.getParameter (id)); });
}

// An unreadable file gives an invalid tree, whose lookups yield nothing, so the checks that follow
// fail without a null access.
juce::ValueTree readTree (const juce::File& file)
{
    auto xml = PresetFileIO::readXmlFile (file, PresetFileIO::maxPresetFileBytes);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}
} // namespace

TEST_F (PresetRealLayoutTest, EveryParameterSurvivesASaveAndALoad)
{
    ZYOAudioProcessor processor;
    auto manager = makeManager (processor);
    const auto& parameters = processor.getParameters();
    // A lower bound, so that the test can't pass with an empty or much reduced layout.
    ASSERT_GE (parameters.size(), 205);

    // The fixed seed gives the same values on every run.
    juce::Random random (42);
    std::map<juce::String, float> saved;

    for (auto* p : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        ranged->setValueNotifyingHost (random.nextFloat());
        // The value is read back instead of keeping the random number, because a parameter may
        // snap it to its own steps.
        saved[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    }

    const auto file = PresetManager::userFolder().getChildFile ("Everything.noodle");
    ASSERT_NE (manager->savePresetToFile ("Everything", file.getFullPathName(), false), nullptr);
    int savedParameters = 0;
    // Counts just the children whose id names a real parameter, so other entries don't hide a
    // missing one.
    for (const auto& child : readTree (file).getChildWithName ("PARAMETERS"))
        savedParameters += processor.parameters.getParameter (child.getProperty ("id").toString()) != nullptr ? 1 : 0;
    EXPECT_EQ (savedParameters, parameters.size());

    // New values everywhere, so a load that restored nothing would be noticed.
    for (auto* p : parameters)
        p->setValueNotifyingHost (random.nextFloat());

    auto* locked = dynamic_cast<LockableRangeAudioParameter*> (processor.parameters.getParameter (zyo::ids::LADDER_FREQ));
    ASSERT_NE (locked, nullptr);
    // Locked only after the second round of random values, so the live value differs from the one
    // in the file and must survive the load.
    locked->setLocked (true);
    const auto lockedValue = locked->convertFrom0to1 (locked->getValue());

    manager->currentPresetPath = file.getFullPathName();
    manager->loadPreset (readTree (file), file.getFullPathName(), file);

    for (auto* p : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto id = ranged->getParameterID();
        const auto expected = ranged == locked ? lockedValue : saved[id];
        const auto actual = ranged->convertFrom0to1 (ranged->getValue());
        // The tolerance grows with the range: a span of 10 allows 0.0001, a span of 20000 allows
        // 0.2.
        const auto span = ranged->getNormalisableRange().end - ranged->getNormalisableRange().start;
        EXPECT_NEAR (actual, expected, span * 1.0e-5f) << id;
    }

    EXPECT_FALSE (manager->presetModified);
    // copyState flushes the parameter values into the tree. The check is then marked pending by
    // hand, and the preset must still read as unmodified.
    processor.parameters.copyState();
    manager->modifiedCheckPending = true;
    EXPECT_FALSE (manager->checkModified());
}

TEST_F (PresetRealLayoutTest, OldestPresetLoadsIntoTheRealLayout)
{
    ZYOAudioProcessor processor;
    auto manager = makeManager (processor);
    // In this format PARAMETERS is itself the root, with no PRESET around it, and the name ends in
    // a space.
    const auto file = writeFile (PresetManager::factoryFolder().getChildFile ("Ancient.noodle"),
                                 R"(<PARAMETERS presetName="Ancient " Version="1.0.0.0"><PARAM id="OUT_LEVEL" value="-6.0"/></PARAMETERS>)");

    manager->currentPresetPath = file.getFullPathName();
    manager->loadPreset (readTree (file), file.getFullPathName(), file);

    const auto plain = [&processor] (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };

    EXPECT_EQ (processor.parameters.state["Version"].toString(), "1.2.6.4");
    EXPECT_EQ (processor.parameters.state["presetName"].toString(), "Ancient");
    // The file stores -6 under OUT_LEVEL, and the value must arrive in OUT_DRIVE. The next two
    // parameters aren't in the file at all, so their values come from the load.
    EXPECT_NEAR (plain (zyo::ids::OUT_DRIVE), -6.0f, 1.0e-3f);
    EXPECT_NEAR (plain (zyo::ids::LADDER_FREQ), 10000.0f, 1.0f);
    EXPECT_NEAR (plain (zyo::ids::LFO1_BEAT_DIVISION), 6.0f, 1.0e-4f);
    // Values changed while upgrading the preset must not count as edits.
    EXPECT_FALSE (manager->presetModified);
}

TEST_F (PresetRealLayoutTest, VoiceRotationsReachTheSavedPreset)
{
    ZYOAudioProcessor processor;
    auto manager = makeManager (processor);

    // Gives the manager access to the live voices; a voice that doesn't exist is reported as
    // nullopt.
    manager->readVoiceQuaternion = [&processor] (int v) -> std::optional<VoiceQuaternion>
    {
        auto* voice = processor.synth.getVoice (v);
        if (voice == nullptr)
            return std::nullopt;
        const auto q = voice->getZYOsc().getQuaternion();
        return VoiceQuaternion { q[0], q[1], q[2], q[3] };
    };

    ASSERT_NE (processor.synth.getVoice (3), nullptr);
    // Only the oscillator is changed, not the parameters, so the save has to fetch the rotation
    // through the callback. Four different components would reveal a swapped order.
    processor.synth.getVoice (3)->getZYOsc().setQuaternion ({ 0.5f, -0.5f, 0.25f, 0.625f }, true);

    const auto file = PresetManager::userFolder().getChildFile ("Rotations.noodle");
    ASSERT_NE (manager->savePresetToFile ("Rotations", file.getFullPathName(), true), nullptr);

    const auto params = readTree (file).getChildWithName ("PARAMETERS");
    const auto saved = [&params] (const char* base, int voice)
    { return (double) params.getChildWithProperty ("id", zyo::ids::voiceParameterID (base, voice))["value"]; };

    // The quaternion parameters keep a 0.01 grid.
    EXPECT_NEAR (saved (zyo::ids::ZYOSC_QUAT_L_, 3), 0.5, 0.006);
    EXPECT_NEAR (saved (zyo::ids::ZYOSC_QUAT_I_, 3), -0.5, 0.006);
    EXPECT_NEAR (saved (zyo::ids::ZYOSC_QUAT_J_, 3), 0.25, 0.006);
    // 0.625 lies halfway between 0.62 and 0.63 on that grid, an error of 0.005 either way, which
    // 0.006 just covers.
    EXPECT_NEAR (saved (zyo::ids::ZYOSC_QUAT_K_, 3), 0.625, 0.006);
}
