/*
 * Binds the filter's controls and draws the frames, captions and arrow that group them. resized()
 * has a strict order: a grid places the right-hand knobs, the left and middle columns are computed
 * by hand, placeExtended() reworks the resulting bounds, and the section frame and flow outline
 * are derived last. paint() strokes those two stored shapes but works out the captions and arrow
 * afresh. Both methods get their measures from computeBands(), so a change there moves the
 * controls and the drawing together.
 */
#include "panels/WestCoastFilterGUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "themes/ThemeIds.h"
#include "themes/ThemedBackground.h"

#include <cmath>

namespace zyo
{
WestCoastFilterGUI::WestCoastFilterGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::onLabel)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::westCoastFilterLookAndFeel));

    setUpTitle (texts::westCoastTitle);
    getTitleLabel().toFront (false);

    setUpKnob (fold, foldAttachment, "WESTCOAST_DRIVE", state, shared, 65.0f, *this);
    setUpKnob (symmetry, symmetryAttachment, "WESTCOAST_SYMMETRY", state, shared, 65.0f, *this);
    symmetry.addTickMark (0.0f, true, 0.1);

    setUpCaptionlessBox (tone, choices::wavefolderTones, toneAttachment, "WESTCOAST_WAVEFOLDER_TONE", state, shared, *this);
    setUpCaptionlessBox (gateMode, choices::gateModes, gateModeAttachment, "WESTCOAST_LPG_MODE", state, shared, *this);
    setUpCaptionlessBox (poles, choices::gatePoles, polesAttachment, "WESTCOAST_LPG_POLES", state, shared, *this);

    setUpKnob (control, controlAttachment, "WESTCOAST_CONTROL", state, shared, 65.0f, *this);
    vactrol.attachToParameter (vactrolAttachment, "WESTCOAST_VACTROL_PROFILE", state, getUndoManager (shared));
    // Replaces any text function the attachment may have set, so it has to follow
    // attachToParameter(); updateText() then applies it to the value already showing.
    vactrol.getSlider().textFromValueFunction = [] (double value) { return vactrolText (value); };
    vactrol.getSlider().updateText();
    vactrol.setMaxDiameter (65.0f);
    vactrol.setSharedData (shared);
    addAndMakeVisible (vactrol);
    setUpKnob (span, spanAttachment, "WESTCOAST_SPAN", state, shared, 65.0f, *this);
    span.getSlider().setTextValueSuffix (" oct");

    setUpCaptionlessBox (strike, choices::keyStrikeModes, strikeAttachment, "WESTCOAST_KEYBOARD_STRIKE", state, shared, *this);

    styleSwitch (mirror, getLookAndFeel());
    mirror.bindToParameter (mirrorAttachment, "WESTCOAST_MIRROR", state, getUndoManager (shared));
    mirror.setMaxShapeSize (40.0f);
    addAndMakeVisible (mirror);

    setTypeMenu (TypeMenu::filter, state.getParameter ("FILTER_TYPE"), kFilterType);
    setMenuTexts (ModuleMenuTexts::all());

    for (auto* item : std::initializer_list<IParameterControl*> { &fold, &symmetry, &tone, &gateMode, &poles, &control,
                                                                   &vactrol, &span, &strike, &mirror })
        addControl (item);
}

WestCoastFilterGUI::~WestCoastFilterGUI()
{
    setLookAndFeel (nullptr);
}

juce::String WestCoastFilterGUI::vactrolText (double value)
{
    // 2.5 rounds to 3 and shows the name at index 3, while -0.5 rounds to -1 and shows "-1". The
    // last entry of the list is excluded from the names, so its index appears as a number too.
    const auto index = (long) std::lround (value); // halves away from zero
    const auto& names = choices::vactrolProfiles;
    if (index >= 0 && index < names.size() - 1)
        return names[(int) index];
    return juce::String ((juce::int64) index);
}

// rest is the height below the title, and captionBand is the top quarter of it, where paint() puts
// the captions. A rest of 402 gives a band of 100.
WestCoastFilterGUI::Bands WestCoastFilterGUI::computeBands() const
{
    const auto layout = getTitleBands();
    const auto rest = layout.innerHeight - layout.gap - layout.titleHeight;
    return { layout.innerWidth, layout.titleBottom, rest, juce::jmin (rest, truncatedProduct (rest, 0.25f)) };
}

void WestCoastFilterGUI::resized()
{
    layOutTitle();

    const auto bands = computeBands();
    const auto R = bands.rest, B = bands.titleBottom, Wi = bands.innerWidth;
    // The controls start a fifth of the way down. With R = 402 the header takes 80 and G is 322.
    const auto header = juce::jmin (R, truncatedProduct (R, 0.2f));
    const auto y0 = B + header;
    const auto G = R - header;

    // The low-pass gate's knobs in the right column.
    auto grid = makeEvenGrid (3, 3);
    // The grid fills row by row, so two empty items push each knob into the third column. The
    // first two columns are left for the controls placed by hand below.
    for (auto* knob : { &control, &vactrol, &span })
    {
        grid.items.add (juce::GridItem());
        grid.items.add (juce::GridItem());
        grid.items.add (sideMarginItem (*knob));
    }
    grid.performLayout ({ 10, y0, Wi, G });

    // The wavefolder column and the gate's boxes by hand.
    const auto c = Wi / 3;
    const auto kw = c - 26;
    const auto inner = G - 18;
    // s is the tone box's share of the height and q is held back for the mirror switch; the fold
    // and symmetry knobs split the remainder. For G = 322, inner is 304, s is 45, q is 76 and k is
    // 91, so the fold knob ends 6 pixels above the symmetry knob.
    const auto s = truncatedProduct (inner, 0.15f);
    const auto q = truncatedProduct (inner, 0.25f);
    const auto k = (inner - q - s) / 2;

    tone.setBounds (23, y0 + (s - 37) / 2 + 17, kw, 25);
    fold.setBounds (23, y0 + s + 11, kw, k);
    symmetry.setBounds (23, y0 + s + k + 17, kw, k);
    mirror.setBounds (23, y0 + s + 2 * k + 18, kw, kw);

    // Three boxes 25 high with gaps of 4 make 83, and that stack is centred in G. With c = 200 the
    // boxes run from x = 216 to 404, 6 pixels inside the middle column on both sides.
    const auto m = y0 + (G - 83) / 2;
    gateMode.setBounds (c + 16, m, c - 12, 25);
    poles.setBounds (c + 16, m + 29, c - 12, 25);
    strike.setBounds (c + 16, m + 58, c - 12, 25);

    // Reads the bounds set above, so it has to come after both the grid and the manual placement.
    for (auto* extended : std::initializer_list<Extender*> { &fold, &symmetry, &control, &vactrol, &span, &mirror })
        placeExtended (*extended, extended->getExtendedComponent()->getBounds(), B + 10);

    // The frame sits 4 pixels inside the first column: for c = 200 it runs from x = 14 to 206. Its
    // size is held at 0 or more for a panel too small to contain it.
    sectionFrame = juce::Rectangle<int> (14, B + bands.captionBand - 6, juce::jmax (0, c - 8),
                                         juce::jmax (0, R - bands.captionBand + 2))
                       .toFloat();
    // Comes last because the outline takes its top and bottom from sectionFrame and its sides from
    // the final bounds of the gate's controls.
    buildFlowOutline();
}

// Traces one closed shape, starting at the top centre of the boxes and running down their left
// side, out along a slope to the taller knob column, up its right side and back along a second
// slope. It is cleared first, so repeated layouts do not pile up outlines.
void WestCoastFilterGUI::buildFlowOutline()
{
    flowOutline.clear();
    flowOutline.setUsingNonZeroWinding (true);

    const auto box = gateMode.getBounds().toFloat();
    const auto cx = box.getX() + box.getWidth() / 2.0f;
    const auto yT = box.getY() - 8.0f;
    const auto xL = box.getX() - 6.0f;
    const auto yB = (float) strike.getBottom() + 8.0f;
    // The control knob stands for the whole column, since the three knobs share it. extensionX is
    // taken off both sides so that the outline keeps 6 pixels from the inner area and not from the
    // extended bounds.
    const auto knob = control.getBounds();
    const auto xK = (float) (knob.getX() + control.extensionX) - 6.0f;
    const auto xR = (float) (knob.getRight() - control.extensionX) + 6.0f;
    const auto T = sectionFrame.getY();
    const auto F = sectionFrame.getBottom();

    // a is the direction of the lower slope, from (cx, yB) to (xK, F), and b that of the upper
    // one, from (xK, T) to (cx, yT). With the knobs to the right of cx, b points left and cb is
    // negative, so adding 5.6 * cb moves back towards the boxes.
    const auto a = std::atan2 (F - yB, xK - cx);
    const auto b = std::atan2 (yT - T, cx - xK);
    const auto ca = std::cos (a), sa = std::sin (a), cb = std::cos (b), sb = std::sin (b);

    auto& p = flowOutline;
    p.startNewSubPath (cx, yT);
    p.lineTo (xL + 8.0f, yT);
    p.cubicTo (xL + 4.4f, yT, xL, yT + 3.6f, xL, yT + 8.0f);
    p.lineTo (xL, yB - 8.0f);
    p.cubicTo (xL, yB - 3.6f, xL + 3.6f, yB, xL + 8.0f, yB);
    p.lineTo (cx - 5.6f, yB);
    // Rounds the bend at (cx, yB): the curve starts 5.6 before it and ends 5.6 along the slope.
    // The handles lie on the two edges, 2.52 from the bend, so the curve meets both without a
    // kink.
    p.cubicTo (cx - 2.52f, yB, cx + 2.52f * ca, yB + 2.52f * sa, cx + 5.6f * ca, yB + 5.6f * sa);
    p.lineTo (xK - 5.6f * ca, F - 5.6f * sa);
    p.cubicTo (xK - 5.6f * ca + 2.52f * ca, F - 5.6f * sa + 2.52f * sa, xK + 2.52f, F, xK + 5.6f, F);
    p.lineTo (xR - 8.0f, F);
    p.cubicTo (xR - 3.6f, F, xR, F - 3.6f, xR, F - 8.0f);
    p.lineTo (xR, T + 8.0f);
    p.cubicTo (xR, T + 3.6f, xR - 3.6f, T, xR - 8.0f, T);
    p.lineTo (xK + 5.6f, T);
    p.cubicTo (xK + 2.52f, T, xK + 2.52f * cb, T + 2.52f * sb, xK + 5.6f * cb, T + 5.6f * sb);
    p.lineTo (cx + 5.6f - 5.6f * cb, yT - 5.6f * sb);
    // This bend is shifted 5.6 to the right of cx, so its curve ends exactly on the starting point
    // and the path closes without an extra segment.
    p.cubicTo (cx + 5.6f - 5.6f * cb + 2.52f * cb, yT - 5.6f * sb + 2.52f * sb, cx + 5.6f, yT, cx, yT);
    p.closeSubPath();
}

void WestCoastFilterGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);

    const auto bands = computeBands();
    g.setColour (findColour (ThemeColourIds::panelAnnotationColour, false));

    g.drawRoundedRectangle (sectionFrame, 8.0f, 1.5f);

    // The outline stays empty until the first resized().
    if (! flowOutline.isEmpty())
        g.strokePath (flowOutline, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto c = bands.innerWidth / 3;
    // Centres the 30 pixel captions in the caption band, the first over the left column and the
    // second over the right one.
    const auto y1 = bands.titleBottom + bands.captionBand / 2 - 15;
    const juce::Rectangle<int> folderCaption (10, y1, c, 30), gateCaption (2 * c + 10, y1, c, 30);
    g.drawRoundedRectangle (folderCaption.toFloat(), 4.0f, 1.0f);
    g.drawRoundedRectangle (gateCaption.toFloat(), 4.0f, 1.0f);

    g.setFont (12.0f);
    g.drawText ("WAVEFOLDER", folderCaption, juce::Justification::centred, true);
    g.drawText ("LOW PASS GATE", gateCaption, juce::Justification::centred, true);

    // The signal flows from the folder to the gate.
    const auto ym = (float) (bands.titleBottom + bands.captionBand / 2);
    // Runs through the middle column with 10 pixels clear of both captions: for c = 200 they end
    // at 210 and start at 410, and the line goes from 220 to 400. The arrow's tip lies on the
    // line's end.
    g.drawLine ((float) (c + 20), ym, (float) (2 * c), ym, 2.0f);
    juce::Path arrow;
    arrow.addTriangle ((float) (2 * c), ym, (float) (2 * c - 8), ym - 4.0f, (float) (2 * c - 8), ym + 4.0f);
    g.fillPath (arrow);
}

} // namespace zyo
