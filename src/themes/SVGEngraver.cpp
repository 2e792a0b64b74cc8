/*
 * Recolours SVG artwork by editing its XML tree and having JUCE parse the result again. The
 * constructor parses the text, reads the size and indexes elements by id; each restyling method
 * walks the tree, changes attributes and ends with rebuildDrawable, which makes the drawable that
 * paint uses. Text that does not parse leaves svg null, and the restyling methods then return
 * without effect. The id index holds plain pointers into the tree, so an indexed element must stay
 * there as long as the index is used.
 */
#include "themes/SVGEngraver.h"

#include "themes/FontResolver.h"
#include "themes/ThemeXmlReader.h"

#include <charconv>
#include <deque>

namespace zyo
{
namespace
{
bool isShape (const juce::XmlElement& e)
{
    static const juce::StringArray shapes { "polyline", "line", "path", "circle", "ellipse", "rect", "polygon" };
    return ! e.isTextElement() && shapes.contains (e.getTagName(), false);
}

// Root first, then level by level, each level in document order.
template <typename Fn>
void forEachBreadthFirst (juce::XmlElement& root, Fn&& fn)
{
    std::deque<juce::XmlElement*> queue { &root };

    while (! queue.empty())
    {
        auto* element = queue.front();
        queue.pop_front();

        // JUCE keeps character data as child elements, which have no tag or attributes to restyle.
        if (element->isTextElement())
            continue;

        fn (*element);

        for (auto* child : element->getChildIterator())
            queue.push_back (child);
    }
}

template <typename Fn>
void forEachDepthFirst (juce::XmlElement& element, Fn&& fn)
{
    if (element.isTextElement())
        return;

    fn (element);

    for (auto* child : element.getChildIterator())
        forEachDepthFirst (*child, fn);
}

// General number form, up to six significant digits, no trailing zeros (5 -> "5", 12.5 -> "12.5").
juce::String generalNumber (double value)
{
    // to_chars ignores the locale, so the decimal sign is a point, as SVG needs. Six digits hide
    // float noise: 1.1f widened to double still gives "1.1". No terminator is written, hence the
    // explicit length.
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::StringArray splitAtEveryBlank (const juce::String& text)
{
    juce::StringArray pieces;
    int start = 0;

    // Runs one past the last character to close the final piece; two blanks in a row give an empty
    // piece between them.
    for (int i = 0; i <= text.length(); ++i)
        if (i == text.length() || text[i] == ' ')
        {
            pieces.add (text.substring (start, i));
            start = i + 1;
        }

    return pieces;
}
} // namespace

juce::String SVGEngraver::colourText (juce::Colour colour)
{
    return juce::String::formatted ("#%02x%02x%02x", colour.getRed(), colour.getGreen(), colour.getBlue());
}

SVGEngraver::SVGEngraver (const juce::String& svgText)
{
    svg = juce::parseXML (svgText);

    if (svg != nullptr)
    {
        if (svg->hasAttribute ("width"))
            svgWidth = (float) ThemeXmlReader::parseLeadingNumber (svg->getStringAttribute ("width"));
        if (svg->hasAttribute ("height"))
            svgHeight = (float) ThemeXmlReader::parseLeadingNumber (svg->getStringAttribute ("height"));

        const auto viewBox = splitAtEveryBlank (svg->getStringAttribute ("viewBox"));
        if (viewBox.size() == 4)
        {
            svgWidth = (float) ThemeXmlReader::parseLeadingNumber (viewBox[2]);
            svgHeight = (float) ThemeXmlReader::parseLeadingNumber (viewBox[3]);
        }

        // When an id occurs twice, the element visited later takes the entry.
        forEachBreadthFirst (*svg, [this] (juce::XmlElement& e)
        {
            const auto id = e.getStringAttribute ("id");
            if (id.isNotEmpty())
                idIndex[id] = &e;
        });
    }

    rebuildDrawable();
}

SVGEngraver::~SVGEngraver()
{
    // The pointers go before the elements they point to.
    idIndex.clear();
    drawable.reset();
    svg.reset();
}

void SVGEngraver::rebuildDrawable()
{
    if (svg == nullptr)
        return;

    const auto text = svg->toString();
    // Data that JUCE cannot turn into a drawable gives null, and paint then draws nothing.
    drawable = juce::Drawable::createFromImageData (text.toRawUTF8(), text.getNumBytesAsUTF8());
    repaint();
}

void SVGEngraver::paint (juce::Graphics& g)
{
    if (drawable == nullptr)
        return;

    const auto bounds = drawable->getDrawableBounds();
    auto transform = juce::AffineTransform();

    // Empty bounds would mean dividing by zero, so they keep the identity transform.
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        const auto width = (float) getWidth();
        const auto height = (float) getHeight();
        // Fits the whole drawing, centred and in proportion. For a 200 by 100 component and bounds
        // of 50 by 50 at x = 10, scale is min(4, 2) = 2 and tx = 50 - 20 = 30, so the drawing
        // spans x from 50 to 150.
        const auto scale = juce::jmin (width / bounds.getWidth(), height / bounds.getHeight());
        const auto tx = (width - scale * bounds.getWidth()) / 2.0f - scale * bounds.getX();
        const auto ty = (height - scale * bounds.getHeight()) / 2.0f - scale * bounds.getY();
        transform = juce::AffineTransform::scale (scale).translated (tx, ty);
    }

    drawable->draw (g, 1.0f, transform);
}

bool SVGEngraver::setGroupStroke (const juce::String& groupId, juce::Colour colour)
{
    if (svg == nullptr || groupId.isEmpty())
        return false;

    juce::XmlElement* group = nullptr;
    const auto indexed = idIndex.find (groupId);

    if (indexed != idIndex.end())
    {
        group = indexed->second;
    }
    else
    {
        // Reached for an id that is not in the index, such as one added to the tree later; the
        // first match wins and is then indexed.
        forEachBreadthFirst (*svg, [&group, &groupId] (juce::XmlElement& e)
        {
            if (group == nullptr && e.getStringAttribute ("id") == groupId)
                group = &e;
        });

        if (group != nullptr)
            idIndex[groupId] = group;
    }

    if (group == nullptr)
        return false;

    const auto stroke = colourText (colour);
    forEachDepthFirst (*group, [&stroke] (juce::XmlElement& e)
    {
        // Rules that a style sheet ties to the class stop applying, for fill and the rest as well
        // as for stroke.
        e.removeAttribute ("class");
        e.setAttribute ("stroke", stroke);
    });

    rebuildDrawable();
    return true;
}

void SVGEngraver::setAllStrokes (juce::Colour colour)
{
    if (svg == nullptr)
        return;

    const auto stroke = colourText (colour);
    forEachBreadthFirst (*svg, [&stroke] (juce::XmlElement& e)
    {
        if (isShape (e))
            e.setAttribute ("stroke", stroke);
    });

    rebuildDrawable();
}

void SVGEngraver::setAllColours (juce::Colour colour, std::optional<float> strokeWidth)
{
    if (svg == nullptr)
        return;

    const auto text = colourText (colour);
    forEachBreadthFirst (*svg, [&text, strokeWidth] (juce::XmlElement& e)
    {
        if (! isShape (e))
            return;

        e.setAttribute ("stroke", text);

        if (strokeWidth.has_value())
            e.setAttribute ("stroke-width", generalNumber (*strokeWidth));

        const auto fill = e.getStringAttribute ("fill");
        // Polygons are filled even without a fill attribute; other shapes only when theirs is
        // neither empty nor "none", so outlines stay open.
        if (e.getTagName() == "polygon" || (e.hasAttribute ("fill") && fill.isNotEmpty() && fill != "none"))
            e.setAttribute ("fill", text);
    });

    rebuildDrawable();
}

void SVGEngraver::setTextStyle (juce::Colour fill, float fontSize, const juce::String& fontFamily)
{
    if (svg == nullptr)
        return;

    const auto fillText = colourText (fill);
    // JUCE draws no lettering for a family that is not installed.
    const auto family = FontResolver::concreteFamily (fontFamily);

    forEachBreadthFirst (*svg, [&] (juce::XmlElement& e)
    {
        if (e.getTagName() != "text")
            return;

        e.setAttribute ("fill", fillText);
        auto style = e.getStringAttribute ("style");

        for (const auto* key : { "font-size", "font-family" })
        {
            const auto start = style.indexOf (key);
            if (start < 0)
                continue;

            // Cuts one declaration up to its semicolon, or to the end of the text if none follows.
            // In "font-size:12px;fill:red", start is 0 and end is 14, which leaves "fill:red".
            const auto end = style.indexOf (start, ";");
            style = end >= 0 ? style.substring (0, start) + style.substring (end + 1) : style.substring (0, start);
        }

        style = style.replace (";;", ";").trim();

        // Without a closing semicolon the appended font-size would run into the last kept
        // declaration.
        if (style.isNotEmpty() && ! style.endsWithChar (';'))
            style << ";";

        style << "font-size:" << generalNumber (fontSize) << "px;font-family:" << family << ";";
        e.setAttribute ("style", style);
    });

    rebuildDrawable();
}

} // namespace zyo
