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
//
// The editor's own edits (setAsUserEdit) go into the processor's undo history, which the
// parameter state does not record into: a host's changes are no edits of the user's to undo, and
// automation would fill the history without end.
class ParameterChangeHub : private juce::AudioProcessorParameter::Listener
{
public:
    // While the processor is being built, on whatever thread the host builds it: registers with
    // every parameter. Hubs may be built and deleted on several threads at once. undoManager, when
    // given, takes the user's edits of these parameters.
    explicit ParameterChangeHub (juce::AudioProcessor& processor, juce::UndoManager* undoManager = nullptr);
    ~ParameterChangeHub() override;

    // The hub that carries this parameter's changes, null when none does. Message thread (the
    // processor that owns the hub found outlives what follows through it).
    static ParameterChangeHub* find (const juce::AudioProcessorParameter& parameter);

    // Sets the parameter (normalised) as the user's edit, on the message thread: the host is told
    // as by setValueNotifyingHost, and the change goes into the open transaction of the undo
    // history of the parameter's hub, when it has one. Nothing else that sets a parameter is
    // recorded.
    static void setAsUserEdit (juce::AudioProcessorParameter& parameter, float normalisedValue);

private:
    friend class ParameterFollower;
    // Message thread.
    void follow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower);
    void unfollow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower);

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handlePickup();
    void tellFollowers (size_t index, float newValue);

    juce::UndoManager* const undoManager;
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::unordered_map<const juce::AudioProcessorParameter*, size_t> indices;
    std::vector<std::vector<ParameterFollower*>> followers;
    // One bit per parameter changed off the message thread since the last pickup.
    std::unique_ptr<std::atomic<std::uint64_t>[]> changed;
    size_t numWords = 0;
    // Followers of all parameters: the hub picks up only while there are any (an editor is open).
    size_t numFollowing = 0;
    // Last, so it goes first: no round calls a hub whose parts are gone.
    MessageThreadPickup pickup { [this] { handlePickup(); }, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterChangeHub)
};

// Calls onChange with the parameter's normalised value on the message thread whenever it changes,
// whichever thread changed it: at once for a change made on the message thread, at the next
// pickup for one made elsewhere (only the latest value of a burst arrives). Follows through its
// processor's hub; a parameter of no hub (a bare parameter state) is listened to directly.
// Made and deleted on the message thread.
class ParameterFollower : private juce::AudioProcessorParameter::Listener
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

    juce::AudioProcessorParameter& parameter;
    std::function<void (float)> onChange;
    ParameterChangeHub* hub = nullptr;
    // Hands over the parameter's value as it is at the pickup, never one a listener stored: a
    // stored value can be older than the parameter's (a change on the message thread whose
    // listener runs after another thread's later change).
    MessageThreadPickup pickup { [this] { changed (parameter.getValue()); }, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterFollower)
};
} // namespace zyo
