/*
 * Decides whether a component can be seen by walking up its parents and then checking its window,
 * whose minimised state is cached per peer.
 */
#include "controls/ShowingOnScreen.h"

#include <algorithm>
#include <vector>

namespace zyo
{
namespace
{
struct MinimisedAnswer
{
    juce::ComponentPeer* peer;
    double askedAtMs;
    bool minimised;
};

bool isMinimised (juce::ComponentPeer& peer)
{
    // Windows are few; answers for windows that have gone are dropped on the way.
    static std::vector<MinimisedAnswer> answers;
    // Runs before the lookup, so an entry for a deleted window is dropped unless its address is in
    // use again.
    answers.erase (std::remove_if (answers.begin(), answers.end(),
                                   [] (const MinimisedAnswer& a) { return ! juce::ComponentPeer::isValidPeer (a.peer); }),
                   answers.end());

    const auto now = juce::Time::getMillisecondCounterHiRes();
    auto it = std::find_if (answers.begin(), answers.end(), [&] (const MinimisedAnswer& a) { return a.peer == &peer; });
    // A new entry falls through to be asked at once. An answer from 1000 ms is reused at 1249 and
    // renewed at 1250.
    if (it == answers.end())
        it = answers.insert (answers.end(), { &peer, 0.0, false });
    else if (now - it->askedAtMs < kMinimisedCheckMs && now >= it->askedAtMs)
        return it->minimised;

    it->askedAtMs = now;
    it->minimised = peer.isMinimised();
    return it->minimised;
}
} // namespace

bool isShowingOnScreen (const juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto* top = &component;
    for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        // Ends as the outermost parent, whose peer is the window.
        top = c;
    }
    auto* peer = top->getPeer();
    return peer != nullptr && ! isMinimised (*peer);
}
} // namespace zyo
