#include "visuals/ViewTheme.h"

namespace zyo::viewtheme
{
juce::Colour withAlpha (juce::Colour colour, float alpha) noexcept
{
    const auto byte = alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f));
    return colour.withAlpha ((juce::uint8) byte);
}

std::optional<std::pair<juce::Colour, juce::Colour>> backgroundGradient (const juce::Component&)
{
    return std::nullopt;
}

juce::Array<juce::Colour> texturePadColours()
{
    return {};
}

juce::Font font (const juce::String& family, float height, int styleFlags)
{
    static const auto installed = juce::Font::findAllTypefaceNames();
    return installed.contains (family) ? juce::Font (family, height, styleFlags) : defaultFont (height).withStyle (styleFlags);
}

juce::Font defaultFont (float height)
{
    return juce::Font ("Noto Sans CJK JP", height, juce::Font::plain);
}
} // namespace zyo::viewtheme
