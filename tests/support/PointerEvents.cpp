#include "support/PointerEvents.h"

#include "support/MessageLoop.h"

#include <X11/Xlib.h>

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
    XSendEvent (display, window, False, NoEventMask, &event);
    XSync (display, False);
}
} // namespace

void movePointerTo (juce::Point<int> screenPosition, const juce::Component* windowToWake)
{
    juce::Desktop::setMousePosition (screenPosition);
    pumpMessagesUntil ([screenPosition] { return juce::Desktop::getMousePosition() == screenPosition; }, 2000);

    auto* peer = windowToWake != nullptr ? windowToWake->getPeer() : nullptr;
    auto* display = peer != nullptr ? XOpenDisplay (nullptr) : nullptr;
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
