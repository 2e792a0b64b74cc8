/*
 * Turns the embedded SVG data into strings, one function for each drawing, all through the same
 * UTF-8 helper.
 */
#include "editor/EditorArtwork.h"

#include <ZYOBinaryData.h>

namespace zyo::artwork
{
namespace
{
juce::String text (const char* data, int size)
{
    // The byte count is passed along, so the length doesn't depend on a terminating zero.
    return juce::String::fromUTF8 (data, size);
}
} // namespace

juce::String settingsIcon() { return text (ZYOBinaryData::settings_icon_svg, ZYOBinaryData::settings_icon_svgSize); }
juce::String overlayCycleIcon() { return text (ZYOBinaryData::overlay_cycle_icon_svg, ZYOBinaryData::overlay_cycle_icon_svgSize); }
juce::String logo() { return text (ZYOBinaryData::zyo_logo_svg, ZYOBinaryData::zyo_logo_svgSize); }
juce::String shuffleIcon() { return text (ZYOBinaryData::shuffle_icon_svg, ZYOBinaryData::shuffle_icon_svgSize); }
} // namespace zyo::artwork
