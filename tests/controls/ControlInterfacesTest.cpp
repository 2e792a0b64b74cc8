/*
 * Checks listener calls and margin arithmetic without a display or processor. Recorders append
 * their ids to one shared log as the list calls them, so the log gives both the order and the
 * number of calls. The box tests convert between a component's bounds and the inner area left by
 * its margins.
 */
#include <gtest/gtest.h>

#include "controls/Extender.h"
#include "controls/IParameterControl.h"
#include "controls/OrderedListenerList.h"

#include <vector>

namespace
{
struct Recorder : zyo::IParameterControl::HighlightListener
{
    Recorder (std::vector<int>& logToUse, int idToUse) : log (logToUse), id (idToUse) {}
    void highlightStarted (zyo::IParameterControl*) override
    {
        log.push_back (id);
        if (onStarted)
            onStarted();
    }
    void highlightEnded (zyo::IParameterControl*) override {}

    std::vector<int>& log;
    int id;
    std::function<void()> onStarted;
};

using List = zyo::OrderedListenerList<zyo::IParameterControl::HighlightListener>;

void callAll (List& list)
{
    // The null control is harmless here because a recorder ignores its argument.
    list.call ([] (zyo::IParameterControl::HighlightListener& l) { l.highlightStarted (nullptr); });
}

struct ExtendedBox : juce::Component, zyo::Extender
{
    ExtendedBox() : zyo::Extender (6, 6) {}
    juce::Component* getExtendedComponent() override { return this; }
};
} // namespace

TEST (HighlightListeners, CalledInRegistrationOrderOnceEach)
{
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2), c (log, 3);
    List list;
    list.add (&a);
    list.add (&b);
    list.add (&a);
    list.add (nullptr);
    list.add (&c);
    // The repeated a keeps its first place and the null is dropped, so three calls come from five
    // adds.
    callAll (list);
    EXPECT_EQ (log, (std::vector<int> { 1, 2, 3 }));
}

TEST (HighlightListeners, AddedTwiceRemovedOnceIsGone)
{
    std::vector<int> log;
    Recorder a (log, 1);
    List list;
    list.add (&a);
    list.add (&a);
    list.remove (&a);
    callAll (list);
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (list.isEmpty());
}

TEST (HighlightListeners, ListenerRemovedDuringCallIsSkippedOthersStillCalled)
{
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2), c (log, 3);
    List list;
    list.add (&a);
    list.add (&b);
    list.add (&c);

    // The first listener removes itself and the third one.
    a.onStarted = [&] { list.remove (&a); list.remove (&c); };
    callAll (list);
    // Removing a during its own call must not make the walk skip b, while c goes before its turn.
    EXPECT_EQ (log, (std::vector<int> { 1, 2 }));

    log.clear();
    callAll (list);
    EXPECT_EQ (log, (std::vector<int> { 2 }));
}

TEST (Extender, ExtendedBoundsGrowTheVisibleRectangle)
{
    ExtendedBox box;
    box.setExtendedBounds ({ 30, 40, 4, 4 });
    // Six pixels on each side: 30 - 6 = 24, 40 - 6 = 34 and 4 + 12 = 16.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (24, 34, 16, 16));

    box.setExtendedBounds ({ 0, 0, -20, 2 });
    // -20 + 12 = -8, which is held at zero.
    EXPECT_EQ (box.getWidth(), 0);
}

TEST (Extender, InnerBoundsOfASmallComponentAreEmptyAtTheMargins)
{
    ExtendedBox box;
    box.setSize (10, 10);
    // 10 - 12 is negative, so the size stops at zero while the origin stays at the margin.
    EXPECT_EQ (box.getInnerBounds(), juce::Rectangle<int> (6, 6, 0, 0));
    box.setSize (100, 50);
    EXPECT_EQ (box.getInnerBounds(), juce::Rectangle<int> (6, 6, 88, 38));
}
