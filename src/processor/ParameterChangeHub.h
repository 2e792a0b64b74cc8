#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "services/MessageThreadPickup.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zyo
{
class ParameterFollower;

// Brings every parameter change of one processor to the editor. The processor registers the hub
// with each of its parameters once, when it is built; the editor's controls follow parameters
// through the hub and never register with a parameter themselves. Building and closing an editor
// therefore takes no lock that the audio thread takes while a host automates (a parameter calls
// its listeners under its own lock, which adding or removing a listener also takes).
//
// A change made on the message thread reaches the followers at once; one made on any other
// thread only marks the parameter, and the message thread tells the followers at its next pickup.
class ParameterChangeHub : private juce::AudioProcessorParameter::Listener,
                           private MessageThreadPickup
{
public:
    // Message thread, while the processor is being built: registers with every parameter.
    explicit ParameterChangeHub (juce::AudioProcessor& processor);
    ~ParameterChangeHub() override;

    // The hub that carries this parameter's changes, null when none does. Message thread.
    static ParameterChangeHub* find (const juce::AudioProcessorParameter& parameter);

private:
    friend class ParameterFollower;
    // Message thread.
    void follow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower);
    void unfollow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower);

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handlePickup() override;
    void tellFollowers (size_t index, float newValue);

    std::vector<juce::AudioProcessorParameter*> parameters;
    std::unordered_map<const juce::AudioProcessorParameter*, size_t> indices;
    std::vector<std::vector<ParameterFollower*>> followers;
    // One bit per parameter changed off the message thread since the last pickup.
    std::unique_ptr<std::atomic<std::uint64_t>[]> changed;
    size_t numWords = 0;
    // Followers of all parameters: the hub picks up only while there are any (an editor is open).
    size_t numFollowing = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterChangeHub)
};

// Calls onChange with the parameter's normalised value on the message thread whenever it changes,
// whichever thread changed it: at once for a change made on the message thread, at the next
// pickup for one made elsewhere (only the latest value of a burst arrives). Follows through its
// processor's hub; a parameter of no hub (a bare parameter state) is listened to directly.
// Made and deleted on the message thread.
class ParameterFollower : private juce::AudioProcessorParameter::Listener,
                          private MessageThreadPickup
{
public:
    ParameterFollower (juce::AudioProcessorParameter& parameter, std::function<void (float)> onChange);
    ~ParameterFollower() override;

    juce::AudioProcessorParameter& getParameter() const noexcept { return parameter; }

private:
    friend class ParameterChangeHub;
    void changed (float newValue);
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handlePickup() override;

    juce::AudioProcessorParameter& parameter;
    std::function<void (float)> onChange;
    ParameterChangeHub* hub = nullptr;
    std::atomic<float> lastValue { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterFollower)
};
} // namespace zyo
