/*
 * Declares the adapter through which code that knows only the two control interfaces can work with
 * a single pad axis. A pad needs one instance per axis, each bound to its knob for life, and
 * highlight listeners register with the wrapper and not with the knob.
 */
#pragma once

#include "controls/IModulationVisualizable.h"
#include "controls/IParameterControl.h"
#include "controls/OrderedListenerList.h"

namespace zyo
{
class MyRotarySlider;
class XyPad;

// One axis of an XY pad seen as an ordinary control: parameter operations and modulation queries
// go to the axis' hidden knob, geometry (anchors, areas, component) is the pad's.
class XyPadParameterWrapper : public IParameterControl,
                              public IModulationVisualizable
{
public:
    // Knob and pad are kept as references and not owned, so both must outlive the wrapper.
    XyPadParameterWrapper (MyRotarySlider& knob, XyPad& pad, bool isXAxis);
    ~XyPadParameterWrapper() override;

    // Start and end are separate calls, and the wrapper does not track whether they are paired.
    void notifyHighlightStarted();
    void notifyHighlightEnded();

    // IParameterControl
    void addHighlightListener (HighlightListener* listener) override { highlightListeners.add (listener); }
    void removeHighlightListener (HighlightListener* listener) override { highlightListeners.remove (listener); }
    juce::String getParameterID() const override;
    LockableRangeAudioParameter* getParameter() override;
    double getValue() const override;
    void setValue (double value, juce::NotificationType notification) override;
    juce::String getValueText() const override;
    void randomize() override;
    void setLocked (bool shouldBeLocked) override;
    bool isLocked() const override;
    std::vector<juce::Rectangle<float>> getConnectionAreas() const override;

    // IModulationVisualizable
    AnchorPoints getAnchorPoints() const override;
    // Returns the pad, not the knob.
    juce::Component* getComponent() override;
    bool hasActiveModulation() const override;
    juce::StringArray getModulatingSources() const override;
    juce::Colour getModulationColour() const override;

private:
    MyRotarySlider& knob;
    XyPad& pad;
    // Only decides which edges of the pad carry the anchor points.
    const bool xAxis;
    OrderedListenerList<HighlightListener> highlightListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPadParameterWrapper)
};
} // namespace zyo
