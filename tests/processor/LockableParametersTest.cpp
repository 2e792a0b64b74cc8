/*
 * Checks the lockable float, choice and bool parameters and their non-automatable counterparts
 * through JUCE's normalised interface. Values go in as 0 to 1, pass through the parameter's range
 * and come back as a real value, an index or text. The lock is reached by a cast from the JUCE
 * base, and it neither blocks values nor notifies listeners. Each test builds its own parameters,
 * so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/NonAutomatableParameters.h"

using namespace zyo;

namespace
{
juce::ParameterID pid (const char* id)
{
    return { id, 0 };
}

// Counts value notifications, which tells a value that was merely stored from one that was
// announced. The gesture callback is pure virtual in JUCE and needs a body, but is not counted.
struct CountingListener : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};
} // namespace

// Decimal places of the default float text follow the step.
TEST (LockableFloatParameter, DefaultTextHasDecimalPlacesFromTheInterval)
{
    // The places are those needed to write the step itself: 0.25 needs two, 2.5 needs one and 1
    // needs none. A step of 0 means no snapping, and the text then gets seven places.
    const struct
    {
        float interval;
        int places;
        const char* textOfZero;
    } cases[] = {
        { 0.01f, 2, "0.00" },  { 0.001f, 3, "0.000" }, { 0.25f, 2, "0.00" },      { 0.5f, 1, "0.0" },
        { 2.5f, 1, "0.0" },    { 1.0f, 0, "0" },       { 0.0f, 7, "0.0000000" }, { 0.0002f, 4, "0.0000" },
        { 0.005f, 3, "0.000" }, { 0.1f, 1, "0.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.interval);
        EXPECT_EQ (LockableFloatParameter::decimalPlacesForInterval (c.interval), c.places);

        LockableFloatParameter parameter (pid ("F"), "F", { 0.0f, 10.0f, c.interval }, 0.0f);
        EXPECT_EQ (parameter.getText (0.0f, 0), c.textOfZero);
    }
}

TEST (LockableFloatParameter, TextConversionsGoThroughTheRange)
{
    // With this skew 1000 lies at about 0.549: (1000 - 20) / 19980 is 0.04905, and that to the
    // power 0.19889383 gives 0.549. The tests therefore ask the range for the position.
    LockableFloatParameter parameter (pid ("FREQ"), "Cutoff", { 20.0f, 20000.0f, 0.01f, 0.19889383f }, 1000.0f);
    const auto& range = parameter.getNormalisableRange();

    // Length 0 means no limit; a positive length cuts the finished text, so 4 keeps "1000" out of
    // "1000.00".
    EXPECT_EQ (parameter.getText (range.convertTo0to1 (1000.0f), 0), "1000.00");
    EXPECT_EQ (parameter.getText (range.convertTo0to1 (1000.0f), 4), "1000");
    EXPECT_EQ (parameter.getText (1.0f, 0), "20000.00");
    EXPECT_EQ (parameter.getText (1.7f, 0), "20000.00"); // clamped to the end
    EXPECT_EQ (parameter.getText (-0.5f, 0), "20.00");

    // The number at the start is read and the unit after it is ignored.
    EXPECT_NEAR (parameter.getValueForText ("1000 Hz"), range.convertTo0to1 (1000.0f), 1.0e-6f);
    EXPECT_FLOAT_EQ (parameter.getValueForText ("no number"), 0.0f); // reads 0, snapped to the start
    EXPECT_FLOAT_EQ (parameter.getValueForText ("99999"), 1.0f);
}

TEST (LockableFloatParameter, SetValueSnapsToTheStepAndDefaultIsKeptAsGiven)
{
    LockableFloatParameter parameter (pid ("F"), "F", { 0.0f, 1.0f, 0.1f }, 0.5f);
    EXPECT_FLOAT_EQ (parameter.get(), 0.5f);
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), 0.5f);
    EXPECT_FALSE (parameter.isDiscrete());
    EXPECT_FALSE (parameter.isBoolean());
    EXPECT_EQ (parameter.getNumSteps(), 0x7fffffff); // continuous, whatever the step

    // In an unskewed range of 0 to 1 the normalised and the real value are the same number, so
    // 0.26 snaps to 0.3 and both getters report it.
    parameter.setValue (0.26f);
    EXPECT_FLOAT_EQ (parameter.get(), 0.3f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.3f);
    parameter.setValue (1.5f);
    EXPECT_FLOAT_EQ (parameter.get(), 1.0f);

    // The default is stored unclamped; only its normalised form is clamped.
    LockableFloatParameter outside (pid ("G"), "G", { 0.0f, 1.0f, 0.1f }, 5.0f);
    EXPECT_FLOAT_EQ (outside.get(), 5.0f);
    EXPECT_FLOAT_EQ (outside.getDefaultValue(), 1.0f);
}

TEST (LockableFloatParameter, UsesTextFunctionsFromTheAttributes)
{
    // Functions given in the attributes replace the defaults in both directions. They work on real
    // values and the parameter does the normalising: 2.5 is doubled to "5 x", and the returned 4
    // becomes 4 / 10 = 0.4.
    LockableFloatParameter parameter (pid ("F"), "F", { 0.0f, 10.0f, 0.5f }, 1.0f,
                                      juce::AudioParameterFloatAttributes()
                                          .withStringFromValueFunction ([] (float v, int) { return juce::String (v * 2.0f) + " x"; })
                                          .withValueFromStringFunction ([] (const juce::String&) { return 4.0f; })
                                          .withLabel ("Hz"));
    EXPECT_EQ (parameter.getText (parameter.getNormalisableRange().convertTo0to1 (2.5f), 0), "5 x");
    EXPECT_FLOAT_EQ (parameter.getValueForText ("anything"), 0.4f);
    EXPECT_EQ (parameter.getLabel(), "Hz");
}

TEST (LockableAudioParameterChoice, RangeStepsAndSnapping)
{
    LockableAudioParameterChoice parameter (pid ("C"), "C", { "a", "b", "c" }, 1);
    const auto& range = parameter.getNormalisableRange();
    EXPECT_EQ (range.start, 0.0f);
    EXPECT_EQ (range.end, 2.0f);
    EXPECT_EQ (range.interval, 1.0f);
    EXPECT_EQ (parameter.getNumSteps(), 3);
    EXPECT_TRUE (parameter.isDiscrete());
    EXPECT_FALSE (parameter.isBoolean());
    EXPECT_EQ (parameter.getIndex(), 1);
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), 0.5f);
    EXPECT_EQ (parameter.getCurrentChoiceName(), "b");

    // The input is scaled by 2 and rounded: 0.3 gives 0.6 and index 1. The two ties show the
    // rounding rule, as 0.25 gives 0.5 and goes down to 0, while 0.75 gives 1.5 and goes up to 2.
    const struct
    {
        float normalised;
        int index;
    } cases[] = { { 0.0f, 0 }, { 0.2f, 0 }, { 0.25f, 0 }, { 0.3f, 1 }, { 0.7f, 1 }, { 0.75f, 2 },
                  { 0.8f, 2 }, { 1.0f, 2 }, { -0.5f, 0 }, { 1.5f, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.normalised);
        parameter.setValue (c.normalised);
        EXPECT_EQ (parameter.getIndex(), c.index); // halves go to the even index
        EXPECT_FLOAT_EQ (parameter.getValue(), (float) c.index / 2.0f);
    }
}

TEST (LockableAudioParameterChoice, TextConversions)
{
    LockableAudioParameterChoice parameter (pid ("C"), "C", { "Gate", "Filter", "Combo" }, 0);

    EXPECT_EQ (parameter.getText (0.0f, 0), "Gate");
    EXPECT_EQ (parameter.getText (0.5f, 0), "Filter");
    EXPECT_EQ (parameter.getText (1.0f, 2), "Combo"); // the length is ignored
    EXPECT_EQ (parameter.getText (0.24f, 0), "Gate");
    EXPECT_EQ (parameter.getText (0.26f, 0), "Filter"); // snapped to the nearest index first

    // A choice is matched exactly. Unknown text does not fail but selects index 0, so the caller
    // can't tell it from the first choice.
    EXPECT_FLOAT_EQ (parameter.getValueForText ("Combo"), 1.0f);
    EXPECT_FLOAT_EQ (parameter.getValueForText ("Filter"), 0.5f);
    EXPECT_FLOAT_EQ (parameter.getValueForText ("combo"), 0.0f); // case differs: first choice
    EXPECT_FLOAT_EQ (parameter.getValueForText ("Nothing"), 0.0f);
}

TEST (LockableAudioParameterChoice, IndexOutsideTheListHasEmptyText)
{
    // The initial value is taken unclamped; its default is snapped and clamped.
    LockableAudioParameterChoice parameter (pid ("C"), "C", { "a", "b", "c" }, 5);
    EXPECT_EQ (parameter.getIndex(), 5);
    // Index 5 has no name in a list of three, so the text is empty. The default is 1 because 5 is
    // clamped to the last index, 2, before it is normalised.
    EXPECT_EQ (parameter.getCurrentChoiceName(), juce::String());
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), 1.0f);
}

TEST (LockableAudioParameterBool, KeepsTheValueAsSetAndReadsOnFromHalf)
{
    LockableAudioParameterBool parameter (pid ("B"), "B", true);
    EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f);
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), 1.0f);
    EXPECT_EQ (parameter.getNumSteps(), 2);
    EXPECT_TRUE (parameter.isDiscrete());
    EXPECT_TRUE (parameter.isBoolean());

    const auto& range = parameter.getNormalisableRange();
    EXPECT_EQ (range.start, 0.0f);
    EXPECT_EQ (range.end, 1.0f);
    EXPECT_EQ (range.interval, 1.0f);
    EXPECT_EQ (range.skew, 1.0f);

    // Unlike the float and the choice, the bool does not snap: 0.3 stays 0.3 although the range
    // has step 1. Only get() and the text turn it into off or on.
    parameter.setValue (0.3f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.3f);
    EXPECT_FALSE (parameter.get());
    EXPECT_EQ (parameter.getText (parameter.getValue(), 0), "Off");

    parameter.setValue (0.5f);
    EXPECT_TRUE (parameter.get());
    EXPECT_EQ (parameter.getText (parameter.getValue(), 1), "On");

    LockableAudioParameterBool off (pid ("O"), "O", false);
    EXPECT_FLOAT_EQ (off.getValue(), 0.0f);
    EXPECT_FLOAT_EQ (off.getDefaultValue(), 0.0f);
}

TEST (LockableAudioParameterBool, ReadsWordsAndNumbers)
{
    LockableAudioParameterBool parameter (pid ("B"), "B", false);

    // Words must match whole, so "onward" is not "on". Other text is read as a number and nonzero
    // means on, even if negative or followed by a unit, as in "-3" and "12 db". The result is 0 or
    // 1, so "7" gives 1.
    const struct
    {
        const char* text;
        float expected;
    } cases[] = { { "on", 1 },  { "ON", 1 },  { "Yes", 1 },   { "tRuE", 1 },  { "off", 0 },   { "No", 0 },
                  { "FALSE", 0 }, { "1", 1 }, { "0", 0 },     { "7", 1 },     { "maybe", 0 }, { "", 0 },
                  { "12 db", 1 }, { "-3", 1 }, { "onward", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parameter.getValueForText (c.text), c.expected);
    }
}

TEST (LockableParameters, LockIsPlainStateReachedThroughTheBase)
{
    std::unique_ptr<juce::AudioProcessorParameter> parameters[] = {
        std::make_unique<LockableFloatParameter> (pid ("F"), "F", juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f), 0.2f),
        std::make_unique<LockableAudioParameterChoice> (pid ("C"), "C", juce::StringArray { "a", "b", "c" }, 0),
        std::make_unique<LockableAudioParameterBool> (pid ("B"), "B", false),
    };

    for (auto& parameter : parameters)
    {
        // The lock is not part of the JUCE base, hence the cast. ASSERT leaves the test on null
        // because the lines below dereference the result.
        auto* lockable = dynamic_cast<LockableRangeAudioParameter*> (parameter.get());
        ASSERT_NE (lockable, nullptr);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (lockable->isLocked());

        CountingListener listener;
        parameter->addListener (&listener);

        lockable->setLocked (true);
        EXPECT_TRUE (lockable->isLocked());
        EXPECT_TRUE (LockableRangeAudioParameter::isParameterLocked (parameter.get()));
        EXPECT_EQ (listener.changes, 0); // locking tells nobody

        // A locked parameter still takes values, from the program and from the host.
        parameter->setValue (1.0f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 1.0f);
        parameter->setValueNotifyingHost (0.0f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.0f);
        // setValue stores without telling listeners and setValueNotifyingHost does both, so two
        // changes of value give one notification.
        EXPECT_EQ (listener.changes, 1);
        EXPECT_TRUE (lockable->isLocked());

        lockable->setLocked (false);
        EXPECT_FALSE (LockableRangeAudioParameter::isParameterLocked (parameter.get()));
        // The listener lives for one pass of the loop but the parameter lives on, so it must be
        // removed before it goes out of scope.
        parameter->removeListener (&listener);
    }
}

TEST (NonAutomatableParameters, HiddenFromAutomationAndNeverLocked)
{
    NonAutomatableFloatParameter quaternion (pid ("ZYOSC_QUAT_L_0"), "QL");
    NonAutomatableBoolParameter shuffle (pid ("VOICES_SHUFFLE"), "Voices Shuffle", true);
    // The plain JUCE bool is the contrast: automatable like the lockable classes, yet without a
    // lock.
    juce::AudioParameterBool plain (pid ("VOICES_ENABLED_NUM_0"), "Voice Active 0", true);

    EXPECT_FALSE (quaternion.isAutomatable());
    EXPECT_FALSE (shuffle.isAutomatable());
    EXPECT_TRUE (plain.isAutomatable());

    for (juce::AudioProcessorParameter* parameter : { static_cast<juce::AudioProcessorParameter*> (&quaternion),
                                                      static_cast<juce::AudioProcessorParameter*> (&shuffle),
                                                      static_cast<juce::AudioProcessorParameter*> (&plain) })
    {
        EXPECT_EQ (dynamic_cast<LockableRangeAudioParameter*> (parameter), nullptr);
        // Asking is allowed for a parameter without a lock, and below for null; both count as
        // unlocked.
        EXPECT_FALSE (LockableRangeAudioParameter::isParameterLocked (parameter));
    }
    EXPECT_FALSE (LockableRangeAudioParameter::isParameterLocked (nullptr));

    const auto& range = quaternion.getNormalisableRange();
    EXPECT_EQ (range.start, -1000.0f);
    EXPECT_EQ (range.end, 1000.0f);
    EXPECT_FLOAT_EQ (range.interval, 0.01f);
    EXPECT_EQ (range.skew, 1.0f);
    EXPECT_EQ (quaternion.get(), 0.0f);
    juce::AudioProcessorParameter& quaternionBase = quaternion;
    EXPECT_EQ (quaternionBase.getText (quaternionBase.getValue(), 0), "0.00");
    // -0.707 snaps to -0.71 with the step 0.01. The range starts at -1000, where floats are about
    // 0.00006 apart, hence the tolerance of 0.0001.
    quaternion.setValueNotifyingHost (range.convertTo0to1 (-0.707f));
    EXPECT_NEAR (quaternion.get(), -0.71f, 1.0e-4f);

    EXPECT_TRUE (shuffle.get());
    juce::AudioProcessorParameter& shuffleBase = shuffle;
    EXPECT_EQ (shuffleBase.getText (0.0f, 0), "Off");
    EXPECT_EQ (shuffleBase.getValueForText ("yes"), 1.0f);
}
