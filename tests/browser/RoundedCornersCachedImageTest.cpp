#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "browser/RoundedCornersCachedImage.h"
#include "support/MessageLoop.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// A child that asks for a repaint from its own paint, as a control does whose value never
// settles.
struct RestlessChild : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::orange);
        repaint();
    }

    int paints = 0;
};

struct RoundedOwner : public juce::Component
{
    RoundedOwner()
    {
        addAndMakeVisible (child);
        setCachedComponentImage (new RoundedCornersCachedImage (*this, 10.0f));
        setSize (300, 200);
    }

    ~RoundedOwner() override { setCachedComponentImage (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void resized() override { child.setBounds (getLocalBounds().reduced (20)); }

    RestlessChild child;
};
} // namespace

// The browser's panel draws itself and its children into an image. A repaint asked for while that
// image is drawn is in it already: the window paints once and then rests, until something asks
// for a repaint from outside a paint.
TEST (RoundedCornersCachedImage, AChildRepaintingFromItsPaintLetsTheWindowRest)
{
    juce::Component window;
    RoundedOwner owner;
    window.setSize (340, 240);
    window.addAndMakeVisible (owner);
    owner.setTopLeftPosition (20, 20);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    if (window.getPeer() == nullptr)
        GTEST_SKIP() << "needs an X display";

    ASSERT_TRUE (pumpMessagesUntil ([&owner] { return owner.child.paints > 0; }, 2000));
    pumpMessages (200);
    const auto settled = owner.child.paints;
    pumpMessages (500);
    EXPECT_EQ (owner.child.paints, settled) << "the window kept painting";

    owner.repaint();
    EXPECT_TRUE (pumpMessagesUntil ([&owner, settled] { return owner.child.paints > settled; }, 2000));
    pumpMessages (300);
    EXPECT_EQ (owner.child.paints, settled + 1);

    window.removeFromDesktop();
}
