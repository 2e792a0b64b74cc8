#include "panels/NoiseOscUI.h"

#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
MenuPressFilter pressFilter;
} // namespace

NoiseOscUI::NoiseOscUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vpsLookAndFeel));

    setUpKnob (level, levelAttachment, "NOISE_LEVEL_", state, shared, 120.0f, *this);
    level.getCaption().setFont (juce::Font (16.0f, juce::Font::plain));

    setUpPanelTitle (title, *this, texts::noiseOscillatorTitle);

    oscillatorType = state.getParameter ("OSC_TYPE_");
    addControl (&level);
}

NoiseOscUI::~NoiseOscUI()
{
    setLookAndFeel (nullptr);
}

void NoiseOscUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void NoiseOscUI::resized()
{
    const auto layout = PanelTitleLayout::compute (getWidth(), getHeight(), title.getFont().getHeight());
    title.setBounds (layout.title);
    level.setExtendedBounds (layout.content.reduced (5));
}

void NoiseOscUI::mouseDown (const juce::MouseEvent& event)
{
    if (pressFilter.accept() && isRightPressOnTitleArea (event, title))
        showPopupMenuCustom();
}

ControlMenu NoiseOscUI::buildPopupMenu() const
{
    auto menu = buildModuleMenu (*this);
    menu.addSeparator();
    buildOscTypeMenu (menu, kOscillatorType);
    return menu;
}

void NoiseOscUI::handleMenuResult (int result)
{
    if (! handleModuleMenuResult (*this, result))
        applyOscTypeResult (oscillatorType, result, kOscillatorType);
}

void NoiseOscUI::showPopupMenuCustom()
{
    showPanelMenu (*this, buildPopupMenu(), [this] (int result) { handleMenuResult (result); });
}
} // namespace zyo
