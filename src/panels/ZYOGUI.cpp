/*
 * Assembles the oscillator panel in its constructor, binding boxes, knobs and pads to parameters,
 * and computes the layout by hand in resized(). Title presses reach the panel because the title
 * ignores the mouse and the panel listens to itself and its children. The chaos graph exists only
 * when shared data was given, so later code tests it for null. The title's colour is copied into
 * the text editor, so it is applied again on each look-and-feel change.
 */
#include "panels/ZYOGUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "processor/SharedDataObject.h"
#include "themes/ThemedBackground.h"
#include "visuals/ChaosGraph.h"

namespace zyo
{
namespace
{
// One filter for all instances of this panel. Its static storage lets the base class keep the
// address passed in the constructor for as long as a panel lives.
MenuPressFilter pressFilter;

constexpr int kGraphSize = 360;
} // namespace

ZYOGUI::ZYOGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::inTitleBounds, &pressFilter)
{
    if (shared != nullptr)
        chaosGraph = std::make_unique<ChaosGraph> (*shared);

    auto* lf = getPanelLookAndFeel (LookAndFeelSlot::zyoscLookAndFeel);
    setLookAndFeel (lf);
    if (chaosGraph != nullptr)
    {
        // The graph gets the look-and-feel directly as well as the panel, which is why the
        // destructor clears both.
        chaosGraph->setLookAndFeel (lf);
        addAndMakeVisible (*chaosGraph);
    }

    const struct { XyPad& pad; const char* x; const char* y; } pads[] {
        { iPad, "ZYOSC_IM_", "ZYOSC_IP_" }, { jPad, "ZYOSC_JM_", "ZYOSC_JP_" }, { kPad, "ZYOSC_KM_", "ZYOSC_KP_" }
    };
    for (const auto& p : pads)
    {
        p.pad.attachParameters (p.x, p.y, state, getUndoManager (shared));
        p.pad.setAreaMode (1, juce::Justification::centredBottom);
        p.pad.setSharedData (shared);
        addAndMakeVisible (p.pad);
    }

    const struct { MyRotarySlider& knob; std::unique_ptr<SliderParameterAttachment>& attachment; const char* id; float captionHeight; } knobs[] {
        { clip, clipAttachment, "ZYOSC_CLIP_", 14.0f },
        { bitDepth, bitDepthAttachment, "ZYOSC_BITDEPTH_", 10.0f },
        { downsample, downsampleAttachment, "ZYOSC_DOWNSAMPLE_", 10.0f },
        { frequency, frequencyAttachment, "ZYOSC_FREQ", 20.8f },
    };
    for (const auto& k : knobs)
    {
        k.knob.attachToParameter (k.attachment, k.id, state, getUndoManager (shared));
        k.knob.setMaxDiameter (95.0f);
        k.knob.getCaption().setFont (juce::Font (k.captionHeight));
        k.knob.setSharedData (shared);
        addAndMakeVisible (k.knob);
    }
    for (auto tick : { 2.0f, 4.0f, 8.0f, 12.0f, 16.0f })
        bitDepth.addTickMark (tick, false, 0.1);
    frequency.getSlider().setTextValueSuffix ("Hz");

    title.setText (texts::zyoscCaptionVertical, false);
    title.setMultiLine (true);
    title.setReadOnly (true);
    // With both flags false, presses go through the editor to the panel behind it.
    title.setInterceptsMouseClicks (false, false);
    title.setJustification (juce::Justification::centredTop);
    title.setFont (juce::Font (32.0f, juce::Font::plain));
    // setFont affects only text added later, and the caption is already in the editor, so the
    // existing text has to be restyled separately.
    title.applyFontToAllText (juce::Font (32.0f, juce::Font::plain));
    applyTitleColour();
    addAndMakeVisible (title);
    setTitleComponent (title);

    // Presses anywhere on the panel arrive here; only those on the title open the menu.
    addMouseListener (this, true);

    retrigger.attachToParameter (choices::zyoscRetrigModes, retriggerCaption, retriggerAttachment, *this,
                                 "ZYOSC_RETRIG_MODE_", state, getUndoManager (shared));
    bucket.attachToParameter (choices::bucketDirections, bucketCaption, bucketAttachment, *this, "ZYOSC_BUCKET", state,
                              getUndoManager (shared));
    addAndMakeVisible (retrigger);
    addAndMakeVisible (bucket);

    setTypeMenu (TypeMenu::oscillator, state.getParameter ("OSC_TYPE_"), kOscillatorType);

    // Each pad counts as two controls, one per axis, so the list has twelve entries for nine
    // visible widgets.
    for (auto* control : std::initializer_list<IParameterControl*> {
             &retrigger, &bucket, &clip, &bitDepth, &downsample, &frequency, &iPad.xControl, &iPad.yControl,
             &jPad.xControl, &jPad.yControl, &kPad.xControl, &kPad.yControl })
        addControl (control);
}

ZYOGUI::~ZYOGUI()
{
    // Undoes the constructor's addMouseListener before the members are destroyed.
    removeMouseListener (this);
    setLookAndFeel (nullptr);
    if (chaosGraph != nullptr)
        chaosGraph->setLookAndFeel (nullptr);
}

// Sets the colour for both the text already present and text added later. The colour is read from
// the panel's look-and-feel, not from the title, since setColour leaves an override on the title
// that would hide a new theme's colour.
void ZYOGUI::applyTitleColour()
{
    const auto colour = getLookAndFeel().findColour (juce::TextEditor::textColourId);
    title.applyColourToAllText (colour);
    title.setColour (juce::TextEditor::textColourId, colour);
}

// setLookAndFeel in the constructor and destructor bodies can already lead here. That works
// because the title is a member and is alive at both points.
void ZYOGUI::lookAndFeelChanged()
{
    applyTitleColour();
}

void ZYOGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void ZYOGUI::resized()
{
    // Width is handed out from the right: the graph slot first, then the gap, then the title
    // strip, so a narrowing panel loses the strip before the gap. A width of 1000 gives 360, 20
    // and 50; a width of 400 leaves 20 for the strip.
    const auto W = getWidth(), H = getHeight();

    const auto graphSlot = juce::jmin (W, kGraphSize);
    auto rest = W - graphSlot;
    const auto gap = juce::jmin (rest, 20);
    rest -= gap;
    const auto strip = juce::jmin (rest, 50);

    title.setBounds (9, 9, juce::jmax (0, strip - 18), juce::jmax (0, H - 18));

    // Continuing with 1000 by 400: A is 550, B is 380 and left is 60. A turns negative on a narrow
    // panel (-20 at a width of 300), hence the floors at zero further down.
    const auto A = W - graphSlot - gap - strip - 20;
    const auto B = H - 20;
    const auto left = strip + 10;

    // The pads get the truncated half and the upper part the remainder, so an odd height loses no
    // pixel.
    const auto padRow = truncatedProduct (B, 0.5f);
    const auto B2 = B - padRow;

    // Left column of the upper part: the two boxes with their captions.
    const auto columnWidth = juce::jmin (A, 175);
    // A fifth of the upper part stays free above and below the boxes. With B2 at 190, s is 38 and
    // the middle is 114 high from y 48: the first box's block sits at its top, the second's ends
    // at its bottom and starts at y 117. When height runs short, the upper block is served first.
    const auto s = truncatedProduct (B2, 0.2f);
    const auto middleTop = 10 + s;
    const auto middleHeight = B2 - s - juce::jmin (s, B2 - s);
    const auto upperBlock = juce::jmin (middleHeight, 45);
    const auto upperCaption = juce::jmin (upperBlock, 15);
    retriggerCaption.setBounds (left, middleTop, columnWidth, upperCaption);
    retrigger.setBounds (left, middleTop + upperCaption, columnWidth, upperBlock - upperCaption);
    const auto lowerBlock = juce::jmin (middleHeight - upperBlock, 45);
    const auto lowerTop = middleTop + middleHeight - lowerBlock;
    const auto lowerCaption = juce::jmin (lowerBlock, 15);
    bucketCaption.setBounds (left, lowerTop, columnWidth, lowerCaption);
    bucket.setBounds (left, lowerTop + lowerCaption, columnWidth, lowerBlock - lowerCaption);

    // Knob area right of the column.
    const auto Rw = A - columnWidth;
    const auto kx = left + columnWidth + truncatedProduct (Rw, 0.1f);
    const auto kw = Rw - truncatedProduct (Rw, 0.1f);
    const auto margin = truncatedProduct (B2, 0.05f);
    const auto ky = 10 + margin;
    const auto kh = B2 - margin - juce::jmin (margin, B2 - margin);

    // The insets subtracted by the callers can push a size below zero on a small panel, so width
    // and height are floored here.
    auto place = [] (MyRotarySlider& knob, int x, int y, int w, int h)
    { knob.setExtendedBounds ({ x, y, juce::jmax (0, w), juce::jmax (0, h) }); };

    const auto c1 = juce::jmin (kw, truncatedProduct (kw, 0.2857143f));
    // Centres a slot about 95 high. For kh 172, d1 is 38 and the slot 96, less the 10-pixel inset.
    // When kh is below 95, d1 is negative and the slot reaches beyond the knob area instead of
    // shrinking.
    const auto d1 = (kh - 95) / 2;
    place (clip, kx + 5, ky + d1 + 5, c1 - 10, kh - 2 * d1 - 10);
    const auto c2 = juce::jmin (kw - c1, truncatedProduct (kw, 0.42857146f));
    const auto d2 = (kh - 142) / 2;
    place (frequency, kx + c1 + 5, ky + d2 + 5, c2 - 10, kh - 2 * d2 - 10);
    // The last column takes what truncation left over: kw 338 splits into 96, 144 and 98.
    const auto c3 = kw - c1 - c2;
    const auto half = truncatedProduct (kh, 0.5f);
    place (downsample, kx + c1 + c2 + 5, ky + 5, c3 - 10, half - 10);
    place (bitDepth, kx + c1 + c2 + 5, ky + half + 5, c3 - 10, kh - half - 10);

    // The pads along the bottom half.
    const auto padTop = 10 + B2;
    // The 25 pixels cover two gaps of 10 and 5 at the right end. With A at 550 each pad is 175
    // wide, at x 60, 245 and 430. The third takes the remainder, so rounding ends up there.
    const auto p = truncatedProduct (A - 25, 0.33333334f);
    const auto iWidth = juce::jmin (A, p);
    const auto jWidth = juce::jmin (A - iWidth - 10, p);
    iPad.setBounds (left, padTop, juce::jmax (0, iWidth), juce::jmax (0, padRow));
    jPad.setBounds (left + iWidth + 10, padTop, juce::jmax (0, jWidth), juce::jmax (0, padRow));
    kPad.setBounds (left + iWidth + jWidth + 20, padTop, juce::jmax (0, A - iWidth - jWidth - 25), juce::jmax (0, padRow));

    // The graph keeps its full square even where the slot was cut to the panel width. The 18-pixel
    // shift uses up most of the 20-pixel gap: at width 1000 it starts at x 622.
    if (chaosGraph != nullptr)
        chaosGraph->setBounds (W - graphSlot - 18, 45, kGraphSize, kGraphSize);
}

} // namespace zyo
