/*
 * Lays out a knob and passes the control interface on to its inner slider. attachToParameter
 * connects the slider to a parameter, and resized computes one knob square from which the slider,
 * lock icon, ring painter and caption get their places. The slider keeps the binding and that
 * geometry, so value, lock, modulation and anchor queries read them back from there. Highlight
 * events leave through notifyHighlight with the knob itself as the sender.
 */
#include "controls/MyRotarySlider.h"

#include "controls/ModulationEditing.h"
#include "controls/MyRotarySliderFilledTracks.h"
#include "modulation/editing/ModulationSystem.h"
#include "processor/LockableFloatParameter.h"

namespace zyo
{
MyRotarySlider::MyRotarySlider() : Extender (6, 6)
{
    slider = std::make_unique<CustomGlowSlider> (*this);

    caption.setJustificationType (juce::Justification::centredTop);
    caption.setFont (juce::Font (10.0f));

    // The slider is given the knob's whole area in resized, so the caption is added after it to
    // lie in front.
    addAndMakeVisible (*slider);
    addAndMakeVisible (caption);
}

MyRotarySlider::~MyRotarySlider() = default;

void MyRotarySlider::attachToParameter (std::unique_ptr<SliderParameterAttachment>& attachmentSlot,
                                        const juce::String& parameterID, juce::AudioProcessorValueTreeState& state,
                                        juce::UndoManager* undoManager)
{
    auto* parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    caption.setText (parameter->getName (1024), juce::dontSendNotification);

    // Released first so that the old and new attachments are never connected to the slider
    // together.
    attachmentSlot.reset();
    attachmentSlot = std::make_unique<SliderParameterAttachment> (*parameter, *slider, undoManager);

    // Follows the attachment, which gives the slider its value mapping; the display refresh then
    // needs both that and the binding. A parameter of another type leaves the ID set but the bound
    // pointer null, so the knob cannot be locked.
    slider->setBinding (parameterID, dynamic_cast<LockableFloatParameter*> (parameter));
    slider->updateModulationDisplay();
}

void MyRotarySlider::setSharedData (SharedDataObject* shared)
{
    slider->setSharedData (shared);
}

void MyRotarySlider::addTickMark (float value, bool isMainTick, double weight)
{
    slider->addTickMark (value, isMainTick, weight);
}

void MyRotarySlider::setCaptionPosition (int position)
{
    captionPosition = position;
    // Called directly because the bounds are unchanged, so the framework would not lay the knob
    // out again by itself.
    resized();
}

void MyRotarySlider::resized()
{
    const auto inner = getInnerBounds();

    double captionHeight = 0.0;
    if (captionPosition != noCaption)
        captionHeight = caption.getCaptionHeight();

    // The square stays centred, so the caption's height is taken off twice, once for each side. An
    // inner area of 60 x 70 with a caption 10 high gives min(60, 70 - 20) = 50, and a maximum
    // diameter of 40 would lower that to 40.
    double d = juce::jmin (inner.getWidth(), inner.getHeight());
    if (captionPosition != noCaption)
        d = juce::jmin (d, inner.getHeight() - 2.0 * captionHeight);
    if (maximumDiameter > 0.0f)
        d = juce::jmin (d, (double) maximumDiameter);

    // With the slider at the origin and as large as the knob, positions computed here hold in both
    // coordinate systems. getConnectionAreas and getAnchorPoints depend on this.
    slider->setBounds (0, 0, getWidth(), getHeight());

    const auto cx = inner.getX() + inner.getWidth() / 2;
    const auto cy = inner.getY() + inner.getHeight() / 2;
    const auto square = juce::Rectangle<float> ((float) (cx - d / 2.0), (float) (cy - d / 2.0), (float) d, (float) d);
    const juce::Point<float> centre ((float) (getWidth() / 2), (float) (getHeight() / 2));
    slider->setKnobGeometry (square, (float) d, centre);

    // Places the icon's top left corner right of and below the centre: for a diameter of 50, by 10
    // and 5 pixels.
    slider->getLockIcon().setBounds ((int) (centre.x + 0.2 * d), (int) (centre.y + 0.1 * d), LockIcon::kWidth,
                                     LockIcon::kHeight);

    // Nearest integers, ties to even.
    const auto roundEven = [] (double v) { return (int) std::nearbyint (v); };
    // The painter gets just the square, since it derives its diameter and centre from its own
    // bounds. Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    slider->getTrackPainter().setBounds (roundEven (square.getX()), roundEven (square.getY()),
                                         roundEven (square.getWidth()), roundEven (square.getHeight()));

    if (captionPosition != noCaption)
    {
        // Positions other than captionAbove put the caption below. For cy = 35, d = 50 and a
        // height of 10, the top is 0 above the knob or 60 below it, which just fills a height of
        // 70.
        const auto top = captionPosition == captionAbove ? cy - d / 2.0 - captionHeight : cy + d / 2.0;
        // Centred under the knob across the whole extended width, so longer captions need not squeeze.
        caption.setBounds (0, roundEven (top), getWidth(), roundEven (captionHeight));
    }
}

//==============================================================================
juce::String MyRotarySlider::getParameterID() const
{
    return slider->getParameterID();
}

LockableRangeAudioParameter* MyRotarySlider::getParameter()
{
    return slider->getBoundParameter();
}

double MyRotarySlider::getValue() const
{
    return slider->getValue();
}

void MyRotarySlider::setValue (double value, juce::NotificationType notification)
{
    if (std::isfinite (value))
        slider->setValue (value, notification);
}

juce::String MyRotarySlider::getValueText() const
{
    const auto value = slider->getValue();
    auto* parameter = slider->getBoundParameter();
    // Without a bound parameter there is nothing to format the value, so it is shown with three
    // decimals.
    if (parameter == nullptr)
        return juce::String (value, 3);

    // The parameter formats a 0..1 proportion, so the slider's value is converted back first,
    // through the range without detents.
    const auto proportion = slider->getPlainRange().convertTo0to1 (value);
    return parameter->getText ((float) proportion, 1024);
}

void MyRotarySlider::randomize()
{
    if (slider->getParameterID().isNotEmpty())
        slider->randomizeValue();
}

void MyRotarySlider::setLocked (bool shouldBeLocked)
{
    auto* parameter = slider->getBoundParameter();
    if (parameter == nullptr)
        return;

    parameter->setLocked (shouldBeLocked);
    // The icon holds its own state, so it has to be told along with the parameter.
    slider->getLockIcon().setLocked (shouldBeLocked);
}

bool MyRotarySlider::isLocked() const
{
    return slider->isParameterLocked();
}

std::vector<juce::Rectangle<float>> MyRotarySlider::getConnectionAreas() const
{
    const auto square = slider->getKnobSquare();
    // The second area takes its height from the caption but its width from the square, because the
    // caption spans the whole extended width.
    return { square, { square.getX(), (float) caption.getY(), square.getWidth(), (float) caption.getHeight() } };
}

AnchorPoints MyRotarySlider::getAnchorPoints() const
{
    const auto s = slider->getKnobSquare();
    const auto x = s.getX(), y = s.getY(), w = s.getWidth(), h = s.getHeight();

    AnchorPoints points;
    // Three points per side, at a quarter, half and three quarters of its length. A square at (10,
    // 20) with side 40 has its top points at x = 20, 30 and 40, all at y = 20.
    points.top = { { x + w / 4, y }, { x + w / 2, y }, { x + 3 * w / 4, y } };
    points.right = { { x + w, y + h / 4 }, { x + w, y + h / 2 }, { x + w, y + 3 * h / 4 } };
    points.bottom = { { x + w / 4, y + h }, { x + w / 2, y + h }, { x + 3 * w / 4, y + h } };
    points.left = { { x, y + h / 4 }, { x, y + h / 2 }, { x, y + 3 * h / 4 } };
    return points;
}

bool MyRotarySlider::hasActiveModulation() const
{
    return slider->isParameterModulated();
}

juce::StringArray MyRotarySlider::getModulatingSources() const
{
    return getModulatingSourceIds (getModulationSystem (slider->getSharedData()), slider->getParameterID());
}

juce::Colour MyRotarySlider::getModulationColour() const
{
    return slider->getSourceColour();
}

void MyRotarySlider::notifyHighlight (bool started)
{
    highlightListeners.call ([this, started] (HighlightListener& listener)
                             {
                                 if (started)
                                     listener.highlightStarted (this);
                                 else
                                     listener.highlightEnded (this);
                             });
}
} // namespace zyo
