/*
 * Builds eight panels one after another on a single rig, paints each at a fixed size, saves the
 * picture and counts the sampled pixels that stand out from the background. A panel that painted
 * only a flat fill would count zero and fail.
 */
#include <gtest/gtest.h>

#include "controls/Snapshot.h"
#include "panels/LadderGUI.h"
#include "panels/LissajouModUI.h"
#include "panels/NoiseOscUI.h"
#include "panels/VoicesSelectorGUI.h"
#include "panels/WestCoastFilterGUI.h"
#include "panels/VPSUI.h"
#include "panels/XpanderFilterGUI.h"
#include "panels/ZYOGUI.h"
#include "services/ZYOSingleton.h"
#include "panels/PanelTestRig.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Each panel at its editor size, painted and saved for a look (build/tests/screenshots).
template <typename Panel>
juce::Image shoot (PanelRig& rig, int width, int height, const juce::String& name)
{
    Panel panel (rig.state(), rig.shared());
    panel.setSize (width, height);
    auto image = paintToImage (panel);
    saveScreenshot (image, name);
    return image;
}

// Some pixels differ from the background colour at the top-left corner.
int differentPixels (const juce::Image& image)
{
    // The reference pixel lies 2 px in from the left edge and 2 px up from the bottom.
    const auto background = image.getPixelAt (2, image.getHeight() - 2);
    int count = 0;
    // Every second pixel in both directions is enough: a 300 by 422 panel gives 150 * 211 = 31650
    // samples.
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            count += colourDistance (image.getPixelAt (x, y), background) > 40 ? 1 : 0;
    return count;
}
} // namespace

TEST (PanelScreenshots, EveryPanelPaintsItsControls)
{
    PanelRig rig;
    ZYOSingleton::getInstance()->config.openGLEnabled = false;
    EXPECT_GT (differentPixels (shoot<LadderGUI> (rig, 300, 422, "panel-ladder")), 500);
    EXPECT_GT (differentPixels (shoot<XpanderFilterGUI> (rig, 300, 422, "panel-xpander")), 500);
    EXPECT_GT (differentPixels (shoot<WestCoastFilterGUI> (rig, 300, 422, "panel-westcoast-422")), 500);
    EXPECT_GT (differentPixels (shoot<NoiseOscUI> (rig, 900, 290, "panel-noise")), 500);
    EXPECT_GT (differentPixels (shoot<LissajouModUI> (rig, 260, 290, "panel-lissajous")), 500);
    EXPECT_GT (differentPixels (shoot<VPSUI> (rig, 600, 290, "panel-vps")), 500);
    EXPECT_GT (differentPixels (shoot<ZYOGUI> (rig, 1040, 422, "panel-zyo")), 500);
    // The narrow column has only 20 * 211 = 4220 samples, hence the lower limit.
    EXPECT_GT (differentPixels (shoot<VoicesSelectorGUI> (rig, 40, 422, "panel-voices")), 100);
}
