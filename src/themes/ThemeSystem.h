#pragma once

namespace zyo
{
// Connects the theme system to the processor: from now on a processor built in this process
// starts the theme registry, builds the look-and-feels when the singleton has none, and colours
// the modulation sources from the current theme. Called by the plug-in entry point (and by
// tests that want the real theme system) before the first processor is created.
void installThemeSystem();

} // namespace zyo
