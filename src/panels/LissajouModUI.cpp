/*
 * Combines knobs and switches with a live picture that is either an OpenGL view or a software
 * plot, chosen once at construction and held through one owning pointer. Freezing paints that
 * picture into an image, hides it and shows a still with the same bounds; unfreezing swaps them
 * back. The LFO switch also drives the unit shown on the frequency knob. Layout gives the upper
 * half to the picture and the lower half to the controls.
 */
#include "panels/LissajouModUI.h"

#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "panels/LissajouGraph.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemedBackground.h"
#include "visuals/LissajouGraphOpenGL.h"

namespace zyo
{
// The still shown in the live view's place while the view is frozen.
class LissajouModUI::StaticImageComponent : public juce::Component
{
public:
    juce::Image image;

    void paint (juce::Graphics& g) override
    {
        // No valid image exists if the first freeze came before the view was visible with a real
        // size, so a plain background is drawn instead.
        if (! image.isValid())
        {
            g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
            return;
        }

        if (g.getClipBounds().isEmpty())
            return;

        // Stretches the image to the component: an image 200 wide in a component 300 wide is
        // scaled by 1.5. The two axes scale independently.
        const auto sx = image.getWidth() >= 1 ? (float) getWidth() / (float) image.getWidth() : 1.0f;
        const auto sy = image.getHeight() >= 1 ? (float) getHeight() / (float) image.getHeight() : 1.0f;
        g.drawImageTransformed (image, juce::AffineTransform::scale (sx, sy));
    }
};

namespace
{
bool isOpenGLEnabled()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr && singleton->config.openGLEnabled;
}

bool isParameterOn (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* parameter = state.getParameter (id);
    // getValue() is the normalised value, so a switch that is on reads exactly 1.
    return parameter != nullptr && parameter->getValue() == 1.0f;
}
} // namespace

LissajouModUI::LissajouModUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::vpsLookAndFeel));

    setUpKnob (frequency, frequencyAttachment, "LISSAJOU_FREQ_", state, shared, 65.0f, *this);
    // The listener added further down reports later changes only, so the starting unit is read
    // straight from the parameter.
    frequency.getSlider().setTextValueSuffix (isParameterOn (state, "LISSAJOU_LFO_") ? "mHz" : "Hz");
    setUpKnob (ratio, ratioAttachment, "LISSAJOU_RATIO_", state, shared, 65.0f, *this);
    // Apart from 1, the marks come in reciprocal pairs, such as 3 and 1/3 or 4 and 0.25.
    for (auto tick : { 1.0f, 1.0f / 3.0f, 0.5f, 2.0f, 0.25f, 4.0f, 3.0f, 0.1f, 10.0f, 0.2f, 5.0f })
        ratio.addTickMark (tick, false, 0.05);
    setUpKnob (phase, phaseAttachment, "LISSAJOU_PHASE_", state, shared, 65.0f, *this);
    phase.addTickMark (0.5f, false, 0.1);
    setUpKnob (tracking, trackingAttachment, "LISSAJOU_KEYTRACK_", state, shared, 65.0f, *this);
    tracking.addTickMark (0.5f, false, 0.1);
    tracking.addTickMark (1.0f, false, 0.1);
    for (auto* knob : { &frequency, &ratio, &phase, &tracking })
        knob->getCaption().setFont (juce::Font (16.0f, juce::Font::plain));

    setUpTitle (texts::lissajouTitle);

    // The rows hold references to the members, so binding through them fills the panel's own
    // attachment pointers.
    const struct { LockableToggleButton& toggle; std::unique_ptr<ButtonParameterAttachment>& attachment; const char* id; } toggles[] {
        { lfo, lfoAttachment, "LISSAJOU_LFO_" }, { retrig, retrigAttachment, "LISSAJOU_RETRIG_" }
    };
    for (const auto& t : toggles)
    {
        styleSwitch (t.toggle, getLookAndFeel());
        t.toggle.bindToParameter (t.attachment, t.id, state, getUndoManager (shared));
        t.toggle.setMaxShapeSize (50.0f);
        addAndMakeVisible (t.toggle);
    }

    lfo.getShapeButton().addListener (this);

    // The OpenGL view takes the shared data by reference, so without shared data the software plot
    // is used even when OpenGL is on.
    if (isOpenGLEnabled() && shared != nullptr)
    {
        auto view = std::make_unique<LissajouGraphOpenGL> (*shared);
        // A typed, non-owning pointer to the object that liveView owns; the pointer for the kind
        // not chosen stays null.
        openGLView = view.get();
        liveView = std::move (view);
    }
    else
    {
        // The plot keeps just the buffer's address, so the shared data has to outlive this panel.
        auto plot = std::make_unique<LissajouGraph> (shared != nullptr ? &shared->chaosGraphBuffer : nullptr);
        softwarePlot = plot.get();
        liveView = std::move (plot);
    }
    addAndMakeVisible (*liveView);

    for (auto* control : std::initializer_list<IParameterControl*> { &frequency, &ratio, &phase, &tracking, &lfo, &retrig })
        addControl (control);
}

LissajouModUI::~LissajouModUI()
{
    setLookAndFeel (nullptr);
    lfo.getShapeButton().removeListener (this);
}

// Defined here because the conversion to juce::Component needs the complete class, which the
// header only declares. Null until the first freeze.
juce::Component* LissajouModUI::getStaticPicture() noexcept
{
    return staticPicture.get();
}

void LissajouModUI::buttonStateChanged (juce::Button* button)
{
    if (button == &lfo.getShapeButton())
    {
        const juce::String suffix (button->getToggleState() ? "mHz" : "Hz");
        // JUCE also calls this for hover and press changes, so the suffix is set only when it
        // really differs.
        if (frequency.getSlider().getTextValueSuffix() != suffix)
            frequency.getSlider().setTextValueSuffix (suffix);
    }
}

void LissajouModUI::showStaticImage (bool freeze)
{
    // Repeating the current state does nothing, so a second freeze does not replace the snapshot.
    if (freeze == frozen)
        return;

    frozen = freeze;

    if (! freeze)
    {
        // The still is hidden but kept, and the next freeze uses it again.
        if (staticPicture != nullptr)
            staticPicture->setVisible (false);
        liveView->setVisible (true);
        return;
    }

    // Taken before the view is hidden, since the test needs it visible. If the view is hidden or
    // has no size, the previous snapshot stays in use.
    if (liveView->isVisible() && liveView->getWidth() > 0 && liveView->getHeight() > 0)
    {
        snapshot = juce::Image (juce::Image::ARGB, liveView->getWidth(), liveView->getHeight(), true);
        juce::Graphics g (snapshot);
        liveView->paintEntireComponent (g, true);
    }
    liveView->setVisible (false);

    if (staticPicture == nullptr)
    {
        staticPicture = std::make_unique<StaticImageComponent>();
        addChildComponent (*staticPicture);
    }
    // A juce::Image is a counted reference, so this shares the snapshot's pixels instead of
    // copying them.
    staticPicture->image = snapshot;
    staticPicture->setBounds (liveView->getBounds());
    staticPicture->setVisible (true);
    staticPicture->toFront (false);
    staticPicture->repaint();
}

std::vector<juce::Rectangle<float>> LissajouModUI::getNoGoAreas() const
{
    // Showing, not merely visible: the panel is hidden while another oscillator is selected.
    const bool showing = liveView->isShowing() || (staticPicture != nullptr && staticPicture->isShowing());
    // While frozen the live view is hidden, so the still is checked as well. The live view's
    // bounds serve both cases, because the still was given the same ones.
    if (liveView->getWidth() > 0 && showing)
        return { liveView->getBounds().toFloat() };
    return {};
}

void LissajouModUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void LissajouModUI::resized()
{
    const auto layout = layOutTitle();

    const auto w = layout.innerWidth;
    const auto rowTop = layout.titleBottom;
    const auto rest = layout.content.getHeight();
    // Height of the picture's part. A rest of 400 gives 200 here and leaves 200 for the two rows
    // of controls.
    const auto s = juce::jmin (rest, truncatedProduct (rest, 0.5f));

    auto grid = makeEvenGrid (3, 2);
    grid.items = { sideMarginItem (frequency), sideMarginItem (ratio),           sideMarginItem (phase),
                   sideMarginItem (lfo),       sideMarginItem (tracking, false), sideMarginItem (retrig) };
    grid.performLayout ({ 10, rowTop + s, w, rest - s });

    // Needs the bounds set by performLayout just above.
    for (auto* control : std::initializer_list<Extender*> { &frequency, &ratio, &phase, &lfo, &tracking, &retrig })
        placeExtended (*control, control->getExtendedComponent()->getBounds(), rowTop + 10);

    // The picture is a centred square with a 5-pixel inset. With w = 300, rest = 400 and s = 200,
    // side is 200, so the view sits at x = 65, 5 below rowTop, and measures 190 each way. The jmax
    // calls keep the size from going negative in a tiny panel.
    const auto side = juce::jmin (w, rest - s);
    liveView->setBounds (10 + w / 2 - side / 2 + 5, rowTop + s / 2 - side / 2 + 5, juce::jmax (side - 10, 0),
                         juce::jmax (side - 10, 0));
}

// The entries still come from buildPopupMenu() and the choice still goes to handleMenuResult();
// this override changes how the menu is shown.
void LissajouModUI::showPopupMenuCustom()
{
    // This panel's menu is the framework's popup, shown at the mouse.
    showFrameworkPanelMenu (*this, buildPopupMenu(), [this] (int result) { handleMenuResult (result); });
}
} // namespace zyo
