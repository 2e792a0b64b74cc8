#pragma once

#include <juce_core/juce_core.h>

namespace zyo::crt
{
// The post effect's two shader texts without their "#version" line. Each begins with a line
// break, so the version line chosen at run time stands on its own first line.
const char* vertexSource() noexcept;
const char* fragmentSource() noexcept;

// "#version 150" for OpenGL 3.2 and later, "#version 110" below that (and when the driver
// gives no version string at all).
juce::String versionLineFor (int major, int minor);

// Major and minor version from a GL_VERSION string such as "4.5 (Core Profile) Mesa 22.3.6";
// {0, 0} for a null or unreadable string.
std::pair<int, int> parseGLVersion (const char* versionString);
} // namespace zyo::crt
