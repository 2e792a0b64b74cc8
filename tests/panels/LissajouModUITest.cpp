/*
 * Tests a Lissajous oscillator panel and the plot it shows, using the software plot so that
 * results do not depend on OpenGL. The panel tests cover layout, the frequency unit, the menu, and
 * freezing, where a still picture takes the place of the live view. The plot test fills the shared
 * ring buffer with samples and paints them into an image to see where the dots land. Pressing the
 * plot switches between dots and formula editor.
 */
#include <gtest/gtest.h>

#include "controls/MyRotarySlider.h"
#include "controls/Snapshot.h"
#include "panels/LissajouGraph.h"
#include "panels/LissajouModUI.h"
#include "panels/PanelTestRig.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeIds.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// The software plot, whatever the machine's OpenGL setting.
struct SoftwarePlotRig : PanelRig
{
    // The base rig is complete before this body runs, and the flag is cleared before a test builds
    // its panel, which is when it matters.
    SoftwarePlotRig() { ZYOSingleton::getInstance()->config.openGLEnabled = false; }
};

// Fails with an exception if the control found is not a rotary slider.
MyRotarySlider& knob (IGUIModule& panel, const char* id)
{
    return dynamic_cast<MyRotarySlider&> (*panel.findControl (id));
}
} // namespace

TEST (LissajouModUI, LayoutAt260By290)
{
    SoftwarePlotRig rig;
    LissajouModUI panel (rig.state(), rig.shared());
    panel.setSize (260, 290);

    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 18, 240, 16));
    ASSERT_NE (panel.getSoftwarePlot(), nullptr);
    // A square of 113, centred in the width: (260 - 113) / 2 = 73.5, rounded to 74. It starts 5
    // below the title's lower edge at 34 and ends at 152, 5 above the grid.
    EXPECT_EQ (panel.getLiveView()->getBounds(), juce::Rectangle<int> (74, 39, 113, 113));

    // Grid (10, 157, 240, 123): φ ρ δ above LFO Tracking Retrig, Tracking without side margins.
    const struct { const char* id; int x, y, extension; } cells[] {
        { "LISSAJOU_FREQ_", 23, 157, 6 },  { "LISSAJOU_RATIO_", 103, 157, 6 },   { "LISSAJOU_PHASE_", 183, 157, 6 },
        { "LISSAJOU_LFO_", 23, 219, 10 },  { "LISSAJOU_KEYTRACK_", 90, 219, 6 }, { "LISSAJOU_RETRIG_", 183, 219, 10 },
    };
    for (const auto& c : cells)
    {
        const auto& component = *dynamic_cast<juce::Component*> (panel.findControl (c.id));
        // The table holds positions before growth, so the extension is taken off. Rows are 123 / 2
        // = 61.5 high and the second one starts at 218.5, which is why a pixel of tolerance is
        // given.
        EXPECT_NEAR (component.getX(), c.x - c.extension, 1) << c.id;
        EXPECT_NEAR (component.getY(), c.y - c.extension, 1) << c.id;
    }

    // The order of the controls is not the order on screen: key tracking comes before the LFO
    // switch, though it is drawn to the right of it.
    EXPECT_EQ (controlIds (panel), juce::StringArray ("LISSAJOU_FREQ_", "LISSAJOU_RATIO_", "LISSAJOU_PHASE_",
                                                      "LISSAJOU_KEYTRACK_", "LISSAJOU_LFO_", "LISSAJOU_RETRIG_"));
    EXPECT_EQ (knob (panel, "LISSAJOU_RATIO_").getSlider().getTickMarks().getTicks().size(), 11u);
    EXPECT_EQ (knob (panel, "LISSAJOU_FREQ_").getCaption().getText(), juce::String::fromUTF8 ("\xcf\x86"));
}

TEST (LissajouModUI, FrequencyUnitFollowsTheLfoSwitch)
{
    SoftwarePlotRig rig;
    // Set before the panel exists, so the first check covers the unit chosen at construction and
    // the later ones the reaction to a change.
    rig.set ("LISSAJOU_LFO_", 1.0f);
    LissajouModUI panel (rig.state(), rig.shared());
    auto& slider = knob (panel, "LISSAJOU_FREQ_").getSlider();
    EXPECT_EQ (slider.getTextValueSuffix(), "mHz");

    rig.set ("LISSAJOU_LFO_", 0.0f);
    // No messages are pumped in between: the suffix has to follow the parameter at once.
    EXPECT_EQ (slider.getTextValueSuffix(), "Hz");
    EXPECT_TRUE (slider.getTextFromValue (440.0).endsWith ("Hz"));
    // "mHz" ends with "Hz" too, so the line above alone could not tell the two units apart.
    EXPECT_FALSE (slider.getTextFromValue (440.0).endsWith ("mHz"));

    rig.set ("LISSAJOU_LFO_", 1.0f);
    EXPECT_TRUE (slider.getTextFromValue (440.0).endsWith ("mHz"));
}

TEST (LissajouModUI, MenuHasTheThreeModuleRowsOnly)
{
    SoftwarePlotRig rig;
    LissajouModUI panel (rig.state(), rig.shared());
    const std::vector<std::pair<juce::String, bool>> expected { { "Randomize Module", true }, { "Lock Module", true },
                                                                 { "Unlock Module", false } };
    EXPECT_EQ (rowTexts (panel.buildPopupMenu()), expected);

    panel.handleMenuResult (2);
    EXPECT_TRUE (panel.isModuleFullyLocked());
    panel.handleMenuResult (3);
    EXPECT_FALSE (panel.isAnyControlLocked());
}

TEST (LissajouModUI, FreezingTakesOneSnapshotPerFreeze)
{
    SoftwarePlotRig rig;
    LissajouModUI panel (rig.state(), rig.shared());
    panel.setSize (260, 290);
    auto* view = panel.getLiveView();

    panel.showStaticImage (true);
    // The address of the pixel data serves as the snapshot's identity, which tells a kept picture
    // from a new one without comparing pixels.
    const auto* first = panel.getSnapshot().getPixelData();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (panel.getStaticPicture(), nullptr);
    EXPECT_FALSE (view->isVisible());
    EXPECT_TRUE (panel.getStaticPicture()->isVisible());
    EXPECT_EQ (panel.getStaticPicture()->getBounds(), view->getBounds());

    // The still holds the plot's picture: its rounded background, not the panel's.
    const auto still = paintToImage (*panel.getStaticPicture());
    const auto plot = paintToImage (*view);
    // 56 is the middle of a side of 113 pixels, well away from the rounded corners.
    EXPECT_EQ (still.getPixelAt (56, 56), plot.getPixelAt (56, 56));

    // Freezing while already frozen must keep the first picture; otherwise the hidden live view
    // would be captured again.
    panel.showStaticImage (true);
    EXPECT_EQ (panel.getSnapshot().getPixelData(), first);

    panel.showStaticImage (false);
    EXPECT_TRUE (view->isVisible());
    EXPECT_FALSE (panel.getStaticPicture()->isVisible());
    // After a thaw the plot may have moved on, so the next freeze needs a fresh picture.
    panel.showStaticImage (true);
    EXPECT_NE (panel.getSnapshot().getPixelData(), first);
}

// The connection lines keep off the view only while the panel shows: the editor hides the panel
// whenever another oscillator is selected, and the view keeps its own visible flag then.
TEST (LissajouModUI, TheViewIsANoGoAreaOnlyWhileThePanelShows)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    SoftwarePlotRig rig;
    LissajouModUI panel (rig.state(), rig.shared());
    panel.setSize (260, 290);
    const std::vector<juce::Rectangle<float>> viewArea { panel.getLiveView()->getBounds().toFloat() };
    EXPECT_TRUE (panel.getNoGoAreas().empty());   // not on screen

    // A component counts as showing only if it and its parents are visible and the topmost one is
    // on the desktop. The window provides that.
    juce::Component window;
    window.setBounds (300, 200, 260, 290);
    window.addAndMakeVisible (panel);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    EXPECT_EQ (panel.getNoGoAreas(), viewArea);

    // The still takes the view's place and bounds, so the area stays closed to lines although the
    // view itself is hidden.
    panel.showStaticImage (true);
    EXPECT_EQ (panel.getNoGoAreas(), viewArea);
    panel.showStaticImage (false);

    panel.setVisible (false);
    // Hiding the parent leaves the child's own flag set, so this flag alone cannot decide whether
    // the area counts.
    EXPECT_TRUE (panel.getLiveView()->isVisible());
    EXPECT_TRUE (panel.getNoGoAreas().empty());

    window.removeFromDesktop();
}

TEST (LissajouGraph, DotsFadeInAndStayInsideTheFrame)
{
    SoftwarePlotRig rig;
    auto& ring = rig.shared()->chaosGraphBuffer;
    const auto n = ZYOSingleton::getInstance()->config.chaosGraphArraySize;
    ASSERT_EQ (ring.size(), n);

    // alpha (i + 1) / n x min(1.5 a, 0.9) x v, 0 for v <= 0, capped at 255
    EXPECT_EQ (LissajouGraph::dotAlpha (n - 1, n, 0.3f, 1.0f), juce::roundToInt (0.45f * 255.0f));
    // 1.5 x 0.9 = 1.35 is cut to 0.9, and half of that is again 0.45.
    EXPECT_EQ (LissajouGraph::dotAlpha (n - 1, n, 0.9f, 0.5f), juce::roundToInt (0.45f * 255.0f));
    EXPECT_EQ (LissajouGraph::dotAlpha (0, n, 0.3f, 0.0f), 0);
    EXPECT_EQ (LissajouGraph::dotAlpha (n - 1, n, 0.3f, -1.0f), 0);
    EXPECT_EQ (LissajouGraph::dotAlpha (n - 1, n, 0.3f, 10.0f), 255);
    // Later entries are more opaque: about a quarter of the full value against about half.
    EXPECT_LT (LissajouGraph::dotAlpha (n / 4, n, 0.3f, 1.0f), LissajouGraph::dotAlpha (n / 2, n, 0.3f, 1.0f));

    // Extreme samples (and a broken one) on a 20 x 20 plot: the dots' corners stay between 1 and
    // 17.2, so nothing lands beyond 21.2.
    for (int i = 0; i < n; ++i)
        ring.push ({ i % 2 == 0 ? 5.0f : -5.0f, i % 3 == 0 ? 5.0f : -5.0f, 1.0f, 0.0f });
    ring.push ({ std::nanf (""), 0.0f, 1.0f, 0.0f });

    LissajouGraph plot (&ring);
    plot.setSize (20, 20);
    const auto rate = ZYOSingleton::getInstance()->config.chaosGraphRefreshRate;
    // The rate counts up to 22 and is then lowered by 2: at 22 or more the interval is 1000 / 20 =
    // 50 ms.
    EXPECT_EQ (plot.getExpectedInterval(), 1000.0 / (juce::jmin (rate, 22) - 2));
    EXPECT_TRUE (plot.getFormulaEditor().isShowing() || plot.getFormulaEditor().getParentComponent() == &plot);

    // Leaves the formula display for the dots; the editor is taken out of the plot so that it does
    // not cover them.
    plot.mouseDown (mouseAt (plot, { 5.0f, 5.0f }));
    EXPECT_EQ (plot.getDisplayMode(), 1);
    EXPECT_EQ (plot.getFormulaEditor().getParentComponent(), nullptr);

    // Twice the plot's size and transparent, with the plot placed at (10, 10), so that paint
    // beyond its edges is caught in the margin.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        g.setOrigin (10, 10);
        plot.paintEntireComponent (g, false);
    }
    const auto graphColour = plot.findColour (ThemeColourIds::graphColour);
    int dotPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // The plot covers 10 to 29. Two more pixels are allowed to the right and below, as a
            // dot may reach 21.2, which is pixel 31 of the image.
            const auto inside = x >= 10 && x < 32 && y >= 10 && y < 32;
            if (! inside)
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            else if (colourDistance (image.getPixelAt (x, y), graphColour) < 30)
                ++dotPixels;
        }
    // An empty plot would pass the margin check, so some pixels must come close to the graph
    // colour.
    EXPECT_GT (dotPixels, 0);

    plot.mouseDown (mouseAt (plot, { 5.0f, 5.0f }));
    EXPECT_EQ (plot.getDisplayMode(), 0);
    EXPECT_EQ (plot.getFormulaEditor().getParentComponent(), &plot);
    // x = 25 lies beyond the plot's width of 20, so the mode must stay as it is.
    plot.mouseDown (mouseAt (plot, { 25.0f, 5.0f })); // outside: nothing
    EXPECT_EQ (plot.getDisplayMode(), 0);
}
