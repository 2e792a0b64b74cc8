/*
 * Lets one axis of the pad act as a control of its own by passing each parameter call on to the
 * knob and answering geometry questions for the pad. It holds no value or lock state itself, so it
 * cannot disagree with the knob. Since getComponent returns the pad, areas and anchors have to be
 * given in the pad's coordinates.
 */
#include "controls/XyPadParameterWrapper.h"

#include "controls/XyPad.h"

namespace zyo
{
XyPadParameterWrapper::XyPadParameterWrapper (MyRotarySlider& knobToUse, XyPad& padToUse, bool isXAxis)
    : knob (knobToUse), pad (padToUse), xAxis (isXAxis)
{
}

XyPadParameterWrapper::~XyPadParameterWrapper() = default;

// Listeners receive this wrapper, not the knob or the pad, so they can tell which axis is meant.
void XyPadParameterWrapper::notifyHighlightStarted()
{
    highlightListeners.call ([this] (HighlightListener& listener) { listener.highlightStarted (this); });
}

void XyPadParameterWrapper::notifyHighlightEnded()
{
    highlightListeners.call ([this] (HighlightListener& listener) { listener.highlightEnded (this); });
}

juce::String XyPadParameterWrapper::getParameterID() const { return knob.getParameterID(); }
LockableRangeAudioParameter* XyPadParameterWrapper::getParameter() { return knob.getParameter(); }
double XyPadParameterWrapper::getValue() const { return knob.getValue(); }
void XyPadParameterWrapper::setValue (double value, juce::NotificationType notification) { knob.setValue (value, notification); }
juce::String XyPadParameterWrapper::getValueText() const { return knob.getValueText(); }
void XyPadParameterWrapper::randomize() { knob.randomize(); }
void XyPadParameterWrapper::setLocked (bool shouldBeLocked) { knob.setLocked (shouldBeLocked); }
bool XyPadParameterWrapper::isLocked() const { return knob.isLocked(); }
juce::Component* XyPadParameterWrapper::getComponent() { return &pad; }
bool XyPadParameterWrapper::hasActiveModulation() const { return knob.hasActiveModulation(); }
juce::StringArray XyPadParameterWrapper::getModulatingSources() const { return knob.getModulatingSources(); }
juce::Colour XyPadParameterWrapper::getModulationColour() const { return knob.getModulationColour(); }

// The pad's body comes first, followed by the knob's own areas converted from the knob's
// coordinates to the pad's.
std::vector<juce::Rectangle<float>> XyPadParameterWrapper::getConnectionAreas() const
{
    std::vector<juce::Rectangle<float>> areas { pad.getPadBounds() };
    for (const auto& area : knob.getConnectionAreas())
        areas.push_back (pad.getLocalArea (&knob, area));
    return areas;
}

// X offers points on the top and bottom edges, Y on the left and right, so connections to the two
// axes end at different places. The points lie at a quarter, half and three quarters of the edge:
// 50, 100 and 150 for a width of 200. The other two sides are not filled in.
AnchorPoints XyPadParameterWrapper::getAnchorPoints() const
{
    const auto w = (float) pad.getWidth(), h = (float) pad.getHeight();
    AnchorPoints points;
    if (xAxis)
    {
        points.top = { { w / 4, 0 }, { w / 2, 0 }, { 3 * w / 4, 0 } };
        points.bottom = { { w / 4, h }, { w / 2, h }, { 3 * w / 4, h } };
    }
    else
    {
        points.right = { { w, h / 4 }, { w, h / 2 }, { w, 3 * h / 4 } };
        points.left = { { 0, h / 4 }, { 0, h / 2 }, { 0, 3 * h / 4 } };
    }
    return points;
}
} // namespace zyo
