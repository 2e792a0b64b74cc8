#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <unordered_map>

namespace zyo
{
// SVG artwork that follows the theme: keeps the document as editable XML, restyles strokes,
// fills and text in place and redraws from the edited document. Colours are written as
// "#rrggbb" (alpha dropped). Message thread only.
class SVGEngraver : public juce::Component
{
public:
    explicit SVGEngraver (const juce::String& svgText);
    ~SVGEngraver() override;

    void paint (juce::Graphics&) override;

    // Recreates the drawable from the (edited) document and repaints.
    void rebuildDrawable();

    // Strokes the element with that id and everything inside it; drops their "class" attributes.
    // False when the document or the id is missing (nothing changes then).
    bool setGroupStroke (const juce::String& groupId, juce::Colour colour);
    // Strokes every shape element.
    void setAllStrokes (juce::Colour colour);
    // Strokes every shape, fills polygons and shapes that already have a visible fill.
    void setAllColours (juce::Colour colour, std::optional<float> strokeWidth = std::nullopt);
    // Fill and font of every "text" element; the family goes through the font resolver, so the
    // lettering names an installed family.
    void setTextStyle (juce::Colour fill, float fontSize, const juce::String& fontFamily);

    // The parsed document (null when the text did not parse) and the drawable made from it.
    std::unique_ptr<juce::XmlElement> svg;
    std::unique_ptr<juce::Drawable> drawable;
    // The document's own size: "width"/"height", replaced by a four-number "viewBox".
    float svgWidth = 1.0f;
    float svgHeight = 1.0f;

    // "#rrggbb" in lower case.
    static juce::String colourText (juce::Colour colour);

private:
    struct NameHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
    };

    std::unordered_map<juce::String, juce::XmlElement*, NameHash> idIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGEngraver)
};

} // namespace zyo
