/*
 * Lets the user place four probes on a picture of a noise field and set the parameters of both.
 * Probe positions travel in a loop: a drag on the pad calls probeMoved, which edits the
 * parameters; a follower on each parameter marks its probe dirty; onTick then writes the parameter
 * values back to the pad. Changes made elsewhere, such as host automation, enter the loop at the
 * parameters. onTick also redraws the field from the monitored voice's values in the shared data.
 */
#include "panels/PIM2GUI.h"
#include "controls/ShowingOnScreen.h"

#include "common/ModuleTexts.h"
#include "common/ParameterIds.h"
#include <juce_core/juce_core.h>
#include "panels/PanelFont.h"
#include "panels/PanelMenu.h"
#include "panels/PanelSetup.h"
#include "panels/StaticImageComponent.h"
#include "processor/SharedDataObject.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemedBackground.h"
#include "visuals/OpenGLTexturePad.h"
#include "visuals/PerlinTexturePad.h"

namespace zyo
{
namespace
{
constexpr float kKnobDiameter = 65.0f;

// Without the singleton, OpenGL is assumed.
bool openGLWanted()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton == nullptr || singleton->config.openGLEnabled;
}
} // namespace

// The probes' x and y parameters, in probe order.
constexpr const char* kPositionIds[PIM2GUI::kNumProbes][2] = { { ids::PIM2_POS1_X, ids::PIM2_POS1_Y },
                                                                { ids::PIM2_POS2_X, ids::PIM2_POS2_Y },
                                                                { ids::PIM2_POS3_X, ids::PIM2_POS3_Y },
                                                                { ids::PIM2_POS4_X, ids::PIM2_POS4_Y } };

// An out-of-range probe is clamped, so 7 yields the IDs of the last probe; a caller that must not
// touch a wrong probe has to check the index first, as probeMoved does.
juce::String PIM2GUI::positionID (int probe, bool isX)
{
    return kPositionIds[juce::jlimit (0, kNumProbes - 1, probe)][isX ? 0 : 1];
}

PIM2GUI::PIM2GUI (juce::AudioProcessorValueTreeState& parametersToUse, SharedDataObject* sharedDataToUse)
    : ModulePanel (TitlePress::inTitleBounds), sharedData (sharedDataToUse), parameters (parametersToUse)
{
    for (auto& flag : probeDirty)
        flag.store (false);

    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::pim2LookAndFeel));
    auto& lf = getLookAndFeel();

    auto& title = getTitleLabel();
    title.setText (texts::noiseFieldName + " " + texts::noiseFieldTitleRest, juce::dontSendNotification);
    title.setFont (getPanelFont (16.0f));
    title.setJustificationType (juce::Justification::centredBottom);
    title.setBorderSize ({});
    // JUCE gives a press on a child to that child and its listeners, so without this the panel
    // would not see presses on its title.
    title.addMouseListener (this, false);
    addAndMakeVisible (title);

    if (openGLWanted())
    {
        auto pad = std::make_unique<OpenGLTexturePad>();
        // texturePad owns the pad, while glPad or softPad keeps its concrete type for
        // getActivePad, which needs one of them set. The raw pointer stays valid after the move,
        // which passes on ownership but leaves the object in place.
        glPad = pad.get();
        glPad->onProbeMoved = [this] (int probe, juce::Point<float> position) { probeMoved (probe, position); };
        glPad->onProbeGrabbed = [this] (int probe) { probeGrabbed (probe); };
        texturePad = std::move (pad);
    }
    else
    {
        auto pad = std::make_unique<PerlinTexturePad>();
        softPad = pad.get();
        softPad->flipVertically = false;
        softPad->onProbeMoved = [this] (int probe, juce::Point<float> position) { probeMoved (probe, position); };
        softPad->onProbeGrabbed = [this] (int probe) { probeGrabbed (probe); };
        texturePad = std::move (pad);
    }
    addAndMakeVisible (*texturePad);

    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;
    const auto thumb = lf.findColour (juce::Slider::trackColourId);

    for (auto* knob : { &speedKnob, &scaleKnob, &octavesKnob })
        knob->getSlider().setColour (juce::Slider::thumbColourId, thumb);

    int slot = 0;
    const auto bindKnob = [&] (MyRotarySlider& knob, const juce::String& id)
    {
        // slot counts up over the bindKnob calls: speed, scale, octaves and contrast take 0 to 3,
        // the gains 4 to 7, so sliderAttachments needs one entry per call.
        knob.attachToParameter (sliderAttachments[(size_t) slot++], id, parameters, undoManager);
        knob.setMaxDiameter (kKnobDiameter);
        knob.setSharedData (sharedData);
        knob.getCaption().setFont (getPanelFont (10.0f));
        addAndMakeVisible (knob);
    };

    bindKnob (speedKnob, ids::PIM2_SPEED);
    bindKnob (scaleKnob, ids::PIM2_SCALE);

    directionPad.attachParameters (ids::PIM2_DIR_X, ids::PIM2_DIR_Y, parameters, undoManager);
    directionPad.setAreaMode (2, juce::Justification::centredBottom);
    directionPad.setSharedData (sharedData);
    addAndMakeVisible (directionPad);

    bindKnob (octavesKnob, ids::PIM2_OCTAVES);
    bindKnob (contrastKnob, ids::PIM2_CONTRAST);
    contrastKnob.addTickMark (1.0f, true, 0.1);

    const auto labelColour = lf.findColour (juce::TextButton::buttonOnColourId);
    const auto toggleShape = makeRoundedShape (55.0f, 25.0f, 3.0f);

    for (int n = 0; n < kNumProbes; ++n)
    {
        auto& label = probeLabels[(size_t) n];
        label.setText (texts::probeSectionCaptions[n], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setFont (getPanelFont (8.0f));
        label.setColour (juce::Label::textColourId, labelColour);
        addAndMakeVisible (label);

        bindKnob (gainKnobs[(size_t) n], "PIM2_AMP" + juce::String (n + 1));
        gainKnobs[(size_t) n].addTickMark (0.0f, true, 0.1);

        auto& toggle = bipolarToggles[(size_t) n];
        // Must exist before the panel gets a size, since resized dereferences the toggles without
        // a check.
        toggle = std::make_unique<LockableToggleButton> ("Bipolar", 4);
        styleSwitch (*toggle, lf, 2.2f, toggleShape);
        bindSwitch (*toggle, "Bipolar", buttonAttachments[(size_t) n], "PIM2_BIPOLAR" + juce::String (n + 1), parameters,
                                 undoManager);
        addAndMakeVisible (*toggle);
    }

    // Presses on a probe section's label, knob or toggle select that probe. One registration per
    // child (the title's is kept as it is), so every press reaches mouseDown once.
    for (auto* child : getChildren())
        if (child != texturePad.get())
            child->addMouseListener (this, true);

    // The direction pad is registered as two controls, one per axis. The probe positions are not
    // among the controls, so randomizeModule sets them itself.
    addControl (&speedKnob);
    addControl (&scaleKnob);
    addControl (&directionPad.xControl);
    addControl (&directionPad.yControl);
    addControl (&octavesKnob);
    addControl (&contrastKnob);
    for (int n = 0; n < kNumProbes; ++n)
    {
        addControl (&gainKnobs[(size_t) n]);
        addControl (bipolarToggles[(size_t) n].get());
    }

    for (int probe = 0; probe < kNumProbes; ++probe)
        for (const auto* id : kPositionIds[probe])
            if (auto* parameter = parameters.getParameter (id))
                positionFollowers.push_back (std::make_unique<ParameterFollower> (*parameter, [this, probe] (float)
                {
                    // Only the flag is set here; the pad is left to onTick. x and y share one
                    // flag, so several changes between two ticks cost one update.
                    probeDirty[(size_t) probe].store (true);
                }));

    for (int probe = 0; probe < kNumProbes; ++probe)
        applyProbePosition (probe);
}

PIM2GUI::~PIM2GUI()
{
    // Followers go first, so that no parameter change can run their callback on a half-destroyed
    // panel; then the timer, whose tick uses the pad and the shared data.
    positionFollowers.clear();
    stopTimer();
    for (auto* child : getChildren())
        child->removeMouseListener (this);
    setLookAndFeel (nullptr);
}

PerlinTexturePad& PIM2GUI::getActivePad()
{
    return glPad != nullptr ? glPad->getPad() : *softPad;
}

//==============================================================================
void PIM2GUI::probeGrabbed (int probe)
{
    // Starts a new undo step when a probe is grabbed, so the edits of the drag that follows stay
    // apart from earlier ones.
    if (sharedData != nullptr && sharedData->undoManager != nullptr)
        sharedData->undoManager->beginNewTransaction ("Move Probe " + juce::String (probe + 1));
}

void PIM2GUI::probeMoved (int probe, juce::Point<float> position)
{
    // positionID clamps, so without this check a move of probe 9 would change the last probe.
    if (probe < 0 || probe >= kNumProbes)
        return;

    if (auto* x = parameters.getParameter (positionID (probe, true)))
        ParameterChangeHub::setAsUserEdit (*x, position.x);
    if (auto* y = parameters.getParameter (positionID (probe, false)))
        ParameterChangeHub::setAsUserEdit (*y, position.y);
}

void PIM2GUI::applyProbePosition (int probe)
{
    auto* x = parameters.getParameter (positionID (probe, true));
    auto* y = parameters.getParameter (positionID (probe, false));

    if (x != nullptr && y != nullptr)
        getActivePad().setProbePosition (probe, x->getValue(), y->getValue());
}

void PIM2GUI::onTick()
{
    // exchange reads and clears the flag in one step: a change that comes in afterwards sets it
    // again and is picked up on the next tick. This runs before the visibility check, so a hidden
    // panel still keeps its probes current.
    for (int probe = 0; probe < kNumProbes; ++probe)
        if (probeDirty[(size_t) probe].exchange (false))
            applyProbePosition (probe);

    // Only the drawing of the field is skipped without shared data or while off screen.
    if (sharedData == nullptr || ! isShowingOnScreen (*this))
        return;

    const auto voice = juce::jlimit (0, DisplayData::kNumVoices - 1, sharedData->monitoredVoice.load());
    const auto& view = sharedData->noiseFieldViews[(size_t) voice];
    getActivePad().generateTexture (view.scale.load(), (int) view.octaves.load(),
                                    { view.fieldOffsetX.load(), view.fieldOffsetY.load() }, (int) view.seed.load(),
                                    view.contrast.load());
}

//==============================================================================
void PIM2GUI::randomizeModule()
{
    IGUIModule::randomizeModule();

    // The probes move and the field reseeds whatever is locked.
    for (int probe = 0; probe < kNumProbes; ++probe)
    {
        const auto y = juce::Random::getSystemRandom().nextFloat();
        const auto x = juce::Random::getSystemRandom().nextFloat();
        // Takes the same way as a drag, but without probeGrabbed, so no new undo step starts here.
        probeMoved (probe, { x, y });
    }

    pressReseed();
}

void PIM2GUI::pressReseed()
{
    if (auto* reseed = parameters.getParameter (ids::PIM2_RESEED))
    {
        // A pulse to 1 and back to 0, so the next press again finds the parameter at 0 and can
        // raise it.
        reseed->setValueNotifyingHost (1.0f);
        reseed->setValueNotifyingHost (0.0f);
    }
}

std::vector<juce::Rectangle<float>> PIM2GUI::getNoGoAreas() const
{
    if (texturePad == nullptr || texturePad->getWidth() <= 0)
        return {};

    const auto stillShowing = staticImageComponent != nullptr && staticImageComponent->isShowing();
    if (! texturePad->isShowing() && ! stillShowing)
        return {};

    return { texturePad->getBounds().toFloat() };
}

//==============================================================================
void PIM2GUI::mouseDown (const juce::MouseEvent& event)
{
    if (openMenuOnTitlePress (event))
        return;

    // Presses also come in from labels, knobs and toggles, with positions relative to those, so
    // they are converted to panel coordinates before the test.
    const auto position = event.getEventRelativeTo (this).position;
    const juce::Point<int> at ((int) position.x, (int) position.y);

    for (int n = 0; n < kNumProbes; ++n)
    {
        // Sections are set in by 3 pixels at top and bottom, so a press in the 6 pixels between
        // two of them selects nothing.
        if (probeSectionAreas[(size_t) n].contains (at))
        {
            getActivePad().selectProbe (n);
            return;
        }
    }
}

void PIM2GUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

// Plain pixel arithmetic, with caps against negative sizes on a small panel. For 700 by 420 and a
// title font 16 high, W is 680, H is 400 and gap is 12, so the content starts at top = 38 with R =
// 372.
void PIM2GUI::resized()
{
    const auto W = juce::jmax (getWidth() - 20, 0);
    const auto H = juce::jmax (getHeight() - 20, 0);

    const auto font = getTitleLabel().getFont();
    const auto gap = juce::jmin (H, (int) ((float) H * 0.03f));
    const auto fh = (int) font.getHeight();
    const auto tw = (int) std::ceil (font.getStringWidthFloat (getTitleLabel().getText())) + 8;
    const auto titleH = juce::jmin (H - gap, fh);
    getTitleLabel().setBounds (10 + (W - tw) / 2, 10 + gap + (titleH - fh) / 2, tw, fh);

    const auto top = 10 + gap + titleH;
    const auto R = H - gap - titleH;
    // When the title band is lower than the font, the label keeps its full height and sticks out
    // of the band; yMin then lies further down than top and keeps the controls clear of it.
    const auto yMin = 10 + gap + fh;
    // The left column is served first, then the right, each up to 180, and the middle gets what is
    // left. W = 680 leaves M = 320, while W = 300 gives 180, 120 and 0, so the pad shrinks to
    // nothing.
    const auto L = juce::jmin (W, 180);
    const auto C = juce::jmin (W - L, 180);
    const auto M = W - L - C;

    // Left column: speed and scale, the direction pad, octaves and contrast.
    const auto half = L / 2;
    const auto kw1 = half >= 17 ? half - 16 : 0;
    const auto kw2 = juce::jmax (L - 16 - half, 0);
    // The rows share R as 2 : 3 : 2 sevenths, and the last takes the rounding remainder: 372
    // splits into 106, 159 and 107.
    const auto band1 = juce::jmin (R, 2 * R / 7);
    const auto kh1 = juce::jmax (band1 - 12, 0);
    const auto y1 = juce::jmax (top + 6, yMin);
    speedKnob.setExtendedBounds ({ 18, y1, kw1, kh1 });
    scaleKnob.setExtendedBounds ({ 18 + half, y1, kw2, kh1 });

    const auto band2 = juce::jmin (R - band1, 3 * R / 7);
    const auto ih = juce::jmax (band2 - 12, 0);
    const auto iw = juce::jmax (L - 16, 0);
    const auto side = juce::jmin (ih, iw);
    directionPad.setBounds (18 + (iw - side) / 2, top + band1 + 6 + (ih - side) / 2, side, side);

    const auto y3 = juce::jmax (top + band1 + 6 + band2, yMin);
    const auto kh3 = juce::jmax (R - band1 - band2 - 12, 0);
    octavesKnob.setExtendedBounds ({ 18, y3, kw1, kh3 });
    contrastKnob.setExtendedBounds ({ 18 + half, y3, kw2, kh3 });

    // Middle column: the largest square that fits, centred.
    const auto P = juce::jmin (R, M);
    const juce::Rectangle<int> padBounds (10 + L + (M - P) / 2, top + (R - P) / 2, P, P);
    texturePad->setBounds (padBounds);
    if (staticImageComponent != nullptr)
        staticImageComponent->setBounds (padBounds);

    // Right column: one section per probe.
    const auto x0 = 10 + L + M;
    const auto innerC = juce::jmax (C - 6, 0);
    const auto tw2 = juce::jmin (innerC, 60);
    const auto gw = juce::jmax (innerC - tw2 - 6, 0);
    // Integer division: R = 373 gives four sections of 93 and leaves one pixel unused at the
    // bottom.
    const auto S = R / 4;

    for (int n = 0; n < kNumProbes; ++n)
    {
        const auto s = top + n * S;
        const auto inner = juce::jmax (S - 6, 0);
        probeSectionAreas[(size_t) n] = { x0 + 3, s + 3, innerC, inner };

        const auto lh = juce::jmin (inner, 12);
        probeLabels[(size_t) n].setBounds (x0 + 3, s + 3, innerC, lh);

        const auto rest = juce::jmin (inner - lh, S - 16);
        // The toggle keeps its 45 by 50 size and is centred in its column and in the height under
        // the label: rest = 75 moves it down by 12. yMin stops it from rising into the title when
        // rest is small.
        bipolarToggles[(size_t) n]->setExtendedBounds (
            { x0 + 3 + (tw2 - 45) / 2, juce::jmax (s + 3 + lh + (rest - 50) / 2, yMin), 45, 50 });
        gainKnobs[(size_t) n].setExtendedBounds ({ x0 + 6 + tw2, juce::jmax (s + 3 + lh, yMin), gw, juce::jmax (rest, 0) });
    }
}

//==============================================================================
void PIM2GUI::showStaticImage (bool shown)
{
    if (shown == staticImageShown)
        return;
    staticImageShown = shown;

    if (! shown)
    {
        if (staticImageComponent != nullptr)
            staticImageComponent->setVisible (false);
        texturePad->setVisible (true);
        return;
    }

    // Checked before the pad is hidden below. If the pad has no size or is already hidden, the
    // earlier image is kept.
    if (texturePad->isVisible() && texturePad->getWidth() > 0 && texturePad->getHeight() > 0)
    {
        // A flat placeholder in the panel's background tone.
        const auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        staticImage = juce::Image (juce::Image::ARGB, texturePad->getWidth(), texturePad->getHeight(), true);
        juce::Graphics g (staticImage);
        g.fillAll (background);
        g.fillAll (background.contrasting (0.1f));
    }

    texturePad->setVisible (false);

    if (staticImageComponent == nullptr)
    {
        staticImageComponent = std::make_unique<StaticImageComponent> (staticImage);
        addChildComponent (*staticImageComponent);
    }

    // The image component is created on first use and then only shown or hidden. It takes the
    // pad's bounds here, and resized moves it along with the pad.
    staticImageComponent->setBounds (texturePad->getBounds());
    staticImageComponent->setVisible (true);
    staticImageComponent->toFront (false);
    staticImageComponent->repaint();
}

//==============================================================================
ControlMenu PIM2GUI::buildPopupMenu() const
{
    auto menu = buildModuleMenu (*this);
    menu.addSeparator();
    menu.addItem (newSurveyId, "New Survey");
    return menu;
}

void PIM2GUI::handleMenuResult (int result)
{
    // The module rows are tried first, and newSurveyId counts only when they leave the id
    // unclaimed.
    if (handleModuleMenuResult (*this, result))
        return;

    if (result == newSurveyId)
        pressReseed();
}

} // namespace zyo
