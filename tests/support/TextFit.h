#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <vector>

namespace zyo::test
{
// The screen scales a user can choose: the default and the two ends of the setting's range.
inline const std::vector<float>& screenScales()
{
    static const std::vector<float> scales { 1.0f, 0.5f, 1.5f };
    return scales;
}

// Every visible label under root (the root itself counts as shown) whose text does not show
// whole, measured in the pixels of the given screen scale: the text, in the font its look-and-feel
// draws it with, must be no wider than the area inside the label's border (wider text is squeezed
// or cut with "..."), and where the label's justification puts it vertically in that area, its
// lines must lie inside the label's bounds (what pokes out is clipped: a cut descender). Each
// entry names the label's text and what does not fit.
inline std::vector<juce::String> labelsThatDoNotFit (juce::Component& root, float scale)
{
    std::vector<juce::String> misfits;
    const auto pixel = [scale] (float logical) { return std::round (logical * scale); };

    std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
    {
        if (&component != &root && ! component.isVisible())
            return;

        if (auto* label = dynamic_cast<juce::Label*> (&component);
            label != nullptr && label->getText().isNotEmpty() && ! label->isBeingEdited())
        {
            auto& lookAndFeel = label->getLookAndFeel();
            const auto font = lookAndFeel.getLabelFont (*label);
            const auto lines = juce::StringArray::fromLines (label->getText());
            const auto bounds = root.getLocalArea (label, label->getLocalBounds()).toFloat();
            const auto area = root.getLocalArea (label, lookAndFeel.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds())).toFloat();

            auto widest = 0.0f;
            for (const auto& line : lines)
                widest = juce::jmax (widest, font.getStringWidthFloat (line));

            const auto textHeight = font.getHeight() * (float) lines.size();
            const auto justification = label->getJustificationType();
            const auto top = justification.testFlags (juce::Justification::top)      ? area.getY()
                           : justification.testFlags (juce::Justification::bottom)   ? area.getBottom() - textHeight
                                                                                      : area.getCentreY() - textHeight / 2.0f;

            const auto width = pixel (area.getRight()) - pixel (area.getX());
            if (std::round (widest * scale) > width)
                misfits.push_back ("\"" + label->getText() + "\" is " + juce::String (widest * scale, 1) + " px wide in "
                                   + juce::String (width, 0));

            if (pixel (top) < pixel (bounds.getY()) || pixel (top + textHeight) > pixel (bounds.getBottom()))
                misfits.push_back ("\"" + label->getText() + "\" spans " + juce::String (pixel (top), 0) + " to "
                                   + juce::String (pixel (top + textHeight), 0) + " px in " + juce::String (pixel (bounds.getY()), 0)
                                   + " to " + juce::String (pixel (bounds.getBottom()), 0));
        }

        for (auto* child : component.getChildren())
            visit (*child);
    };

    visit (root);
    return misfits;
}
} // namespace zyo::test
