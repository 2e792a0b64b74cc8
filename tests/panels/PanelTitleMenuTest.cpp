/*
 * Hands constructed mouse events to each panel's mouseDown() and counts the popup menus on the
 * desktop; a second test checks that the title font draws Japanese and Greek characters. TitleCase
 * hides the differences between thirteen panels behind std::function, so one loop runs the same
 * script for each. The script depends on time, because some panels ignore a press that follows
 * another too soon: each stage starts with a wait and ends by closing its menus.
 */
#include <gtest/gtest.h>

#include "panels/DualSlopeGUI.h"
#include "panels/LFOGUI.h"
#include "panels/LadderGUI.h"
#include "panels/MPEInputGUI.h"
#include "panels/NoiseOscUI.h"
#include "panels/OutGUI.h"
#include "panels/PIM2GUI.h"
#include "panels/PanelMenu.h"
#include "panels/PanelTestRig.h"
#include "panels/PolyvoksFilterGUI.h"
#include "panels/VCAGUI.h"
#include "panels/VPSUI.h"
#include "panels/WestCoastFilterGUI.h"
#include "panels/XpanderFilterGUI.h"
#include "panels/ZYOGUI.h"
#include "controls/Snapshot.h"
#include "services/ZYOSingleton.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Counts the program's own menus among the top-level desktop components; a juce::PopupMenu window
// is not counted.
int openMenus()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<CustomPopupMenu*> (desktop.getComponent (i)) != nullptr ? 1 : 0;
    return count;
}

// How a panel's title is pressed, and a press beside it.
struct TitleCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (PanelRig&)> create;
    // These only build the event. The test passes it to the panel's mouseDown(), even when the
    // pressed component is a child label.
    std::function<juce::MouseEvent (juce::Component&, juce::ModifierKeys)> onTitle, beside;
    bool pressInterval; // the oscillator panels ignore a press within 100 ms of the last one
};

// The first LFO's panel, made like the other panels.
struct FirstLFOGUI : LFOGUI
{
    // Fixes the LFO type, which leaves the two-argument constructor that creator() calls.
    FirstLFOGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
        : LFOGUI (state, shared, LFOType::lfo1)
    {
    }
};

template <typename Panel>
std::function<std::unique_ptr<juce::Component> (PanelRig&)> creator()
{
    return [] (PanelRig& rig) { return std::make_unique<Panel> (rig.state(), rig.shared()); };
}

// Makes the case for a panel with a title label. The title press names the label as the pressed
// component, while the press beside it names the panel itself, at 3, 60 or 3, 3 depending on
// titleAreaOnPanelCounts. The cast to a reference throws if the case is given another type of
// panel.
template <typename Panel>
TitleCase labelTitled (const char* name, bool pressInterval, bool titleAreaOnPanelCounts)
{
    return { name, creator<Panel>(),
             [] (juce::Component& c, juce::ModifierKeys mods) { return pressOn (dynamic_cast<Panel&> (c).getTitleLabel(), { 3.0f, 3.0f }, mods); },
             [titleAreaOnPanelCounts] (juce::Component& c, juce::ModifierKeys mods)
             {
                 // Filter panels: a press on the panel itself never counts; oscillator panels: one
                 // below the title-sized area at the top left does not.
                 return titleAreaOnPanelCounts ? pressOn (c, { 3.0f, 60.0f }, mods) : pressOn (c, { 3.0f, 3.0f }, mods);
             },
             pressInterval };
}
} // namespace

TEST (PanelTitleMenu, RightPressesOnTheTitleOpenTheMenu)
{
    PanelRig rig;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    ScopedPointerLock pointerLock;
    ZYOSingleton::getInstance()->config.openGLEnabled = false;

    // The two flags after each name are pressInterval and titleAreaOnPanelCounts. ZYO is written
    // out by hand because its title press lands on the panel itself, at 20, 300, and not on a
    // label.
    const TitleCase cases[] {
        labelTitled<LadderGUI> ("Ladder", false, false),
        labelTitled<XpanderFilterGUI> ("Xpander", false, false),
        labelTitled<WestCoastFilterGUI> ("WestCoast", false, false),
        labelTitled<VPSUI> ("VPS", true, true),
        labelTitled<NoiseOscUI> ("Noise", true, true),
        labelTitled<PolyvoksFilterGUI> ("Polyvoks", false, false),
        labelTitled<VCAGUI> ("VCA", false, true),
        labelTitled<OutGUI> ("Out", false, true),
        labelTitled<MPEInputGUI> ("MPEInput", false, true),
        labelTitled<DualSlopeGUI> ("DualSlope", false, true),
        labelTitled<FirstLFOGUI> ("LFO", false, true),
        labelTitled<PIM2GUI> ("PIM2", false, false),
        { "ZYO", creator<ZYOGUI>(),
          [] (juce::Component& c, juce::ModifierKeys mods) { return pressOn (c, { 20.0f, 300.0f }, mods); },
          [] (juce::Component& c, juce::ModifierKeys mods) { return pressOn (c, { 300.0f, 100.0f }, mods); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto panel = c.create (rig);
        // One size for all cases, large enough to contain each press point on a panel, the
        // farthest being 300, 100 and 20, 300.
        panel->setSize (600, 422);
        // Returns when the press was made.
        auto press = [&panel] (const juce::MouseEvent& e)
        {
            // Taken before mouseDown(), so the gap between two presses includes the handling of
            // the first and its 5 ms of pumping.
            const auto at = juce::Time::getMillisecondCounter();
            panel->mouseDown (e);
            pumpMessages (5);
            return at;
        };
        // A loaded machine can take longer than the interval between two presses meant to be
        // quick; such a pair shows nothing about the guard.
        const auto quick = [] (juce::uint32 first, juce::uint32 second)
        { return second - first < MenuPressFilter::kMinimumIntervalMs - 10; };

        // Waits out the 100 ms interval, so that no earlier press can make a guarded panel ignore
        // the next one.
        pumpMessages (120);
        const auto firstRight = press (c.onTitle (*panel, rightButton()));
        EXPECT_EQ (openMenus(), 1);
        const auto secondRight = press (c.onTitle (*panel, rightButton())); // straight after the first
        // With an interval of 100 ms a pair less than 90 ms apart counts as quick. The unsigned
        // subtraction stays right when the millisecond counter wraps.
        if (quick (firstRight, secondRight))
        {
            // A guarded panel drops the second press and keeps one menu; the others open a second
            // menu beside the first.
            EXPECT_EQ (openMenus(), c.pressInterval ? 1 : 2);
        }
        closePopupMenus();

        pumpMessages (120);
        const auto left = press (c.onTitle (*panel, leftButton()));
        EXPECT_EQ (openMenus(), 0);
        const auto right = press (c.onTitle (*panel, rightButton())); // within 100 ms of the left press
        if (quick (left, right))
        {
            // The left press opens nothing but still starts the interval, so a guarded panel
            // ignores the right press that follows it.
            EXPECT_EQ (openMenus(), c.pressInterval ? 0 : 1);
        }
        closePopupMenus();

        pumpMessages (120);
        // The wait before this press matters: without it a count of zero could come from the
        // interval guard and not from the position.
        press (c.beside (*panel, rightButton()));
        EXPECT_EQ (openMenus(), 0);
        closePopupMenus();
    }
}

// Each character is drawn alone in the title's font and compared with the picture of a character
// that has no glyph.
TEST (PanelTitleMenu, JapaneseAndGreekTextsDrawTheirGlyphs)
{
    PanelRig rig;
    ZYOSingleton::getInstance()->config.openGLEnabled = false;
    ZYOGUI panel (rig.state(), rig.shared());
    panel.setSize (1040, 422);
    auto& title = panel.getTitleEditor();

    // A character no installed face has draws as a missing-glyph box; a real glyph looks different.
    auto inked = [] (const juce::String& text, const juce::Font& font)
    {
        // The image starts transparent and the text is white, so alpha alone tells where ink is.
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, image.getBounds(), juce::Justification::centred);
        return image;
    };
    auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        // Both pictures must have the same size, since b is read at a's coordinates.
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()) > 64 ? 1 : 0;
        return count;
    };
    auto ink = [] (const juce::Image& a)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };

    // U+E000 is the first code point of the Private Use Area, to which Unicode assigns no
    // character.
    const auto missing = inked (juce::String::charToString ((juce::juce_wchar) 0xe000), title.getFont());
    for (const auto* utf8 : { "\xe7\x99\xba", "\xe3\x81\x95", "\xcf\x86", "\xce\xb4" }) // 発 さ φ δ
    {
        const auto glyph = inked (juce::String::fromUTF8 (utf8), title.getFont());
        // Both checks are needed: a missing-glyph box also has ink, and an empty picture also
        // differs from a box.
        EXPECT_GT (ink (glyph), 20) << utf8;
        EXPECT_GT (differs (glyph, missing), 20) << utf8;
    }

    // The title as the panel paints it leaves ink in its strip.
    const auto image = paintToImage (panel);
    // Sampled just right of the strip, which spans x 9 to 40 and y 9 to 199, or 32 * 191 = 6112
    // pixels.
    const auto background = image.getPixelAt (45, 300);
    int strip = 0;
    for (int y = 9; y < 200; ++y)
        for (int x = 9; x < 41; ++x)
            strip += colourDistance (image.getPixelAt (x, y), background) > 60 ? 1 : 0;
    EXPECT_GT (strip, 100);
}
