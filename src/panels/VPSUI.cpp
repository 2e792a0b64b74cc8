/*
 * Binds two XY pads, five knobs, a combo box and a switch to oscillator parameters and places them
 * by hand. The constructor sets the look-and-feel first, since the switch is styled from it, then
 * attaches the controls and finally registers them with the base panel. resized() cuts the area
 * below the title into a top row and a lower area, taking strips off the space that remains, so
 * the order of the subtractions decides who loses room in a small panel.
 */
#include "panels/VPSUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
// One object shared by every instance of this panel; the base gets its address, and static storage
// keeps that valid for as long as a panel exists.
MenuPressFilter pressFilter;

void setUpPad (XyPad& pad, const char* xId, const char* yId, const juce::String& padTitle,
               juce::AudioProcessorValueTreeState& state, SharedDataObject* shared, juce::Component& panel)
{
    pad.attachParameters (xId, yId, state, getUndoManager (shared));
    pad.setAreaMode (1, juce::Justification::centredBottom);
    pad.setAxisLabels ("U", "V");
    pad.setTitle (padTitle);
    pad.setSharedData (shared);
    panel.addAndMakeVisible (pad);
}
} // namespace

VPSUI::VPSUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::inTitleArea, &pressFilter)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vpsLookAndFeel));

    setUpPad (vectorPad, "VPS_D_VALUE_", "VPS_V_VALUE_", "Vector (U,V)", state, shared, *this);
    setUpPad (modulationPad, "VPS_MOD_D_", "VPS_MOD_V_", "Modulations", state, shared, *this);

    const struct { MyRotarySlider& knob; std::unique_ptr<SliderParameterAttachment>& attachment; const char* id; float diameter; } knobs[] {
        { tuning, tuningAttachment, "VPS_FREQ", 120.0f },  { spread, spreadAttachment, "VPS_SPREAD_", 65.0f },
        { mix, mixAttachment, "VPS_MIX_", 65.0f },         { size, sizeAttachment, "VPS_SIZE_", 65.0f },
        { subMode, subModeAttachment, "VPS_SUB_MODE_", 65.0f },
    };
    // The table holds references, so the loop works on the members themselves and can pick out
    // tuning and subMode by comparing addresses.
    for (const auto& k : knobs)
    {
        k.knob.attachToParameter (k.attachment, k.id, state, getUndoManager (shared));
        k.knob.setMaxDiameter (k.diameter);
        k.knob.getCaption().setFont (juce::Font (16.0f, juce::Font::plain));
        if (&k.knob == &tuning)
            tuning.getSlider().setTextValueSuffix ("Hz");
        k.knob.setSharedData (shared);
        if (&k.knob == &subMode)
        {
            // Assigned after attachToParameter(), so this text wins over any function installed
            // there. updateText() is needed because assigning the function does not refresh the
            // text already shown.
            subMode.getSlider().textFromValueFunction = [] (double value) { return subModeText (value); };
            subMode.getSlider().updateText();
        }
        addAndMakeVisible (k.knob);
    }

    retrigger.attachToParameter (choices::vpsRetrigModes, retriggerCaption, retriggerAttachment, *this,
                                 "VPS_RETRIG_MODE_", state, getUndoManager (shared));
    addAndMakeVisible (retrigger);

    setUpTitle (texts::vpsOscillatorTitle);

    styleSwitch (antiAliasing, getLookAndFeel());
    antiAliasing.bindToParameter (antiAliasingAttachment, "VPS_AA_ENABLED_", state, getUndoManager (shared));
    antiAliasing.setMaxShapeSize (50.0f);
    addAndMakeVisible (antiAliasing);

    setTypeMenu (TypeMenu::oscillator, state.getParameter ("OSC_TYPE_"), kOscillatorType);

    // The pads are registered through their x and y controls, so the base panel handles the two
    // axes of a pad as separate parameters.
    for (auto* control : std::initializer_list<IParameterControl*> {
             &retrigger, &tuning, &spread, &mix, &size, &subMode, &antiAliasing, &vectorPad.xControl,
             &vectorPad.yControl, &modulationPad.xControl, &modulationPad.yControl })
        addControl (control);
}

VPSUI::~VPSUI()
{
    setLookAndFeel (nullptr);
}

juce::String VPSUI::subModeText (double value)
{
    // Sub modes 1 to 8: the two sub-oscillators' octave offsets.
    static const char* const offsets[9][2] { { "0", "0" },   { "0", "-1" },  { "-1", "0" },  { "-1", "-1" }, { "0", "-2" },
                                             { "-1", "-2" }, { "-2", "0" },  { "-2", "-1" }, { "-2", "-2" } };
    // The range test comes before the cast because converting NaN, infinity or a huge float to int
    // is undefined. Values that fail it use entry 0. For example, 3.7 truncates to 3 and gives "{
    // -1 ; -1 }", while 12 gives "{ 0 ; 0 }".
    const auto f = (float) value;
    const auto n = std::isfinite (f) && f > -1.0f && f < 9.0f ? (int) f : 0;
    const auto* pair = offsets[n >= 1 && n <= 8 ? n : 0];
    return juce::String ("{ ") + pair[0] + " ; " + pair[1] + " }";
}

void VPSUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void VPSUI::resized()
{
    const auto layout = layOutTitle();

    const auto w = layout.innerWidth;
    const auto rowTop = layout.titleBottom;
    auto h = layout.content.getHeight();

    // Top row: the combo column and four knob columns; lower area: the pads and the middle column.
    const auto s = juce::jmin (h, truncatedProduct (h, 0.33333334f));
    // The top row takes about a third of the height and the lower area the remainder, so no pixel
    // is lost to rounding: 400 splits into 133 and 267.
    const auto lowerTop = rowTop + s;
    h -= s;

    const auto comboWidth = juce::jmin (w, 175);
    // The caption and the box share 45 pixels below a 42 pixel skip. With s = 133 the caption gets
    // 15 and the box 30; if just 10 remain, the caption takes them and the box height becomes 0.
    const auto skip = juce::jmin (s, 42);
    const auto rest = s - skip;
    const auto captionHeight = juce::jmin (rest, 15);
    retriggerCaption.setBounds (10, rowTop + skip, comboWidth, captionHeight);
    retrigger.setBounds (10, rowTop + skip + captionHeight, comboWidth, juce::jmin (rest, 45) - captionHeight);

    // Taking 25 off before dividing keeps the middle column wider than a pad: w = 725 gives two
    // pads of 233 and a middle of 259. The second pad is placed from the right edge, so the middle
    // absorbs the rounding.
    const auto v = truncatedProduct (w - 25, 0.33333334f);
    const auto p1 = juce::jmin (w, v);
    vectorPad.setBounds (10, lowerTop, p1, h);
    const auto r = w - p1;
    const auto p2 = juce::jmin (r, v);
    modulationPad.setBounds (10 + p1 + r - p2, lowerTop, p2, h);
    const auto middle = r - p2;

    // Columns are dealt out from the right edge, size first and subMode last. When width runs
    // short the later knobs shrink first: with w = 400, 225 pixels remain beside the combo column
    // and the columns become 95, 95, 35 and 0. The jmax() calls stop the 10 pixel inset from
    // making a size negative.
    auto columnsLeft = w - comboWidth;
    auto columnRight = 10 + w;
    for (auto* knob : { &size, &mix, &spread, &subMode })
    {
        const auto column = juce::jmin (columnsLeft, 95);
        columnsLeft -= column;
        columnRight -= column;
        knob->setExtendedBounds ({ columnRight + 5, rowTop + 10, juce::jmax (column - 10, 0), juce::jmax (s - 10, 0) });
    }

    // The switch gets the bottom third of the middle column and the tuning knob the part above it.
    // Both tops are held at rowTop + 10 or lower on the panel, even when the top row has
    // collapsed.
    const auto third = juce::jmin (h, truncatedProduct (h, 0.33333334f));
    const auto upper = h - third;
    antiAliasing.setExtendedBounds ({ 10 + p1 + 5, juce::jmax (lowerTop + upper + 5, rowTop + 10), juce::jmax (middle - 10, 0),
                                      juce::jmax (third - 10, 0) });
    tuning.setExtendedBounds ({ 10 + p1 + 5, juce::jmax (lowerTop + 5, rowTop + 10), juce::jmax (middle - 10, 0),
                                juce::jmax (upper - 10, 0) });
}

} // namespace zyo
