/*
 * Shows one level knob in the area below the title, bound to its parameter in the constructor, and
 * has the base panel add the oscillator-type rows to the title menu.
 */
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
// One filter serves all instances of the panel; as a static object it outlives them, which the
// base class requires of the pointer.
MenuPressFilter pressFilter;
} // namespace

NoiseOscUI::NoiseOscUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::inTitleArea, &pressFilter)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vpsLookAndFeel));

    setUpKnob (level, levelAttachment, "NOISE_LEVEL_", state, shared, 120.0f, *this);
    level.getCaption().setFont (juce::Font (16.0f, juce::Font::plain));

    setUpTitle (texts::noiseOscillatorTitle);

    setTypeMenu (TypeMenu::oscillator, state.getParameter ("OSC_TYPE_"), kOscillatorType);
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
    const auto layout = layOutTitle();
    level.setExtendedBounds (layout.content.reduced (5));
}

} // namespace zyo
