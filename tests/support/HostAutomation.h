#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <thread>
#include <vector>

namespace zyo::test
{
// Where a host's parameter changes come from: its audio thread (any thread but the message
// thread), or its own message thread.
enum class HostThread
{
    audio,
    message
};

// The table of host threads that the automation tests run over.
struct HostThreadCase
{
    const char* name;
    HostThread thread;
};

inline const HostThreadCase kHostThreadCases[] = { { "FromTheAudioThread", HostThread::audio },
                                                   { "FromTheMessageThread", HostThread::message } };

inline std::string hostThreadCaseName (const ::testing::TestParamInfo<HostThreadCase>& info)
{
    return info.param.name;
}

// A host playing automation: every parameter given gets a random value, set as a host sets it.
class HostAutomation
{
public:
    HostAutomation (juce::AudioProcessorValueTreeState& stateToAutomate,
                    juce::Array<juce::RangedAudioParameter*> parametersToAutomate, HostThread hostThread)
        : state (stateToAutomate), automated (std::move (parametersToAutomate)), thread (hostThread)
    {
    }

    // Every automatable parameter of the state's processor but those named in `except`.
    static juce::Array<juce::RangedAudioParameter*> automatableParameters (juce::AudioProcessorValueTreeState& state,
                                                                           const juce::StringArray& except = {})
    {
        juce::Array<juce::RangedAudioParameter*> found;
        for (auto* parameter : state.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && ranged->isAutomatable() && ! except.contains (ranged->getParameterID()))
                found.add (ranged);
        return found;
    }

    // One round: a new value for every automated parameter, from the host's thread.
    void automateOnce()
    {
        const auto before = stateValues();
        const auto setAll = [this]
        {
            for (auto* parameter : automated)
                parameter->setValueNotifyingHost (random.nextFloat());
        };
        if (thread == HostThread::message)
        {
            setAll();
        }
        else
        {
            std::thread host (setAll);
            host.join();
        }
        const auto after = stateValues();
        changed.clear();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                changed.push_back (i);
    }

    // Whether the state's tree holds every value that the last round changed: the state's timer
    // has written the round into it. (Its other values may differ from the parameters' in ways no
    // timer changes: a preset's value that a parameter rounds, say.)
    bool treeHoldsTheLastRound() const
    {
        const auto values = stateValues();
        for (const auto i : changed)
        {
            const auto child = state.state.getChildWithProperty ("id", automated[(int) i]->getParameterID());
            if (! child.isValid() || (float) child.getProperty ("value") != values[i])
                return false;
        }
        return true;
    }

    // The values the host gave last, denormalised, in the order of the parameters.
    std::vector<float> values() const
    {
        std::vector<float> result;
        for (auto* parameter : automated)
            result.push_back (parameter->convertFrom0to1 (parameter->getValue()));
        return result;
    }

    const juce::Array<juce::RangedAudioParameter*>& parameters() const noexcept { return automated; }

private:
    // The parameter state's own values (denormalised), in the order of the parameters.
    std::vector<float> stateValues() const
    {
        std::vector<float> result;
        for (auto* parameter : automated)
            result.push_back (state.getRawParameterValue (parameter->getParameterID())->load());
        return result;
    }

    juce::AudioProcessorValueTreeState& state;
    const juce::Array<juce::RangedAudioParameter*> automated;
    const HostThread thread;
    juce::Random random { 7 };
    std::vector<size_t> changed;
};
} // namespace zyo::test
