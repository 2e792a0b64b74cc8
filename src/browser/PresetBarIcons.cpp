#include "browser/PresetBarIcons.h"

namespace zyo
{
namespace
{
// Inner shapes cut holes (even-odd filling), and two empty points fix the
// icon's box, so every icon keeps its proportions and margins when scaled.
juce::Path finished (juce::Path path, float width, float height, bool evenOdd)
{
    path.setUsingNonZeroWinding (! evenOdd);
    path.addRectangle (0.0f, 0.0f, 0.0f, 0.0f);
    path.addRectangle (width, height, 0.0f, 0.0f);
    return path;
}
} // namespace

juce::Path PresetBarIcons::floppyDisc()
{
    juce::Path disc;
    // Body with the cut corner at the top right.
    disc.startNewSubPath (128.0f, 128.0f);
    disc.lineTo (1152.0f, 128.0f);
    disc.lineTo (1408.0f, 384.0f);
    disc.lineTo (1408.0f, 1408.0f);
    disc.lineTo (128.0f, 1408.0f);
    disc.closeSubPath();

    // Shutter and label as holes, the shutter's slot filled again.
    disc.addRectangle (384.0f, 128.0f, 640.0f, 384.0f);
    disc.addRoundedRectangle (320.0f, 832.0f, 896.0f, 448.0f, 48.0f);
    disc.addRectangle (800.0f, 192.0f, 128.0f, 256.0f);
    return finished (disc, 1536.0f, 1536.0f, true);
}

juce::Path PresetBarIcons::wasteBin()
{
    juce::Path bin;
    // Lid with its handle.
    bin.addRoundedRectangle (224.0f, 256.0f, 1088.0f, 128.0f, 32.0f);
    bin.addRoundedRectangle (576.0f, 128.0f, 384.0f, 160.0f, 32.0f);
    // Can, slightly narrower at the bottom.
    bin.startNewSubPath (320.0f, 448.0f);
    bin.lineTo (1216.0f, 448.0f);
    bin.lineTo (1120.0f, 1408.0f);
    bin.lineTo (416.0f, 1408.0f);
    bin.closeSubPath();
    // Grooves cut out of the can.
    for (const auto x : { 544.0f, 720.0f, 896.0f })
        bin.addRoundedRectangle (x, 576.0f, 96.0f, 704.0f, 40.0f);

    return finished (bin, 1536.0f, 1536.0f, true);
}

juce::Path PresetBarIcons::chevronRight()
{
    juce::Path chevron;
    chevron.startNewSubPath (6.0f, 6.0f);
    chevron.lineTo (18.0f, 6.0f);
    chevron.lineTo (42.0f, 36.0f);
    chevron.lineTo (18.0f, 66.0f);
    chevron.lineTo (6.0f, 66.0f);
    chevron.lineTo (30.0f, 36.0f);
    chevron.closeSubPath();
    return finished (chevron, 48.0f, 72.0f, false);
}

juce::Path PresetBarIcons::chevronLeft()
{
    auto chevron = chevronRight();
    chevron.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (48.0f, 0.0f));
    return chevron;
}
} // namespace zyo
