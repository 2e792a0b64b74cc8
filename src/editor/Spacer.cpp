/*
 * Draws a themed background with a rotated logo that is refitted on each resize. The look-and-feel
 * is set before the logo is styled, because the logo's colour is looked up through it.
 */
#include "editor/Spacer.h"

#include "editor/EditorArtwork.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
spacer::spacer()
{
    if (auto* singleton = ZYOSingleton::getInstance())
        if (auto* lf = singleton->getLookAndFeel (LookAndFeelSlot::spacerLookAndFeel))
            setLookAndFeel (lf);

    logo = std::make_unique<SVGEngraver> (artwork::logo());
    const auto colour = getLookAndFeel().findColour (CustomLookAndFeel::panelAnnotationColour);
    logo->setGroupStroke ("zyo", colour);
    logo->setTextStyle (colour, 48.0f, "Arial");
    addAndMakeVisible (*logo);
}

spacer::~spacer()
{
    logo.reset();
    setLookAndFeel (nullptr);
}

void spacer::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void spacer::resized()
{
    if (logo == nullptr)
        return;

    // The logo is laid out unrotated, so b, its length, is limited by the height H. With W = 100,
    // H = 200 and ratio 4, a starts at 60 and b at 240; b is cut to 200 and a becomes 50.
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto ratio = logo->svgHeight != 0.0f ? logo->svgWidth / logo->svgHeight : 1.0f;
    auto a = 0.6f * W;
    auto b = a * ratio;
    if (b > H)
    {
        b = H;
        a = H / ratio;
    }

    logo->setTransform ({});
    logo->setBounds ((int) (W / 2.0f - b / 2.0f), (int) (H / 2.0f - a / 2.0f), (int) b, (int) a);
    logo->setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, W / 2.0f, H / 2.0f));
}
} // namespace zyo
