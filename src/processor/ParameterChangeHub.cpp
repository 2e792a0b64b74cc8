/*
 * Routes parameter changes to the followers registered for them. A change on the message thread
 * goes from parameterValueChanged straight to tellFollowers; one from another thread sets a bit
 * and triggers the pickup, and handlePickup later drains the bits and reads the current values.
 * Followers find their hub through a process-wide list guarded by a mutex, while the follower
 * lists have no lock and depend on being used on the message thread alone. setAsUserEdit stands
 * beside this path: it sets the parameter first and records the undo step afterwards.
 */
#include "processor/ParameterChangeHub.h"

#include "processor/ParameterChangeAction.h"

#include <algorithm>
#include <mutex>

namespace zyo
{
namespace
{
constexpr size_t kBitsPerWord = 64;

// Every live hub of the process. A host may build and delete processors on any thread, several
// at once; the audio thread never comes here.
struct LiveHubs
{
    std::mutex lock;
    std::vector<ParameterChangeHub*> hubs;
};

LiveHubs& liveHubs()
{
    // Built on first use, which C++ makes safe when several threads arrive at once.
    static LiveHubs live;
    return live;
}
} // namespace

ParameterChangeHub::ParameterChangeHub (juce::AudioProcessor& processor, juce::UndoManager* undoManagerToUse)
    : undoManager (undoManagerToUse)
{
    for (auto* parameter : processor.getParameters())
    {
        // The position in the processor's list is also the parameterIndex a listener receives;
        // parameters, followers and the changed bits all share it.
        indices[parameter] = parameters.size();
        parameters.push_back (parameter);
    }
    followers.resize (parameters.size());

    // Rounds up to whole words: 64 parameters take one word, 65 take two.
    numWords = (parameters.size() + kBitsPerWord - 1) / kBitsPerWord;
    changed = std::make_unique<std::atomic<std::uint64_t>[]> (numWords);
    for (size_t w = 0; w < numWords; ++w)
        changed[w].store (0, std::memory_order_relaxed);

    for (auto* parameter : parameters)
        parameter->addListener (this);

    // Listed once complete: what find() reads of a listed hub no longer changes.
    auto& live = liveHubs();
    const std::lock_guard<std::mutex> lock (live.lock);
    live.hubs.push_back (this);
}

ParameterChangeHub::~ParameterChangeHub()
{
    {
        // Unlisted first, so find() cannot return a hub that is being taken apart. The inner scope
        // releases the list's lock before the parameters' own locks are taken below.
        auto& live = liveHubs();
        const std::lock_guard<std::mutex> lock (live.lock);
        live.hubs.erase (std::remove (live.hubs.begin(), live.hubs.end(), this), live.hubs.end());
    }
    for (auto* parameter : parameters)
        parameter->removeListener (this);
}

ParameterChangeHub* ParameterChangeHub::find (const juce::AudioProcessorParameter& parameter)
{
    auto& live = liveHubs();
    const std::lock_guard<std::mutex> lock (live.lock);
    for (auto* hub : live.hubs)
        if (hub->indices.count (&parameter) != 0)
            return hub;
    return nullptr;
}

void ParameterChangeHub::setAsUserEdit (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    const auto before = parameter.getValue();
    parameter.setValueNotifyingHost (normalisedValue);
    // What the parameter took: a locked one keeps its value, a choice snaps.
    const auto after = parameter.getValue();
    if (after == before || ! MessageThreadPickup::isMessageThread())
        return;

    auto* hub = find (parameter);
    // A set made while an undo or redo is running must not be recorded as a new edit in the same
    // history.
    if (hub == nullptr || hub->undoManager == nullptr || hub->undoManager->isPerformingUndoRedo())
        return;
    // The undo manager owns the action from here on.
    hub->undoManager->perform (new ParameterChangeAction (parameter, before, after));
}

void ParameterChangeHub::follow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower)
{
    if (const auto found = indices.find (&parameter); found != indices.end())
    {
        followers[found->second].push_back (follower);
        if (++numFollowing == 1)
            pickup.setPickingUp (true);
    }
}

void ParameterChangeHub::unfollow (const juce::AudioProcessorParameter& parameter, ParameterFollower* follower)
{
    if (const auto found = indices.find (&parameter); found != indices.end())
    {
        auto& list = followers[found->second];
        const auto before = list.size();
        list.erase (std::remove (list.begin(), list.end(), follower), list.end());
        // Counts what was really removed, so a follower that is not in the list leaves the total
        // unchanged.
        numFollowing -= before - list.size();
        if (numFollowing == 0)
            pickup.setPickingUp (false);
    }
}

void ParameterChangeHub::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || (size_t) parameterIndex >= parameters.size())
        return;

    const auto index = (size_t) parameterIndex;
    if (MessageThreadPickup::isMessageThread())
    {
        tellFollowers (index, newValue);
        return;
    }

    // Parameter 70 is bit 6 of word 1. The atomic OR keeps bits that other threads set in the same
    // word, and repeated changes of one parameter stay a single bit. The bit is set before the
    // trigger so that the pickup finds it.
    changed[index / kBitsPerWord].fetch_or (std::uint64_t { 1 } << (index % kBitsPerWord), std::memory_order_acq_rel);
    pickup.trigger();
}

void ParameterChangeHub::handlePickup()
{
    for (size_t w = 0; w < numWords; ++w)
    {
        // Reads and clears the word in one step: a change that arrives during the loop sets its
        // bit again for the next round.
        auto bits = changed[w].exchange (0, std::memory_order_acq_rel);
        while (bits != 0)
        {
            // Takes the lowest set bit and then clears it: binary 1010 gives 1, then 3. The
            // builtin is undefined for 0, which the loop condition rules out.
            const auto bit = (size_t) __builtin_ctzll (bits);
            bits &= bits - 1;
            const auto index = w * kBitsPerWord + bit;
            tellFollowers (index, parameters[index]->getValue());
        }
    }
}

void ParameterChangeHub::tellFollowers (size_t index, float newValue)
{
    if (followers[index].empty())
        return;

    // A follower's callback may add or remove followers.
    const auto toTell = followers[index];
    // Each follower is looked up again in the live list, because an earlier callback may have
    // removed and deleted it. One added meanwhile waits for the next change.
    for (auto* follower : toTell)
        if (std::find (followers[index].begin(), followers[index].end(), follower) != followers[index].end())
            follower->changed (newValue);
}

//==============================================================================
ParameterFollower::ParameterFollower (juce::AudioProcessorParameter& parameterToFollow, std::function<void (float)> callback)
    : parameter (parameterToFollow), onChange (std::move (callback)), hub (ParameterChangeHub::find (parameterToFollow))
{
    // Through a hub, the hub picks up; only a follower listening for itself needs the timer.
    if (hub != nullptr)
    {
        hub->follow (parameter, this);
    }
    else
    {
        parameter.addListener (this);
        pickup.setPickingUp (true);
    }
}

ParameterFollower::~ParameterFollower()
{
    // Must take the same branch as the constructor, or a pointer to this follower would stay
    // registered after its deletion.
    if (hub != nullptr)
        hub->unfollow (parameter, this);
    else
        parameter.removeListener (this);
}

void ParameterFollower::changed (float newValue)
{
    if (onChange != nullptr)
        onChange (newValue);
}

void ParameterFollower::parameterValueChanged (int, float newValue)
{
    // A pickup already due stays due: it brings whatever the parameter holds by then.
    if (MessageThreadPickup::isMessageThread())
        changed (newValue);
    else
        pickup.trigger();
}
} // namespace zyo
