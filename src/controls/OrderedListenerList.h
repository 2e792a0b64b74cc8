#pragma once

#include <algorithm>
#include <vector>

namespace zyo
{
// Listeners called in the order they were added (JUCE's ListenerList calls the newest first).
// Null and duplicates are ignored; a listener removed while a call runs is not called later
// in that call, and one added during a call waits for the next. Message thread only.
template <typename ListenerType>
class OrderedListenerList
{
public:
    void add (ListenerType* listener)
    {
        if (listener != nullptr && ! contains (listener))
            listeners.push_back (listener);
    }

    void remove (ListenerType* listener)
    {
        listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
    }

    bool contains (ListenerType* listener) const
    {
        return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
    }

    int size() const noexcept { return (int) listeners.size(); }
    bool isEmpty() const noexcept { return listeners.empty(); }

    template <typename Callback>
    void call (Callback&& callback)
    {
        if (listeners.empty())
            return;

        const auto pass = listeners;
        for (auto* listener : pass)
            if (contains (listener))
                callback (*listener);
    }

private:
    std::vector<ListenerType*> listeners;
};
} // namespace zyo
