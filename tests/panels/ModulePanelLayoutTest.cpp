/*
 * Compares child bounds with rectangles worked out by hand. Each LayoutCase holds a factory for
 * one panel, the size to give it and pairs of a Part, which finds a child in the finished panel,
 * and its expected rectangle. The parameterized test walks this table by index, while two separate
 * tests check relations between neighbouring parts that no single rectangle shows.
 */
#include <gtest/gtest.h>

#include "panels/LFOGUI.h"
#include "panels/MPEInputGUI.h"
#include "panels/OutGUI.h"
#include "panels/ModulePanelTestSupport.h"
#include "panels/PolyvoksFilterGUI.h"
#include "panels/VCAGUI.h"

#include <functional>

using namespace zyo;
using namespace zyo::test;

namespace
{
using Part = std::function<juce::Component& (juce::Component&)>;

// Wraps a getter for one panel class as a Part that takes any component, so that cases for
// different panels fit into one table.
template <typename Panel>
Part part (std::function<juce::Component& (Panel&)> get)
{
    // The getter is copied into the lambda because the Part outlives this call. The cast to a
    // reference throws std::bad_cast when a case pairs a Part with a panel of another class.
    return [get] (juce::Component& panel) -> juce::Component& { return get (dynamic_cast<Panel&> (panel)); };
}

struct LayoutCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (PanelRig&)> make;
    int width, height;
    std::vector<std::pair<Part, juce::Rectangle<int>>> expected;
};

template <typename Panel, typename... Args>
std::function<std::unique_ptr<juce::Component> (PanelRig&)> factory (Args... args)
{
    // Captures the extra arguments by value, as the panel is made long after factory() has
    // returned. They follow the state and shared arguments, as with the LFOType of the LFO cases.
    return [=] (PanelRig& rig) { return std::make_unique<Panel> (rig.state(), rig.shared(), args...); };
}

const Part vcaTitle = part<VCAGUI> ([] (VCAGUI& p) -> juce::Component& { return p.getTitleLabel(); });
Part vcaKnob (int i) { return part<VCAGUI> ([i] (VCAGUI& p) -> juce::Component& { return p.getKnob (i); }); }
Part mpeKnob (int i) { return part<MPEInputGUI> ([i] (MPEInputGUI& p) -> juce::Component& { return p.getKnob (i); }); }
Part lfoKnob (int i) { return part<LFOGUI> ([i] (LFOGUI& p) -> juce::Component& { return p.getKnob (i); }); }

// Rectangles are x, y, width, height within the panel. They may overlap: the output's drive knob
// ends at 36 + 62 = 98, but the balance knob starts at 76.
std::vector<LayoutCase> layoutCases()
{
    // Amplifier: 180 - 2 * 10 leaves two columns of 80, and a knob reaches 6 beyond its column on
    // each side, so x is 10 - 6 = 4 or 90 - 6 = 84. The LFO's sync button stays 60 wide and
    // centred, (170 - 60) / 2 = 55, which becomes (20 - 60) / 2 = -20 in the tiny panel. With a
    // height of 80, the voice stealing box shrinks from 40 to 13 and ends at 70. The Polyvoks
    // selector adds (int) 6.8 = 6 to each side of 68, giving 80, at y 119 + (86 - 25) / 2 = 149.
    return {
        { "amplifier at 180 x 422", factory<VCAGUI>(), 180, 422,
          { { vcaTitle, { 10, 22, 160, 16 } },
            { vcaKnob (2), { 4, 42, 92, 106 } },  // first row: top lifted to 42, width 80 + 12
            { vcaKnob (4), { 84, 42, 92, 106 } },
            { vcaKnob (0), { 4, 125, 92, 106 } } } },
        { "amplifier at 20 x 20", factory<VCAGUI>(), 20, 20,
          { { vcaTitle, { 10, 10, 0, 0 } }, { vcaKnob (0), { 4, 14, 12, 12 } }, { vcaKnob (7), { 4, 14, 12, 12 } } } },
        { "inputs at 170 x 420", factory<MPEInputGUI>(), 170, 420,
          { { part<MPEInputGUI> ([] (MPEInputGUI& p) -> juce::Component& { return p.getTitleLabel(); }), { 10, 22, 150, 16 } },
            { part<MPEInputGUI> ([] (MPEInputGUI& p) -> juce::Component& { return p.getVoiceStealingBox(); }), { 10, 68, 150, 40 } },
            { mpeKnob (0), { 14, 102, 67, 88 } } } },
        { "inputs too low for everything", factory<MPEInputGUI>(), 170, 80,
          { { part<MPEInputGUI> ([] (MPEInputGUI& p) -> juce::Component& { return p.getTitleLabel(); }), { 10, 11, 150, 16 } },
            { part<MPEInputGUI> ([] (MPEInputGUI& p) -> juce::Component& { return p.getVoiceStealingBox(); }), { 10, 57, 150, 13 } } } },
        { "LFO at 170 x 420", factory<LFOGUI> (LFOType::lfo1), 170, 420,
          { { part<LFOGUI> ([] (LFOGUI& p) -> juce::Component& { return p.getTitleLabel(); }), { 10, 22, 150, 16 } },
            { part<LFOGUI> ([] (LFOGUI& p) -> juce::Component& { return p.getSyncButton(); }), { 55, 375, 60, 30 } },
            { lfoKnob (0), { 14, 42, 67, 85 } },
            { part<LFOGUI> ([] (LFOGUI& p) -> juce::Component& { return p.getBipolarButton(); }), { 91, 205, 63, 81 } } } },
        { "LFO at 20 x 20", factory<LFOGUI> (LFOType::lfo2), 20, 20,
          { { part<LFOGUI> ([] (LFOGUI& p) -> juce::Component& { return p.getSyncButton(); }), { -20, -5, 60, 30 } } } },
        { "output with a 210 pixel grid", factory<OutGUI>(), 180, 252,
          { { part<OutGUI> ([] (OutGUI& p) -> juce::Component& { return p.getDriveKnob(); }), { 17, 36, 146, 62 } },
            { part<OutGUI> ([] (OutGUI& p) -> juce::Component& { return p.getBalanceKnob(); }), { 17, 76, 146, 62 } },
            { part<OutGUI> ([] (OutGUI& p) -> juce::Component& { return p.getSoftClipToggle(); }), { 13, 122, 154, 70 } },
            { part<OutGUI> ([] (OutGUI& p) -> juce::Component& { return p.getLevelKnob(); }), { 4, 176, 172, 72 } } } },
        { "Polyvoks at 300 x 300", factory<PolyvoksFilterGUI>(), 300, 300,
          { { part<PolyvoksFilterGUI> ([] (PolyvoksFilterGUI& p) -> juce::Component& { return p.getChaosKnob(); }), { 17, 38, 80, 98 } },
            { part<PolyvoksFilterGUI> ([] (PolyvoksFilterGUI& p) -> juce::Component& { return p.getModeSelector(); }), { 17, 149, 80, 25 } },   // cell (23, 119, 68, 86), box centred as the Xpander's
            { part<PolyvoksFilterGUI> ([] (PolyvoksFilterGUI& p) -> juce::Component& { return p.getCutoffKnob(); }), { 97, 113, 106, 98 } } } },
    };
}

class ModulePanelLayout : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P (ModulePanelLayout, placesChildrenAtTheWorkedRectangles)
{
    PanelRig rig;
    // Kept in a local vector because c refers into it.
    const auto cases = layoutCases();
    const auto& c = cases[GetParam()];
    SCOPED_TRACE (c.name);

    auto panel = c.make (rig);
    panel->setSize (c.width, c.height);

    for (const auto& [get, rectangle] : c.expected)
        EXPECT_EQ (get (*panel).getBounds(), rectangle);
}

// The range follows the table's size, so a new case runs without a change here.
INSTANTIATE_TEST_SUITE_P (Panels, ModulePanelLayout, ::testing::Range<size_t> (0, layoutCases().size()));

TEST (ModulePanelPlacement, voiceStealingCaptionSitsDirectlyAboveItsBox)
{
    PanelRig rig;
    MPEInputGUI panel (rig.state(), rig.shared());

    for (int pass = 0; pass < 2; ++pass)  // also when the box keeps its bounds
    {
        // The second pass sets the same size again, for which JUCE sends no resized() callback, so
        // the caption has to stay where the first pass put it.
        panel.setSize (170, 420);
        const auto box = panel.getVoiceStealingBox().getBounds();
        const auto caption = panel.getVoiceStealingCaption().getBounds();
        EXPECT_EQ (caption.getBottom(), box.getY());
        EXPECT_EQ (caption.getX(), box.getX());
        EXPECT_EQ (caption.getWidth(), box.getWidth());
        EXPECT_EQ (panel.getVoiceStealingCaption().getText(), "Voice Stealing");
    }
}

TEST (ModulePanelPlacement, polyvoksCutoffSpansItsWholeCellWhileMarginedKnobsAre26Narrower)
{
    PanelRig rig;
    PolyvoksFilterGUI panel (rig.state(), rig.shared());
    panel.setSize (400, 330);

    // A knob's bounds are 12 wider than the area it fills, so 12 comes off before comparing. The
    // 300 x 300 case above agrees: 106 - 12 = 94 for the cutoff and 80 - 12 = 68 for the chaos
    // knob, 26 apart.
    const auto cutoffWidth = panel.getCutoffKnob().getWidth() - 12;
    const auto resonanceWidth = panel.getResonanceKnob().getWidth() - 12;
    EXPECT_NEAR (cutoffWidth - resonanceWidth, 26, 1);
    // The selector is the Xpander's mode box: 25 high, a tenth of its cell wider on each side.
    EXPECT_NEAR (panel.getModeSelector().getWidth(), resonanceWidth + 2 * (int) ((float) resonanceWidth * 0.1f), 1);
    EXPECT_EQ (panel.getModeSelector().getHeight(), 25);
}
