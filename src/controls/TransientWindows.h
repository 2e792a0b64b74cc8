#pragma once

namespace zyo
{
// Closes the windows that float over the editor on the desktop: every popup menu (the program's
// and the framework's; a menu answers 0), every knob call-out and every value bubble. Their
// windows go at once and the program's menus are deleted at once, so none of them outlives the
// editor that is closing. Message thread.
void dismissTransientWindows();
} // namespace zyo
