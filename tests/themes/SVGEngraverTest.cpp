/*
 * Exercises SVGEngraver on small SVG documents built in memory. The parsed tree in engraver.svg is
 * the shared state: setters change its attributes, and the tests read them back by id or child
 * index. Within a test the calls build on each other, so moving one changes what the later checks
 * see. Painting is checked apart from that, by drawing into off-screen images and sampling pixels.
 */
#include <gtest/gtest.h>

#include "themes/FontResolver.h"
#include "themes/SVGEngraver.h"

using namespace zyo;

namespace
{
// The attributes are inserted verbatim after one space, so an empty string still gives a
// well-formed root tag.
juce::String svgDocument (const juce::String& rootAttributes, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

// Needs a parsed document, because engraver.svg is dereferenced unchecked. Returns nullptr for an
// unknown id; otherwise the element stays owned by the engraver's tree.
juce::XmlElement* byId (SVGEngraver& engraver, const juce::String& id)
{
    juce::XmlElement* found = nullptr;
    // A std::function rather than auto, since the lambda has to call itself by name.
    std::function<void (juce::XmlElement&)> walk = [&] (juce::XmlElement& e)
    {
        if (e.getStringAttribute ("id") == id && found == nullptr)
            found = &e;
        for (auto* child : e.getChildIterator())
            walk (*child);
    };
    walk (*engraver.svg);
    return found;
}
} // namespace

TEST (SVGEngraver, DocumentSize)
{
    // Expected size by root attributes. Single blanks in the viewBox give 24 x 24 and beat
    // width="100". With commas or a double blank the viewBox is passed over: width and height
    // count instead, "50px" reads as 50, and a missing height becomes 1.
    const struct { const char* attributes; float width, height; } cases[] = {
        { "viewBox=\"0 0 24 24\" width=\"100\"", 24.0f, 24.0f },
        { "viewBox=\"0,0,24,24\" width=\"100\"", 100.0f, 1.0f },
        { "viewBox=\"0  0 24 24\" width=\"100\" height=\"50px\"", 100.0f, 50.0f },
        { "", 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SVGEngraver engraver (svgDocument (c.attributes, "<rect width=\"1\" height=\"1\"/>"));
        EXPECT_EQ (engraver.svgWidth, c.width) << c.attributes;
        EXPECT_EQ (engraver.svgHeight, c.height) << c.attributes;
    }

    // Text that does not parse leaves both pointers null and the size at 1 x 1. The setters and
    // paint below must then do nothing instead of dereferencing them.
    SVGEngraver broken ("not xml <<<");
    EXPECT_EQ (broken.svg, nullptr);
    EXPECT_EQ (broken.drawable, nullptr);
    EXPECT_EQ (broken.svgWidth, 1.0f);
    EXPECT_FALSE (broken.setGroupStroke ("x", juce::Colours::red));
    broken.setAllStrokes (juce::Colours::red);
    broken.setAllColours (juce::Colours::red, 5.0f);
    broken.setTextStyle (juce::Colours::red, 10.0f, "Arial");
    broken.setSize (10, 10);
    // The image starts cleared to transparent, so alpha 0 in the middle shows that nothing was
    // painted.
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    broken.paintEntireComponent (g, false);
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
}

TEST (SVGEngraver, StrokesAndFills)
{
    SVGEngraver engraver (svgDocument ("viewBox=\"0 0 10 10\"", R"(
        <g id="zyo" class="a"><path id="p1" class="b" d="M0 0 L5 5" fill="none"/><g><line id="l1" class="c" x1="0" y1="0" x2="1" y2="1"/></g></g>
        <path id="p2" class="d" d="M0 0 L1 1"/>
        <path id="p3" d="M0 0 L1 1 L0 1 Z" fill="#123456"/>
        <polygon id="poly" points="0,0 1,0 1,1"/>
        <g><rect id="dup" width="1" height="1"/></g><rect id="dup" width="2" height="2"/>)"));

    // The stroke text has no alpha: 0x80ff5555 gives "#ff5555".
    EXPECT_EQ (SVGEngraver::colourText (juce::Colour (0x80ff5555)), "#ff5555");

    // The stroke reaches the group itself, its child p1 and the deeper l1. Their class attributes
    // go too; in SVG a class rule would outrank a stroke attribute.
    EXPECT_TRUE (engraver.setGroupStroke ("zyo", juce::Colour (0x80ff5555)));
    for (const auto* id : { "zyo", "p1", "l1" })
    {
        EXPECT_EQ (byId (engraver, id)->getStringAttribute ("stroke"), "#ff5555") << id;
        EXPECT_FALSE (byId (engraver, id)->hasAttribute ("class")) << id;
    }
    EXPECT_FALSE (byId (engraver, "p2")->hasAttribute ("stroke"));

    // Same id twice: the later one in breadth-first order (the nested rect, one level deeper).
    EXPECT_TRUE (engraver.setGroupStroke ("dup", juce::Colours::white));
    // Root children count from 0: zyo, p2, p3, poly, then the group around the nested rect at 4
    // and the outer rect at 5.
    EXPECT_EQ (engraver.svg->getChildElement (4)->getChildElement (0)->getStringAttribute ("stroke"), "#ffffff");
    EXPECT_FALSE (engraver.svg->getChildElement (5)->hasAttribute ("stroke"));

    // The whole tree is compared as text, so a failed lookup may not alter any attribute.
    const auto before = engraver.svg->toString();
    EXPECT_FALSE (engraver.setGroupStroke ("missing", juce::Colours::white));
    EXPECT_EQ (engraver.svg->toString(), before);

    // Unlike setGroupStroke, this keeps the class attribute, and it leaves the root element
    // without a stroke.
    engraver.setAllStrokes (juce::Colours::blue);
    EXPECT_EQ (byId (engraver, "p2")->getStringAttribute ("stroke"), "#0000ff");
    EXPECT_EQ (byId (engraver, "p2")->getStringAttribute ("class"), "d");
    EXPECT_FALSE (engraver.svg->hasAttribute ("stroke"));

    // A fill of "none" survives, and the path p2 without a fill gets none, while the polygon
    // without one is filled. The width 5.0f is written as "5".
    engraver.setAllColours (juce::Colours::green, 5.0f);
    EXPECT_EQ (byId (engraver, "p1")->getStringAttribute ("fill"), "none");
    EXPECT_FALSE (byId (engraver, "p2")->hasAttribute ("fill"));
    EXPECT_EQ (byId (engraver, "p3")->getStringAttribute ("fill"), "#008000");
    EXPECT_EQ (byId (engraver, "poly")->getStringAttribute ("fill"), "#008000");
    EXPECT_EQ (byId (engraver, "p1")->getStringAttribute ("stroke-width"), "5");
    EXPECT_EQ (byId (engraver, "l1")->getStringAttribute ("stroke"), "#008000");
}

TEST (SVGEngraver, TextStyle)
{
    // The expected family is resolved here as well, so the test does not depend on what "Arial"
    // resolves to on the machine.
    const auto family = FontResolver::concreteFamily ("Arial");
    SVGEngraver engraver (svgDocument ("viewBox=\"0 0 100 40\"", R"(
        <text id="a" style="fill:red;font-size:12px">A</text>
        <text id="b">B</text>
        <text id="c" style="font-family:Arial">C</text>
        <g><text id="d" style="font-size:3px;;color:blue">D</text></g>)"));

    // Old size and family declarations are dropped and new ones appended. For d, removing
    // "font-size:3px;" from "font-size:3px;;color:blue" leaves ";color:blue", which explains the
    // leading semicolon. The colour goes to the fill attribute, not into the style.
    engraver.setTextStyle (juce::Colour (0xff102030), 48.0f, "Arial");
    EXPECT_EQ (byId (engraver, "a")->getStringAttribute ("style"), "fill:red;font-size:48px;font-family:" + family + ";");
    EXPECT_EQ (byId (engraver, "b")->getStringAttribute ("style"), "font-size:48px;font-family:" + family + ";");
    EXPECT_EQ (byId (engraver, "c")->getStringAttribute ("style"), "font-size:48px;font-family:" + family + ";");
    EXPECT_EQ (byId (engraver, "d")->getStringAttribute ("style"), ";color:blue;font-size:48px;font-family:" + family + ";");
    EXPECT_EQ (byId (engraver, "a")->getStringAttribute ("fill"), "#102030");

    // A second call replaces the first one's size and family instead of adding another pair.
    engraver.setTextStyle (juce::Colours::white, 12.5f, "Arial");
    const auto style = byId (engraver, "a")->getStringAttribute ("style");
    EXPECT_EQ (style, "fill:red;font-size:12.5px;font-family:" + family + ";");
}

TEST (SVGEngraver, PaintsCentredAndKeepsItsLetteringVisible)
{
    // Scale is min(100/10, 100/20) = 5, so the shape covers x from 25 to 75 over the full height.
    // Samples at x 30 and 50 fall inside, 20 and 80 outside.
    SVGEngraver shape (svgDocument ("viewBox=\"0 0 10 20\"", "<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#ff0000\"/>"));
    shape.setSize (100, 100);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        shape.paintEntireComponent (g, false);
    }
    EXPECT_EQ (image.getPixelAt (50, 50).getARGB(), 0xffff0000u); // 50 x 100, centred
    EXPECT_EQ (image.getPixelAt (30, 90).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (20, 50).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (80, 50).getAlpha(), 0);

    SVGEngraver lettering (svgDocument ("width=\"229\" height=\"106\" viewBox=\"0 0 229 106\"",
                                        "<rect width=\"229\" height=\"106\" fill=\"none\"/>"
                                        "<text x=\"10\" y=\"70\" style=\"font-family:Arial\">ZYO \xe7\x99\xba</text>"));
    lettering.setTextStyle (juce::Colours::white, 48.0f, "Arial");
    lettering.setSize (229, 106);
    juce::Image text (juce::Image::ARGB, 229, 106, true);
    {
        juce::Graphics g (text);
        lettering.paintEntireComponent (g, false);
    }
    // Highest alpha in the image. The rect has no fill, so a value above 200 can come only from
    // the lettering.
    int lit = 0;
    for (int y = 0; y < 106; ++y)
        for (int x = 0; x < 229; ++x)
            lit = juce::jmax (lit, (int) text.getPixelAt (x, y).getAlpha());
    EXPECT_GT (lit, 200);
}
