/*
 * Has the X server produce real pointer, button and key input, so that it reaches the framework as
 * a user's would. Buttons and keys go through sendWithServer, which opens a connection for each
 * call and syncs before closing it. movePointerTo moves the pointer through the framework and then
 * pumps the message loop itself, so it needs the message thread.
 */
#include "support/PointerEvents.h"

#include "support/MessageLoop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// The framework's window system, for its connection (declared for code that includes X's headers).
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>

#include <gtest/gtest.h>

#include <thread>

namespace zyo::test
{
namespace
{
void sendWakeUp (Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "ZYO_TEST_WAKE_UP", False);
    event.xclient.format = 32;
    // With an empty event mask the server hands the event to the client that created the window,
    // whatever that client listens for, which is how it crosses from this connection to the
    // framework's.
    XSendEvent (display, window, False, NoEventMask, &event);
    XSync (display, False);
}

// Sends fake input through the test extension, on a connection of its own.
template <typename Fake>
void sendWithServer (Fake&& fake)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X display";
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        fake (display);
        XSync (display, False);
    }
    else
    {
        ADD_FAILURE() << "no XTEST on the X server";
    }
    XCloseDisplay (display);
}
} // namespace

void pressButtonWithServer (int button)
{
    sendWithServer ([button] (Display* display) { XTestFakeButtonEvent (display, (unsigned) button, True, CurrentTime); });
}

void releaseButtonWithServer (int button)
{
    sendWithServer ([button] (Display* display) { XTestFakeButtonEvent (display, (unsigned) button, False, CurrentTime); });
}

void typeKeyWithServer (const char* keySymName)
{
    sendWithServer ([keySymName] (Display* display)
    {
        // Only the key itself is pressed, with no modifier: "A" finds the same key as "a" and
        // types the unshifted letter.
        const auto code = XKeysymToKeycode (display, XStringToKeysym (keySymName));
        EXPECT_NE (code, 0) << keySymName;
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
    });
}

void roundTripOnFrameworkConnection (RoundTripFrom who)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    const auto roundTrip = [display]
    {
        XLockDisplay (display);
        XSync (display, False);
        XUnlockDisplay (display);
    };
    // Joining at once keeps the calling thread blocked until the sync is over, so it dispatches no
    // events meanwhile.
    if (who == RoundTripFrom::otherThread)
        std::thread (roundTrip).join();
    else
        roundTrip();
}

void movePointerTo (juce::Point<int> screenPosition, const juce::Component* windowToWake)
{
    juce::Desktop::setMousePosition (screenPosition);
    pumpMessagesUntil ([screenPosition] { return juce::Desktop::getMousePosition() == screenPosition; }, 2000);

    auto* peer = windowToWake != nullptr ? windowToWake->getPeer() : nullptr;
    auto* display = peer != nullptr ? XOpenDisplay (nullptr) : nullptr;
    // Eight rounds of 10 ms, about 80 ms in all. Without a window, or with one that has no peer,
    // display is null and the rounds only pump messages.
    for (int i = 0; i < 8; ++i)
    {
        if (display != nullptr)
            sendWakeUp (display, (Window) peer->getNativeHandle());
        pumpMessages (10);
    }
    if (display != nullptr)
        XCloseDisplay (display);
}
} // namespace zyo::test
