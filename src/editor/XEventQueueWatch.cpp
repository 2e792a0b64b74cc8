#include "editor/XEventQueueWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
// The framework's window system and its X library table, declared for code that includes X's
// headers: the headers its own module header includes for them (JUCE_GUI_BASICS_INCLUDE_XHEADERS).
 #include <X11/XKBlib.h>
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
 #include <X11/Xresource.h>
 #include <X11/Xutil.h>
 #if JUCE_USE_XRANDR
  #include <X11/extensions/Xrandr.h>
 #endif
 #if JUCE_USE_XINERAMA
  #include <X11/extensions/Xinerama.h>
 #endif
 #if JUCE_USE_XSHM
  #include <X11/extensions/XShm.h>
 #endif
 #if JUCE_USE_XRENDER
  #include <X11/extensions/Xcomposite.h>
  #include <X11/extensions/Xrender.h>
 #endif
 #if JUCE_USE_XCURSOR
  #include <X11/Xcursor/Xcursor.h>
 #endif
 #undef KeyPress
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
 #include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#endif

namespace zyo
{
XEventQueueWatch::XEventQueueWatch()
{
    startTimer (kPeriodMs);
}

XEventQueueWatch::~XEventQueueWatch()
{
    stopTimer();
}

void XEventQueueWatch::timerCallback()
{
    // Last: the events may delete this watch with its editor.
    handOnWaitingEvents();
}

bool XEventQueueWatch::handOnWaitingEvents()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    int waiting = 0, connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // QueuedAlready: counts what Xlib holds without reading or flushing the connection.
        waiting = x->xEventsQueued (display, QueuedAlready);
        connection = x->xConnectionNumber (display);
    }
    if (waiting <= 0)
        return false;

    // The loop's own handler for the connection, which takes every event Xlib holds.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
#else
    return false;
#endif
}
} // namespace zyo
