/*
 * Checks a toggle control made of a shape button, a caption and a lock icon, both alone and bound
 * to a parameter. BoundToggle ties a toggle to a parameter rig, so setValue and clicks can be
 * followed to the parameter, which also supplies the lock. Clicks, menu results and painting are
 * driven by calling the shape button directly, which needs no visible window.
 */
#include <gtest/gtest.h>

#include "controls/ControlMenu.h"
#include "controls/ControlsTestRig.h"
#include "controls/LockableToggleButton.h"
#include "services/ZYOSingleton.h"

using namespace zyo;
using namespace zyo::test;
using zyo::LockableToggleButton;
using zyo::MyToggleButton;

namespace
{
struct BoundToggle
{
    explicit BoundToggle (const juce::String& id = "SWITCH", int glow = 0) : toggle ("Switch", glow)
    {
        toggle.bindToParameter (attachment, id, rig.state, &rig.undoManager);
        toggle.setStandardColours (lookAndFeel);
    }

    // The attachment links toggle and parameter, so it goes while both still exist.
    ~BoundToggle() { attachment.reset(); }

    ParameterRig rig;
    juce::LookAndFeel_V4 lookAndFeel;
    LockableToggleButton toggle;
    std::unique_ptr<zyo::ButtonParameterAttachment> attachment;
};

// Records each callback as a pair, true for a start and false for an end, so a test can check
// order and sender.
struct Highlights : zyo::IParameterControl::HighlightListener
{
    void highlightStarted (zyo::IParameterControl* c) override { log.push_back ({ true, c }); }
    void highlightEnded (zyo::IParameterControl* c) override { log.push_back ({ false, c }); }
    std::vector<std::pair<bool, zyo::IParameterControl*>> log;
};
} // namespace

// One layout and the rectangle it must give in a 100 x 100 toggle. A shape of width 20 and aspect
// 1.7 is 20 / 1.7, rounded to 12, high and centred at (40, 44). A maxSize of -1 sets no limit: in
// mode 0 the shape then fills the area despite the aspect of 1.7, and in mode 1 font and gap take
// 10 + 8 and leave 82, placed 9 from each edge.
struct LayoutCase
{
    int captionMode;
    float maxSize;
    float aspect;
    juce::Rectangle<int> shape;
};

class ToggleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (ToggleLayout, ShapeRectangle)
{
    MyToggleButton toggle ("T", 0);
    toggle.setCaptionMode (GetParam().captionMode);
    toggle.setMaxShapeSize (GetParam().maxSize);
    toggle.setShapeAspectRatio (GetParam().aspect);
    toggle.setSize (100, 100);
    EXPECT_EQ (toggle.getShapeButton().getBounds(), GetParam().shape);
}

// 100 x 100 without margins, caption font 10 and gap 8.
INSTANTIATE_TEST_SUITE_P (Modes, ToggleLayout,
                          ::testing::Values (LayoutCase { 0, 20.0f, 1.7f, { 40, 44, 20, 12 } },
                                             LayoutCase { 0, -1.0f, 1.7f, { 0, 0, 100, 100 } },
                                             LayoutCase { 1, -1.0f, 1.0f, { 9, 9, 82, 82 } },
                                             LayoutCase { 1, 30.0f, 1.0f, { 35, 35, 30, 30 } },
                                             LayoutCase { 7, 30.0f, 1.0f, { 35, 35, 30, 30 } }),
                          [] (const ::testing::TestParamInfo<LayoutCase>& param)
                          { return "Case" + std::to_string (param.index); });

TEST (ToggleButton, CaptionPlacesAndMargins)
{
    MyToggleButton toggle ("T", 4);
    toggle.getCaption().setText ("Tempo Sync", juce::dontSendNotification);
    toggle.setCaptionMode (MyToggleButton::captionLeft);
    toggle.setMaxShapeSize (20.0f);
    toggle.setSize (172, 33);

    // The shape sits at the right edge of the area inside the margins, the caption at the left.
    const auto inner = toggle.getShapeButton().getBounds().reduced (4);
    EXPECT_EQ (inner.getRight(), 172 - 4);
    EXPECT_EQ (inner.getHeight(), 20);
    EXPECT_EQ (toggle.getCaption().getX(), 4);
    EXPECT_EQ (toggle.getCaption().getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_EQ (toggle.getCaption().getParentComponent(), &toggle);

    // Without a caption the label is taken out of the toggle, not just hidden.
    toggle.setCaptionMode (MyToggleButton::noCaption);
    EXPECT_EQ (toggle.getCaption().getParentComponent(), nullptr);
}

TEST (ToggleButton, SetValueThresholdAndTexts)
{
    BoundToggle t;
    t.toggle.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (t.toggle.getValue(), 1.0);
    EXPECT_EQ (t.toggle.getValueText(), "On");
    EXPECT_GE (t.rig.parameter ("SWITCH").getValue(), 0.5f);

    // The threshold belongs to on: 0.5 switched on, 0.49 switches off. Even with an asynchronous
    // notification the value and the parameter must be right at once, as no message is pumped
    // here.
    t.toggle.setValue (0.49, juce::sendNotificationAsync);
    EXPECT_EQ (t.toggle.getValue(), 0.0);
    EXPECT_EQ (t.toggle.getValueText(), "Off");
    EXPECT_LT (t.rig.parameter ("SWITCH").getValue(), 0.5f);
}

TEST (ToggleButton, BindingCaptionsAndLocks)
{
    BoundToggle t;
    EXPECT_EQ (t.toggle.getCaption().getText(), "Switch");
    EXPECT_EQ (t.toggle.getParameterID(), "SWITCH");
    ASSERT_NE (t.toggle.getParameter(), nullptr);

    t.toggle.setLocked (true);
    EXPECT_TRUE (t.toggle.isLocked());
    EXPECT_TRUE (t.toggle.getLockIcon().isLocked());
    t.toggle.setLocked (false);
    EXPECT_FALSE (t.toggle.getLockIcon().isLocked());
}

TEST (ToggleButton, ConnectionAreasFollowTheCaptionMode)
{
    BoundToggle t;
    t.toggle.setCaptionMode (MyToggleButton::captionBelow);
    t.toggle.setSize (60, 60);
    const auto areas = t.toggle.getConnectionAreas();
    ASSERT_EQ (areas.size(), 2u);
    EXPECT_EQ (areas[1].getY(), (float) t.toggle.getCaption().getY());
    t.toggle.setCaptionMode (MyToggleButton::noCaption);
    EXPECT_EQ (t.toggle.getConnectionAreas().size(), 1u);
}

TEST (ToggleButton, LockedToggleLooksPlainAndIgnoresRandomiseButStillClicks)
{
    BoundToggle t;
    auto& button = t.toggle.getShapeButton();
    button.setShape ([] { juce::Path p; p.addRectangle (0.0f, 0.0f, 20.0f, 20.0f); return p; }());
    // The shape fills the button, so the pixel checked later at its centre shows the fill.
    button.setBounds (0, 0, 20, 20);
    t.toggle.setLocked (true);

    const auto menu = button.buildPopupMenu();
    EXPECT_FALSE (menu.findItem (1)->enabled);
    EXPECT_TRUE (menu.findItem (2)->ticked);

    // The toggle starts off, and one random pass could leave it off by chance, so many are run.
    for (int i = 0; i < 20; ++i)
        t.toggle.randomize();
    EXPECT_EQ (t.toggle.getValue(), 0.0);

    // Painted as highlighted and pressed, a locked button shows its plain colour.
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        button.paintButton (g, true, true);
    }
    EXPECT_EQ (image.getPixelAt (10, 10), button.coloursFor (false, false).first);

    // The lock stops randomising, not the user. triggerClick posts a message, so the loop has to
    // run before the value is read.
    button.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (t.toggle.getValue(), 1.0);
}

TEST (ToggleButton, StandardColoursComeFromTheTextButtonColours)
{
    BoundToggle t;
    const auto off = t.lookAndFeel.findColour (juce::TextButton::buttonColourId);
    const auto on = t.lookAndFeel.findColour (juce::TextButton::buttonOnColourId);
    auto& button = t.toggle.getShapeButton();

    EXPECT_EQ (button.coloursFor (true, false), std::make_pair (off.darker (0.2f), on.brighter (0.3f)));
    EXPECT_EQ (button.coloursFor (false, true), std::make_pair (off, on.brighter (0.4f)));
    // Once on, both colours derive from the on colour, and highlight and press darken it instead
    // of brightening it.
    t.toggle.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (button.coloursFor (false, false), std::make_pair (on, on));
    EXPECT_EQ (button.coloursFor (true, false), std::make_pair (on.darker (0.1f), on.darker (0.1f)));
    EXPECT_EQ (button.coloursFor (false, true).first, on.darker (0.15f));
}

TEST (ToggleButton, GlowFollowsTheSettingAsItWasAtConstruction)
{
    // The settings object is shared with other tests, so the old value is kept and put back at the
    // end.
    auto& config = ZYOSingleton::getInstance()->config;
    const auto previous = config.sparksAndGlitter;

    config.sparksAndGlitter = true;
    BoundToggle glowing;
    config.sparksAndGlitter = false;
    BoundToggle plain;
    // Set to true again before switching on: if toggles read the setting live, the plain one would
    // glow too.
    config.sparksAndGlitter = true;

    glowing.toggle.setValue (1.0, juce::sendNotificationSync);
    plain.toggle.setValue (1.0, juce::sendNotificationSync);
    EXPECT_TRUE (glowing.toggle.getShapeButton().isGlowShowing());
    EXPECT_FALSE (plain.toggle.getShapeButton().isGlowShowing());

    glowing.toggle.setValue (0.0, juce::sendNotificationSync);
    EXPECT_FALSE (glowing.toggle.getShapeButton().isGlowShowing());
    config.sparksAndGlitter = previous;
}

TEST (ToggleButton, NoMenuWithoutALockableParameterAndTheNextRightClickStillWorks)
{
    HeadlessProcessor processor;
    // A plain AudioParameterBool is not the lockable kind, so binding leaves getParameter null,
    // the menu stays empty and setLocked has no effect.
    juce::AudioProcessorValueTreeState state (processor, nullptr, "S",
                                              { std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "B", 0 }, "B", false) });
    LockableToggleButton toggle ("B", 0);
    std::unique_ptr<zyo::ButtonParameterAttachment> attachment;
    toggle.bindToParameter (attachment, "B", state, nullptr);
    EXPECT_EQ (toggle.getParameter(), nullptr);

    auto& button = toggle.getShapeButton();
    button.mouseDown (mouseAt (button, { 2.0f, 2.0f }, rightButton()));
    EXPECT_FALSE (button.isMenuOpen());
    EXPECT_TRUE (button.buildPopupMenu().isEmpty());
    toggle.setLocked (true);
    EXPECT_FALSE (toggle.isLocked());
    attachment.reset();
}

TEST (ToggleButton, DismissedMenuAllowsTheNextOne)
{
    BoundToggle t;
    auto& button = t.toggle.getShapeButton();
    t.toggle.setSize (40, 40);
    // JUCE reports 0 when a menu is dismissed without a choice; it must change neither value nor
    // lock, while 2 is the lock item.
    button.handleMenuResult (0);
    EXPECT_FALSE (button.isMenuOpen());
    EXPECT_EQ (t.toggle.getValue(), 0.0);
    EXPECT_FALSE (t.toggle.isLocked());

    button.handleMenuResult (2);
    EXPECT_TRUE (t.toggle.isLocked());
    EXPECT_TRUE (t.toggle.getLockIcon().isLocked());
}

TEST (ToggleButton, ShapeButtonReportsHighlightWithTheToggle)
{
    BoundToggle t;
    Highlights listener;
    t.toggle.addHighlightListener (&listener);
    auto& button = t.toggle.getShapeButton();
    button.mouseEnter (mouseAt (button, { 1.0f, 1.0f }, {}));
    button.mouseExit (mouseAt (button, { 1.0f, 1.0f }, {}));
    ASSERT_EQ (listener.log.size(), 2u);
    EXPECT_TRUE (listener.log[0].first);
    EXPECT_FALSE (listener.log[1].first);
    EXPECT_EQ (listener.log[0].second, static_cast<zyo::IParameterControl*> (&t.toggle));
    // The listener is declared after the toggle and destroyed before it, so it has to be removed
    // first or the toggle would keep a dangling pointer.
    t.toggle.removeHighlightListener (&listener);
}

TEST (ToggleButton, LockIconSitsAtTheShapesBottomRight)
{
    BoundToggle t ("SWITCH", 4);
    t.toggle.setCaptionMode (MyToggleButton::noCaption);
    t.toggle.setSize (60, 60);
    const auto shape = t.toggle.getShapeButton().getBounds();
    // The icon is 20 x 30 and shares its bottom right corner with the button's bounds, which
    // include the margin of 4.
    EXPECT_EQ (t.toggle.getLockIcon().getBounds(),
               juce::Rectangle<int> (shape.getRight() - 20, shape.getBottom() - 30, 20, 30));
}
