#include <gtest/gtest.h>

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "editor/EditorTestRig.h"
#include "editor/ScreenScaleFit.h"
#include "support/FreshProcess.h"
#include "support/Screenshot.h"
#include "support/TestDisplay.h"

using namespace zyo;
using namespace zyo::test;

// The scale an editor opens at, from the saved one and the display's size at 100 %.
TEST (ScreenScaleFit, TheSavedScaleUnlessTheLargestListedOneThatFits)
{
    const juce::Point<int> editor { 1670, 960 };
    const juce::Point<int> standalone { 1672, 988 };   // with the standalone's title bar and border
    const struct
    {
        float saved;
        juce::Point<int> size;
        juce::BorderSize<int> frame;
        int width, height;
        float expected;
    } cases[] {
        { 1.0f, standalone, {}, 1920, 1200, 1.0f },
        { 1.0f, standalone, {}, 1920, 1080, 1.0f },
        { 1.0f, standalone, {}, 1366, 768, 0.75f },
        { 1.0f, standalone, {}, 1280, 800, 0.75f },
        { 1.0f, editor, {}, 1366, 768, 0.75f },
        { 1.0f, standalone, { 30, 0, 0, 0 }, 1366, 768, 0.5f },    // a window manager's title bar, which no scale shrinks
        { 1.5f, standalone, {}, 1920, 1200, 1.0f },
        { 1.25f, standalone, {}, 2560, 1440, 1.25f },
        { 0.5f, standalone, {}, 3840, 2160, 0.5f },               // a small saved scale stays
        { 1.0f, standalone, {}, 800, 480, 0.5f },                 // nothing fits: the smallest
        { 0.75f, standalone, {}, 1254, 741, 0.75f },              // exactly fits
        { 0.75f, standalone, {}, 1253, 741, 0.5f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fittingScreenScale (c.saved, c.size, c.frame, { 0, 0, c.width, c.height }), c.expected)
            << c.saved << " on " << c.width << "x" << c.height;
}

namespace
{
struct Screen
{
    int width, height;
};

std::string screenName (const Screen& screen)
{
    return std::to_string (screen.width) + "x" + std::to_string (screen.height);
}

// What the user must reach: every control of the top bar and the chevron that expands the editor.
std::vector<juce::Component*> controlsToReach (PluginEditorContent& content)
{
    std::vector<juce::Component*> controls;
    for (auto* parent : { static_cast<juce::Component*> (&content.menu), static_cast<juce::Component*> (&content.menu.presetManagerUi) })
        for (auto* child : parent->getChildren())
            if (child->isVisible() && child != &content.menu.presetManagerUi)
                controls.push_back (child);
    controls.push_back (&content.selectorRow.getCollapseButton());
    return controls;
}

juce::String describe (juce::Component& control)
{
    if (auto* button = dynamic_cast<juce::Button*> (&control); button != nullptr && button->getButtonText().isNotEmpty())
        return button->getButtonText();
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&control); client != nullptr && client->getTooltip().isNotEmpty())
        return client->getTooltip();
    return control.getName().isNotEmpty() ? control.getName() : juce::String (typeid (control).name());
}

void expectAllOnScreen (PluginEditorContent& content, juce::Rectangle<int> area, const char* when)
{
    const auto controls = controlsToReach (content);
    EXPECT_GE (controls.size(), 9u) << when;
    for (auto* control : controls)
        EXPECT_TRUE (area.contains (control->getScreenBounds()))
            << when << ": " << describe (*control) << " at " << control->getScreenBounds().toString() << ", screen "
            << area.toString();
}

juce::Rectangle<int> outerBounds (juce::Component& window)
{
    const auto frame = window.getPeer() != nullptr ? window.getPeer()->getFrameSizeIfPresent()
                                                   : juce::ComponentPeer::OptionalBorderSize();
    return (frame ? *frame : juce::BorderSize<int>()).addedTo (window.getScreenBounds());
}

// A click as the user makes it: a press and a release through the window that shows target.
void click (juce::Component& target, juce::int64& time)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    // The window's own pixels are those of the screen: the editor's units times the scale.
    const auto at = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat()
                    * juce::Desktop::getInstance().getGlobalScaleFactor();
    for (auto mods : { leftButton(), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 100);
    pumpMessages (50);
}

// The settings file as it lies on disk (empty when there is none).
juce::String settingsOnDisk()
{
    const auto file = ZYOSingleton::getInstance()->config.getConfigFilePath();
    return file.existsAsFile() ? file.loadFileAsString() : juce::String();
}

class LaptopScreen : public ::testing::TestWithParam<Screen>
{
protected:
    // Runs this test again in a process whose X server has the screen's size; true there.
    bool onTheScreen()
    {
        if (inFreshProcess())
            return true;
        expectPassesInFreshProcess ({ { "ZYO_TEST_XVFB", "1" }, { "ZYO_TEST_SCREEN", screenName (GetParam()) } });
        return false;
    }

    // The screen's area, checked to be the one asked for.
    juce::Rectangle<int> screenArea()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        EXPECT_NE (display, nullptr);
        if (display == nullptr)
            return {};
        const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
        EXPECT_EQ ((display->totalArea.toFloat() * scale).toNearestInt(), juce::Rectangle<int> (0, 0, GetParam().width, GetParam().height));
        return display->userArea;
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

// The standalone as the program starts it: the window lies whole on the screen, with the settings
// button, MPE, the overlay button, the preset bar and the chevron on it, collapsed and expanded; the
// saved scale stays what it was.
TEST_P (LaptopScreen, TheStandaloneOpensWhollyOnTheScreen)
{
    if (! onTheScreen())
        return;

    const auto settingsBefore = settingsOnDisk();
    ASSERT_FLOAT_EQ (ZYOSingleton::getInstance()->config.screenScale, 1.0f);

    auto window = std::make_unique<juce::StandaloneFilterWindow> ("ZYO", juce::Colours::black, new juce::PropertySet(), true);
    window->setVisible (true);
    pumpMessages (300);

    auto* editor = dynamic_cast<ZYOAudioProcessorEditor*> (window->getAudioProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    auto& content = *editor->getContent();
    const auto area = screenArea();

    EXPECT_LT (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_TRUE (area.contains (outerBounds (*window))) << outerBounds (*window).toString() << " on " << area.toString();
    expectAllOnScreen (content, area, "collapsed");
    saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()), ("standalone-" + screenName (GetParam())).c_str());

    click (content.selectorRow.getCollapseButton(), time);
    ASSERT_EQ (editor->getHeight(), CollapseButton::kExpandedHeight);
    EXPECT_TRUE (area.contains (outerBounds (*window))) << "expanded: " << outerBounds (*window).toString() << " on " << area.toString();
    expectAllOnScreen (content, area, "expanded");

    click (content.selectorRow.getCollapseButton(), time);
    EXPECT_EQ (editor->getHeight(), CollapseButton::kCollapsedHeight);

    // The settings button is reached, and the setting it shows is the saved one.
    click (content.menu.settingsButton, time);
    ASSERT_TRUE (content.settingsMenu->isShowing());
    EXPECT_EQ (content.settingsMenu->scaleCombo->getSelectedId(), 3);

    EXPECT_FLOAT_EQ (ZYOSingleton::getInstance()->config.screenScale, 1.0f);
    EXPECT_EQ (settingsOnDisk(), settingsBefore);
    window.reset();
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}

// A plug-in's editor in a host's window near the screen's top left corner (the host puts it there,
// below its own tool bar): the top bar and the chevron lie on the screen.
TEST_P (LaptopScreen, APlugInsEditorFitsTheScreenItsHostsWindowIsOn)
{
    if (! onTheScreen())
        return;

    EditorRig::install();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    EditorRig rig;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (rig.processor.wrapperType, juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<ZYOAudioProcessorEditor> editor (dynamic_cast<ZYOAudioProcessorEditor*> (rig.processor.createEditor()));
    ASSERT_NE (editor, nullptr);

    constexpr int toolBar = 40;
    juce::Component host;
    host.setBounds (24, 24, editor->getWidth(), editor->getHeight() + toolBar);
    host.addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, toolBar);
    host.addToDesktop (0);
    host.setVisible (true);
    pumpMessages (200);

    const auto area = screenArea();
    EXPECT_LT (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_EQ (editor->getWidth(), ZYOAudioProcessorEditor::kWidth);
    expectAllOnScreen (*editor->getContent(), area, "in the host's window");
    EXPECT_FLOAT_EQ (rig.config().screenScale, 1.0f);

    host.removeFromDesktop();
    host.removeChildComponent (editor.get());
}

INSTANTIATE_TEST_SUITE_P (Laptops, LaptopScreen, ::testing::Values (Screen { 1366, 768 }, Screen { 1280, 800 }),
                          [] (const ::testing::TestParamInfo<Screen>& paramInfo) { return "Screen" + screenName (paramInfo.param); });
