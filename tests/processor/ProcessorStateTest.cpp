/*
 * Checks what a processor saves and restores as host state: parameter values, locks, voice
 * quaternions, modulation routing, and the preset's path and modified mark. The helpers turn the
 * binary state into a ValueTree and back, so a test can edit single elements before
 * setStateInformation reads them. Results are then read from the live processor, its preset
 * manager and its voices. Some tests also write or delete files in the factory and user preset
 * folders, so those folders are shared between tests.
 */
#include <gtest/gtest.h>

#include "modulation/editing/ModulationUIManager.h"
#include "presets/PresetManager.h"
#include "processor/LockableRangeAudioParameter.h"
#include "processor/ProcessorTestRig.h"
#include "support/MessageLoop.h"

#include "ZYOBinaryData.h"

#include <limits>
#include <map>
#include <thread>

using namespace zyo;

using zyo::test::setParameter;

namespace
{
// Gives the value in the parameter's own units rather than the normalised 0 to 1. An unknown id
// yields NaN, which equals nothing, so a mistyped id fails the expectation instead of crashing the
// test.
float plainValue (ZYOAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.parameters.getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : std::numeric_limits<float>::quiet_NaN();
}

bool isLocked (ZYOAudioProcessor& processor, const juce::String& id)
{
    return LockableRangeAudioParameter::isParameterLocked (processor.parameters.getParameter (id));
}

// Takes the same route as a host that saves: binary block, then XML, then tree. A block that holds
// no readable XML gives an invalid tree, which callers can catch by checking its type or children.
juce::ValueTree stateTree (ZYOAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Properties set on the tree pass through XML on the way, so numbers and bools reach the processor
// as attribute text, just as they would from a saved session.
void loadStateTree (ZYOAudioProcessor& processor, const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Normalised values in parameter order, so two snapshots can be compared with one ==. A NaN in
// either one would make them unequal.
std::vector<float> allValues (ZYOAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

// Construction alone has to load the preset: nothing here calls a load function or prepares audio.
TEST (ProcessorDefaultPreset, AFreshInstanceHoldsTheEmbeddedPreset)
{
    ZYOAudioProcessor processor;
    EXPECT_NEAR (plainValue (processor, "ZYOSC_FREQ"), 202.33f, 0.01f);
    EXPECT_FLOAT_EQ (plainValue (processor, "LADDER_FREQ"), 40.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "OSC_TYPE_"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "FILTER_TYPE"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "OUT_MAIN_LEVEL"), -12.0f);
    for (int d = 0; d < 8; ++d)
        EXPECT_FLOAT_EQ (plainValue (processor, "VOICES_ENABLED_NUM_" + juce::String (d)), 1.0f) << d;

    ASSERT_NE (processor.presetManager, nullptr);
    EXPECT_EQ (juce::File (processor.presetManager->currentPresetPath),
               PresetManager::factoryFolder().getChildFile ("DevadNeutral.noodle"));
    EXPECT_EQ (processor.parameters.state.getProperty ("presetName").toString(), "DevadNeutral");
}

// The built-in preset is not a file: even with routing in the old format it converts in memory only,
// and a preset file of the same name on disk is left as it is.
TEST (ProcessorDefaultPreset, LoadingTheBuiltInPresetWritesNothing)
{
    const auto onDisk = PresetManager::factoryFolder().getChildFile ("DevadNeutral.noodle");
    // No processor exists yet to create the preset folders, so the test makes the folder itself
    // before writing into it.
    ASSERT_TRUE (onDisk.getParentDirectory().createDirectory());
    const juce::String fileText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRESET presetName=\"DevadNeutral\"><PARAMETERS/>"
                                 "<MODULATION_SYSTEM><MODULATION_CONNECTIONS version=\"1.0\"/></MODULATION_SYSTEM></PRESET>\n");
    ASSERT_TRUE (onDisk.replaceWithText (fileText));
    // Read back from disk rather than compared with fileText, because replaceWithText may change
    // the line endings while writing.
    const auto written = onDisk.loadFileAsString();

    ZYOAudioProcessor processor;
    const auto oldFormat = juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle, ZYOBinaryData::DevadNeutral_noodleSize)
                               .replace ("<MODULATION_CONNECTIONS version=\"1.1\"", "<MODULATION_CONNECTIONS version=\"1.0\"");
    // replace() returns the text unchanged when it finds no match. This guard stops the test if
    // the embedded preset is worded differently, since it would otherwise run on the current
    // format and check no conversion.
    ASSERT_TRUE (oldFormat.contains ("version=\"1.0\" numConnections"));
    processor.loadBuiltInPreset (oldFormat);

    EXPECT_EQ (onDisk.loadFileAsString(), written);
    EXPECT_EQ (juce::File (processor.presetManager->currentPresetPath), onDisk);
    EXPECT_EQ (processor.parameters.state.getProperty ("presetName").toString(), "DevadNeutral");
}

// Right after a load the preset reads as unmodified, also once the parameter values have reached
// the tree: here with the Polyvoks parameters, which the embedded preset names without values.
TEST (ProcessorDefaultPreset, LoadingItAfterEditsReadsAsUnmodified)
{
    ZYOAudioProcessor processor;
    // The edit has to be gone after the load: the preset gives this parameter no value, so 5000
    // left standing would mean that it was skipped.
    setParameter (processor, "POLYVOKS_FREQ", 5000.0f);
    processor.parameters.copyState();

    processor.loadBuiltInPreset (juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle, ZYOBinaryData::DevadNeutral_noodleSize));
    EXPECT_FLOAT_EQ (plainValue (processor, "POLYVOKS_FREQ"), 1000.0f);
    // copyState writes the current parameter values into the tree first, so the check below would
    // see a value that differs from the loaded preset.
    processor.parameters.copyState();
    EXPECT_FALSE (processor.presetManager->checkModified());
}

TEST (ProcessorDefaultPreset, EachConstructionWritesItsStandardOutputLine)
{
    // Both instances are also destroyed before the capture ends, so a line printed by a destructor
    // would break the exact match as well.
    testing::internal::CaptureStdout();
    {
        ZYOAudioProcessor first;
        ZYOAudioProcessor second;
    }
    const auto output = juce::String (testing::internal::GetCapturedStdout());
    const juce::String line ("Perlin sample generation disabled. Set GENERATE_PERLIN_SAMPLES=true to enable.\n");
    EXPECT_EQ (output, line + line);
}

TEST (ProcessorState, AFreshStateCarriesEveryPart)
{
    ZYOAudioProcessor processor;
    const auto tree = stateTree (processor);
    ASSERT_TRUE (tree.hasType ("PARAMETERS"));

    const auto locks = tree.getChildWithName ("LOCKS");
    ASSERT_TRUE (locks.isValid());
    // The element is written even when nothing is locked, so its presence says nothing about
    // whether locks exist.
    EXPECT_EQ (locks.getNumProperties(), 0);

    const auto quat = tree.getChildWithName ("QUAT");
    // Eight voices with four components each, stored voice by voice. Child 31 is voice 7 (7 * 4 +
    // 3), component K, which comes last.
    ASSERT_EQ (quat.getNumChildren(), 32);
    EXPECT_EQ (quat.getChild (0).getProperty ("id").toString(), "ZYOSC_QUAT_L_0");
    EXPECT_EQ (quat.getChild (31).getProperty ("id").toString(), "ZYOSC_QUAT_K_7");

    EXPECT_TRUE (tree.getChildWithName ("MODULATION_SYSTEM").isValid());
    EXPECT_EQ (tree.getChildWithName ("INFO").getProperty ("Path").toString(), processor.presetManager->currentPresetPath);

    // The "LOCKS", "QUAT", "MODULATION_SYSTEM" and "INFO" elements come after the parameters, in that order.
    const int n = tree.getNumChildren();
    // Guards the indices counted back from the end in the checks below.
    ASSERT_GE (n, 4);
    EXPECT_TRUE (tree.getChild (n - 4).hasType ("LOCKS"));
    EXPECT_TRUE (tree.getChild (n - 3).hasType ("QUAT"));
    EXPECT_TRUE (tree.getChild (n - 2).hasType ("MODULATION_SYSTEM"));
    EXPECT_TRUE (tree.getChild (n - 1).hasType ("INFO"));
}

TEST (ProcessorState, RoundTripsValuesLocksAndQuaternions)
{
    juce::MemoryBlock block;
    // All four components are exact binary fractions, so they survive the trip through text
    // unchanged and can be compared with == at the end.
    zyo::ZYOsc::Quaternion rotation { 0.5f, -0.25f, 0.125f, 0.75f };
    {
        // The source is gone before the second processor is built, so block is the only thing that
        // carries anything across.
        ZYOAudioProcessor source;
        setParameter (source, "LADDER_FREQ", 1234.0f);
        setParameter (source, "XPANDER_MODE", 3.0f);
        setParameter (source, "LFO1_TEMPO_SYNC", 1.0f);
        setParameter (source, "VOICES_ENABLED_NUM_6", 0.0f);
        dynamic_cast<LockableRangeAudioParameter*> (source.parameters.getParameter ("LADDER_RES"))->setLocked (true);
        // This parameter is both edited and locked, which shows that a lock in the state does not
        // keep the stored value from being restored.
        dynamic_cast<LockableRangeAudioParameter*> (source.parameters.getParameter ("XPANDER_MODE"))->setLocked (true);
        source.synth.getVoice (3)->getZYOsc().setQuaternion (rotation, true);
        source.getStateInformation (block);
    }

    ZYOAudioProcessor restored;
    const auto defaults = allValues (restored);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (plainValue (restored, "LADDER_FREQ"), 1234.0f);
    EXPECT_FLOAT_EQ (plainValue (restored, "XPANDER_MODE"), 3.0f);
    EXPECT_FLOAT_EQ (plainValue (restored, "LFO1_TEMPO_SYNC"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (restored, "VOICES_ENABLED_NUM_6"), 0.0f);
    // Shows that the restore moved something away from the defaults, so the comparisons above
    // cannot hold merely because the preset happens to match.
    EXPECT_NE (allValues (restored), defaults);

    // Locks hold as soon as the state is read, so a host saving again keeps them.
    EXPECT_TRUE (isLocked (restored, "LADDER_RES"));
    EXPECT_TRUE (isLocked (restored, "XPANDER_MODE"));
    EXPECT_FALSE (isLocked (restored, "LADDER_FREQ"));
    EXPECT_TRUE (stateTree (restored).getChildWithName ("LOCKS").hasProperty ("LADDER_RES"));

    EXPECT_EQ (restored.synth.getVoice (3)->getZYOsc().getQuaternion(), rotation);
}

TEST (ProcessorState, RestoredLocksNeverUnlockAndAreTakenUpByTheNextEditorOnly)
{
    ZYOAudioProcessor processor;
    dynamic_cast<LockableRangeAudioParameter*> (processor.parameters.getParameter ("LADDER_DRIVE"))->setLocked (true);

    auto tree = stateTree (processor);
    auto locks = tree.getChildWithName ("LOCKS");
    // Drops the LADDER_DRIVE entry that stateTree has just written. The parameter itself stays
    // locked, so the load has to treat a missing entry as no instruction rather than as an unlock.
    locks.removeAllProperties (nullptr);
    locks.setProperty ("LADDER_FREQ", true, nullptr);
    // This name and the quaternion id below do not belong to a lockable parameter; the load has to
    // pass over them without failing.
    locks.setProperty ("NO_SUCH_PARAMETER", true, nullptr);
    locks.setProperty ("ZYOSC_QUAT_L_0", true, nullptr);
    loadStateTree (processor, tree);

    EXPECT_TRUE (isLocked (processor, "LADDER_FREQ"));
    EXPECT_TRUE (isLocked (processor, "LADDER_DRIVE"));
    EXPECT_FALSE (isLocked (processor, "ZYOSC_QUAT_L_0"));
    // The pending list keeps all three names as they were read, including the two that locked
    // nothing.
    EXPECT_EQ (processor.pendingLocks.getNumProperties(), 3);

    // Creating an editor empties the pending list, so a later editor finds nothing to take up. The
    // editor is declared after the processor and is therefore destroyed before it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_EQ (processor.pendingLocks.getNumProperties(), 0);
    EXPECT_TRUE (isLocked (processor, "LADDER_FREQ"));
}

TEST (ProcessorState, NonFiniteOrMissingQuaternionComponentsBecomeZero)
{
    ZYOAudioProcessor processor;
    auto tree = stateTree (processor);
    auto quat = tree.getChildWithName ("QUAT");
    quat.getChild (0).setProperty ("value", "nan", nullptr);
    quat.getChild (1).setProperty ("value", "inf", nullptr);
    // Finite as a double, but beyond the range of float, where it would turn into infinity.
    quat.getChild (2).setProperty ("value", 1.0e300, nullptr);
    quat.getChild (4).setProperty ("value", 0.25, nullptr); // voice 1, l
    // Removed last, because removing child 3 shifts the later ones down and index 4 above would
    // then name a different component.
    quat.removeChild (3, nullptr);
    loadStateTree (processor, tree);

    const auto voice0 = processor.synth.getVoice (0)->getZYOsc().getQuaternion();
    EXPECT_EQ (voice0, (zyo::ZYOsc::Quaternion { 0.0f, 0.0f, 0.0f, 0.0f }));
    // A usable component next to the bad ones is still restored, so the zeroing works per
    // component and does not discard the whole element.
    EXPECT_FLOAT_EQ (processor.synth.getVoice (1)->getZYOsc().getQuaternion()[0], 0.25f);
}

TEST (ProcessorState, ThePresetPathNeverLeavesThePresetsFolder)
{
    ZYOAudioProcessor processor; // creates the bank folders
    const auto factory = PresetManager::factoryFolder();
    ASSERT_TRUE (factory.getChildFile ("Known.noodle").replaceWithText ("<PRESET/>"));
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Elsewhere.noodle");
    ASSERT_TRUE (outside.replaceWithText ("<PRESET/>"));

    struct Case
    {
        juce::String infoPath;
        juce::File expected;
    };
    // An existing factory file is accepted, and a path from another system is matched to the file
    // of that name in the local bank. A name with no local file, an existing file outside the
    // presets, a path that climbs out of the folder and an empty path all give an empty file.
    const std::vector<Case> cases {
        { factory.getChildFile ("Known.noodle").getFullPathName(), factory.getChildFile ("Known.noodle") },
        { "C:\\Users\\Public\\Documents\\quorlex\\ZYO\\Presets\\Factory\\Known.noodle", factory.getChildFile ("Known.noodle") },
        { "C:\\Users\\Public\\Documents\\quorlex\\ZYO\\Presets\\Factory\\Missing.noodle", {} },
        { outside.getFullPathName(), {} },
        { factory.getChildFile ("../../../../../etc/passwd").getFullPathName(), {} },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        auto tree = stateTree (processor);
        tree.getChildWithName ("INFO").setProperty ("Path", c.infoPath, nullptr);
        // One processor takes all the cases in turn, so an empty result also shows that the path
        // from the case before it was dropped.
        loadStateTree (processor, tree);
        EXPECT_EQ (juce::File (processor.presetManager->currentPresetPath), c.expected) << c.infoPath;
    }
    outside.deleteFile();
}

TEST (ProcessorState, WithoutInfoThePathFollowsThePresetName)
{
    ZYOAudioProcessor processor;
    // A trailing space in the name selects the factory bank, and the file name is built without
    // it: "Pad " gives Pad.noodle there, while "Pad" gives the one in the user bank. The test
    // creates neither file, so the path follows from the name alone.
    for (const auto& [name, expected] : std::vector<std::pair<juce::String, juce::File>> {
             { "Pad ", PresetManager::factoryFolder().getChildFile ("Pad.noodle") },
             { "Pad", PresetManager::userFolder().getChildFile ("Pad.noodle") },
             { "", {} } })
    {
        auto tree = stateTree (processor);
        // With INFO in place its path would be used, and the name would not be consulted.
        tree.removeChild (tree.getChildWithName ("INFO"), nullptr);
        tree.setProperty ("presetName", name, nullptr);
        loadStateTree (processor, tree);
        EXPECT_EQ (juce::File (processor.presetManager->currentPresetPath), expected) << "'" << name << "'";
    }
}

TEST (ProcessorState, AnOlderStateIsUpgraded)
{
    ZYOAudioProcessor processor;
    auto tree = stateTree (processor);
    tree.setProperty ("Version", "1.0.0.0", nullptr);
    // The quaternions go as well, so the load has to cope with a state that lacks the element.
    tree.removeChild (tree.getChildWithName ("QUAT"), nullptr);
    loadStateTree (processor, tree);
    // The expected version is spelt out here, so it has to follow any change to the version a
    // restore writes.
    EXPECT_EQ (processor.parameters.state.getProperty ("Version").toString(), "1.2.6.4");
}

TEST (ProcessorState, RandomAndTruncatedBlobsChangeNothing)
{
    ZYOAudioProcessor processor;
    juce::MemoryBlock valid;
    processor.getStateInformation (valid);
    // Changed after valid was saved, so a blob that is accepted by mistake would bring back the
    // older value and show up in the comparison.
    setParameter (processor, "LADDER_FREQ", 777.0f);
    const auto before = allValues (processor);

    // The fixed seed makes the blobs the same on each run, so the index in a failure message leads
    // back to the same data.
    juce::Random random (20261216);
    for (int i = 0; i < 300; ++i)
    {
        juce::MemoryBlock blob;
        if (i % 3 == 0)
        {
            // A valid header whose text is cut short.
            blob.append (valid.getData(), (size_t) random.nextInt ((int) valid.getSize() - 10));
        }
        else
        {
            const int size = random.nextInt (256);
            blob.setSize ((size_t) size);
            for (int b = 0; b < size; ++b)
                static_cast<char*> (blob.getData())[b] = (char) random.nextInt (256);
            // Puts the marker with which JUCE's binary XML begins in front of random bytes, so
            // that these blobs get as far as the length and text that follow it. Blobs with i % 3
            // == 2 stay random throughout.
            if (i % 3 == 1 && size >= 8)
                std::memcpy (blob.getData(), "VC2!", 4);
        }
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (allValues (processor), before) << "blob " << i;
    }

    // Well-formed XML that names a real parameter, but without the binary header around it; it has
    // to be ignored too.
    const char* plainXml = "<PARAMETERS><PARAM id=\"LADDER_FREQ\" value=\"100\"/></PARAMETERS>";
    processor.setStateInformation (plainXml, (int) std::strlen (plainXml));
    EXPECT_EQ (allValues (processor), before);
}

// A host reopening a session: the preset reads as modified right after the restore exactly when it
// did when the session was saved, whether or not its file is still there; a session saved by an
// older build, which carries no mark, reads as unmodified. The next change marks it in every case.
TEST (ProcessorState, ARestoredStateReadsAsModifiedExactlyWhenItWasSavedSo)
{
    struct Case
    {
        const char* what;
        bool edited;
        bool fileThere;
        // When false, the mark is taken out of the saved state, as in a session from a build that
        // did not write it.
        bool withMark;
    };

    for (const auto& c : { Case { "as loaded", false, true, true }, Case { "edited", true, true, true },
                           Case { "as loaded, file gone", false, false, true }, Case { "edited, file gone", true, false, true },
                           Case { "edited, by an older build", true, true, false } })
    {
        juce::ValueTree session;
        {
            ZYOAudioProcessor host;
            if (c.edited)
            {
                // An edited session differs from the preset in two ways: one parameter value, and
                // a routing with an empty connection list.
                setParameter (host, "LADDER_FREQ", 5000.0f);
                juce::ValueTree routing ("MODULATION_SYSTEM");
                routing.appendChild (juce::ValueTree ("MODULATION_CONNECTIONS"), nullptr);
                host.loadModulationState (routing);
            }
            session = stateTree (host);
        }

        auto info = session.getChildWithName ("INFO");
        ASSERT_TRUE (info.hasProperty ("Path")) << c.what;
        EXPECT_EQ ((bool) info.getProperty ("Modified"), c.edited) << c.what;
        if (! c.withMark)
            info.removeProperty ("Modified", nullptr);

        ZYOAudioProcessor reopened;
        if (! c.fileThere)
        {
            // deleteFile also succeeds when there is nothing to delete, so this only demands that
            // the file is gone before the restore.
            ASSERT_TRUE (PresetManager::factoryFolder().getChildFile ("DevadNeutral.noodle").deleteFile());
        }

        loadStateTree (reopened, session);
        // An edited session without the mark gives true && false, so it is expected to read as
        // unmodified although its LADDER_FREQ is 5000 and its routing is empty.
        const auto modified = c.edited && c.withMark;
        EXPECT_EQ (reopened.presetManager->checkModified(), modified) << c.what;
        // The parameter values reach the tree as the state's timer would write them.
        reopened.parameters.copyState();
        EXPECT_EQ (reopened.presetManager->checkModified(), modified) << c.what;
        // Saved again, it keeps its mark.
        EXPECT_EQ ((bool) stateTree (reopened).getChildWithName ("INFO").getProperty ("Modified"), modified) << c.what;

        setParameter (reopened, "LADDER_RES", 0.9f);
        reopened.parameters.copyState();
        EXPECT_TRUE (reopened.presetManager->checkModified()) << c.what;
    }
}

// The preset file of a restored state can no longer be read (its text is broken, or it is gone):
// nothing earlier stands in for it, so the state reads as modified exactly when it was saved so,
// even where its values match the preset this instance held before.
TEST (ProcessorState, WhenThePresetFileCannotBeReadTheRestoreKeepsTheSavedMark)
{
    struct Case
    {
        const char* what;
        bool savedAsModified;
        bool fileGone;
    };

    for (const auto& c : { Case { "broken, saved modified", true, false }, Case { "broken, saved as loaded", false, false },
                           Case { "gone, saved modified", true, true }, Case { "gone, saved as loaded", false, true } })
    {
        ZYOAudioProcessor processor;
        const auto file = PresetManager::userFolder().getChildFile ("Kept.noodle");
        setParameter (processor, "LADDER_FREQ", 5000.0f);
        ASSERT_NE (processor.presetManager->savePresetToFile ("Kept", file.getFullPathName(), false), nullptr) << c.what;
        const auto xml = juce::parseXML (file.loadFileAsString());
        ASSERT_NE (xml, nullptr) << c.what;
        // Loading the file just saved makes it the preset this instance holds. The assertion after
        // it confirms that the values match before the file is damaged.
        processor.presetManager->loadPreset (juce::ValueTree::fromXml (*xml), file.getFullPathName(), file);
        ASSERT_FALSE (processor.presetManager->checkModified()) << c.what;

        // Saved while the file held other values (or as loaded); broken or removed since.
        auto session = stateTree (processor);
        // The mark is set by hand and the values are left alone. In the cases saved as modified, a
        // comparison with the preset held in memory would find no difference and give the wrong
        // answer.
        session.getChildWithName ("INFO").setProperty ("Modified", c.savedAsModified, nullptr);
        if (c.fileGone)
        {
            ASSERT_TRUE (file.deleteFile()) << c.what;
        }
        else
        {
            // The text ends inside a tag, so the file exists but cannot be parsed.
            ASSERT_TRUE (file.replaceWithText ("<PRESET presetName=\"Kept\"><PARAMETERS><PARAM")) << c.what;
        }

        loadStateTree (processor, session);
        EXPECT_EQ (processor.presetManager->checkModified(), c.savedAsModified) << c.what;
        // Asked again once the values are in the tree, because writing them must not change the
        // answer.
        processor.parameters.copyState();
        EXPECT_EQ (processor.presetManager->checkModified(), c.savedAsModified) << c.what;
        file.deleteFile();
    }
}

// A state may carry many "INFO" elements (a build that kept the stale ones in the live state saved
// them again and again). The restore takes up every one: the last one written decides the path and
// the modified mark, none stays in the live state, and the next save holds exactly one.
TEST (ProcessorState, EveryInfoElementIsTakenUpAndTheLastOneCounts)
{
    ZYOAudioProcessor processor;
    const juce::File factoryPreset (processor.presetManager->currentPresetPath);
    const auto other = PresetManager::userFolder().getChildFile ("Other.noodle");
    // The copy fails if the source is not on disk, so this also confirms that the factory preset
    // file exists for the path checks below.
    ASSERT_TRUE (factoryPreset.copyFileTo (other));
    setParameter (processor, "LADDER_FREQ", 5000.0f); // unlike both files
    const auto edited = stateTree (processor);

    for (const bool lastModified : { false, true })
    {
        const auto last = lastModified ? other : factoryPreset;
        // The stale elements disagree with the last one in both path and mark, so taking either
        // from the wrong element is noticed.
        const auto stale = lastModified ? factoryPreset : other;
        auto tree = edited.createCopy();
        tree.removeChild (tree.getChildWithName ("INFO"), nullptr);
        for (int i = 0; i < 1000; ++i)
        {
            // Elements 0 to 998 are stale and only number 999 counts. In the first round that
            // means 999 elements with the user file marked as modified, then one with the factory
            // file marked as unmodified.
            juce::ValueTree info ("INFO");
            info.setProperty ("Path", (i < 999 ? stale : last).getFullPathName(), nullptr);
            info.setProperty ("Modified", i < 999 ? ! lastModified : lastModified, nullptr);
            tree.appendChild (info, nullptr);
        }

        loadStateTree (processor, tree);
        EXPECT_EQ (processor.presetManager->currentPresetPath, last.getFullPathName());
        // The values differ from both files, so a comparison would report a modification in both
        // rounds; only the stored mark can give false in the first.
        EXPECT_EQ (processor.presetManager->checkModified(), lastModified);
        // An INFO left in the live tree would be written again with the next save, next to the new
        // one.
        EXPECT_FALSE (processor.parameters.copyState().getChildWithName ("INFO").isValid()) << lastModified;

        const auto saved = stateTree (processor);
        int infos = 0;
        for (const auto& child : saved)
            infos += child.hasType ("INFO") ? 1 : 0;
        EXPECT_EQ (infos, 1) << lastModified;
        EXPECT_EQ (saved.getChildWithName ("INFO").getProperty ("Path").toString(), last.getFullPathName());
        EXPECT_EQ ((bool) saved.getChildWithName ("INFO").getProperty ("Modified"), lastModified);
    }
    other.deleteFile();
}

// A host moved the parameters after saving (an on/off parameter from 0.106 to 0.386: "off" both
// times): after the restore it reads every parameter as restored, as a fresh instance given the
// same state does, and the on/off ones at exactly 0 or 1.
TEST (ProcessorState, ARestoreGivesEveryParameterItsStoredValue)
{
    ZYOAudioProcessor processor;
    juce::Random random (20270105);
    std::map<juce::String, bool> savedSwitches;
    for (auto* parameter : processor.getParameters())
    {
        // An on/off parameter gets 0.106 or 0.896, clearly off or on but at neither end of the
        // range; the others get any value from 0 up to 1.
        const auto raw = parameter->isBoolean() ? 0.106f + 0.79f * (float) random.nextInt (2) : random.nextFloat();
        parameter->setValueNotifyingHost (raw);
        if (parameter->isBoolean())
            savedSwitches[dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID()] = raw >= 0.5f;
    }
    // Without an on/off parameter the exact check at the end would be skipped unnoticed.
    ASSERT_FALSE (savedSwitches.empty());

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // On/off values move by 0.28 towards the middle without crossing it: 0.106 becomes 0.386 and
    // 0.896 becomes 0.616. A restore that only compares the on/off meaning would see no change and
    // leave the raw value where it is.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->isBoolean() ? parameter->getValue() + (parameter->getValue() < 0.5f ? 0.28f : -0.28f)
                                                                 : random.nextFloat());
    processor.setStateInformation (state.getData(), (int) state.getSize());

    // The reference: an instance with none of the moves above, given the same bytes.
    ZYOAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());

    const auto& restored = processor.getParameters();
    const auto& expected = fresh.getParameters();
    ASSERT_EQ (restored.size(), expected.size());
    // Compared by position, which relies on both instances registering their parameters in the
    // same order.
    for (int i = 0; i < restored.size(); ++i)
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (restored[i])->getParameterID();
        EXPECT_EQ (restored[i]->getValue(), expected[i]->getValue()) << id;
        if (const auto found = savedSwitches.find (id); found != savedSwitches.end())
        {
            EXPECT_EQ (restored[i]->getValue(), found->second ? 1.0f : 0.0f) << id;
        }
    }
}

// Hosts may restore from any thread but the audio thread. The editor side (the source list, the
// muted-source marks, the open editor) is touched on the message thread only, after the restore.
TEST (ProcessorState, ARestoreOnAnotherThreadLeavesTheEditorSideToTheMessageThread)
{
    ZYOAudioProcessor processor;
    const auto state = stateTree (processor);
    // Without stored connections the restore might have no routing to take up, and the checks
    // below would say little.
    ASSERT_TRUE (state.getChildWithName ("MODULATION_SYSTEM").getChildWithName ("MODULATION_CONNECTIONS").isValid());

    auto& ui = *processor.sharedData.modulationUIManager;
    auto& muted = processor.modulationSystem->mutedSourceKeys;
    // Two tell-tales: the editor-side update fills the source list and clears the muted marks, so
    // an empty list together with a remaining mark shows that it has not run yet.
    ui.sourceIds.clear();
    muted["MLFO1#0"] = true;

    std::thread host ([&] { loadStateTree (processor, state); });
    // This thread handles no messages while it waits, so work posted to it by the restore cannot
    // run before the two checks that follow.
    host.join();
    EXPECT_TRUE (ui.sourceIds.empty()) << "the source list was rebuilt on the host's thread";
    EXPECT_FALSE (muted.empty()) << "the muted marks were changed on the host's thread";

    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return ! ui.sourceIds.empty(); }, 2000));
    EXPECT_TRUE (muted.empty());

    // On the message thread itself the restore leaves nothing behind.
    muted["MLFO1#0"] = true;
    ui.sourceIds.clear();
    // No messages are pumped after this call, so the update has to be finished by the time it
    // returns.
    loadStateTree (processor, state);
    EXPECT_FALSE (ui.sourceIds.empty());
    EXPECT_TRUE (muted.empty());
}

// A value that is not a number would reach the sound and the editor's sliders as it is: the
// parameter takes its default instead. Values out of range are limited by the parameter.
TEST (ProcessorState, ValuesThatAreNotNumbersTakeTheirDefaults)
{
    struct Case { const char* id; const char* stored; };
    // Covers several spellings of NaN, plus infinity, each on a different parameter.
    const Case cases[] = { { "LADDER_FREQ", "nan" }, { "OUT_MAIN_LEVEL", "-nan" }, { "VCA_AMOUNT", "NaN" }, { "ZYOSC_FREQ", "inf" } };

    ZYOAudioProcessor processor;
    auto tree = stateTree (processor);
    // The loop variable is a ValueTree handle that shares its data with the tree, so setting the
    // property on the copy changes the tree that is loaded.
    for (const auto& c : cases)
        for (auto child : tree)
            if (child.getProperty ("id").toString() == c.id)
                child.setProperty ("value", c.stored, nullptr);
    loadStateTree (processor, tree);

    for (const auto& c : cases)
    {
        auto* parameter = processor.parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << c.id;
        // Infinity is left out here: it counts as out of range, so it only has to end up finite
        // and need not become the default.
        if (juce::String (c.stored).containsIgnoreCase ("nan"))
        {
            EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << c.id;
        }
    }

    // Plays the restored state as well, since a bad value could still reach the sound by way of a
    // module while the parameter itself reads as finite.
    processor.prepareToPlay (48000.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    auto midi = zyo::test::chordOfEight();
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        ASSERT_TRUE (zyo::test::isFinite (buffer)) << block;
    }
}
