#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/CustomSliderPopup.h"
#include "controls/ParameterAttachments.h"
#include "controls/Extender.h"
#include "controls/IModulationVisualizable.h"
#include "controls/IParameterControl.h"
#include "controls/LockIcon.h"
#include "controls/MultilineLabel.h"
#include "controls/OrderedListenerList.h"
#include "controls/SeparableGlowEffect.h"
#include "controls/TickMarks.h"

#include <functional>
#include <memory>
#include <utility>

namespace zyo
{
class LockableFloatParameter;
class SharedDataObject;
class ControlMenu;

// The parameter knob of every panel: a caption, a rotary slider bound to one parameter by ID,
// a lock icon, a ring with the value arc or the selected source's modulation band, a glow and
// a value bubble. Dragging on the ring edits the selected source's amount. Message thread only.
class MyRotarySlider : public juce::Component,
                       public Extender,
                       public IParameterControl,
                       public IModulationVisualizable
{
public:
    class CustomGlowSlider;

    // Caption positions.
    enum CaptionPosition { noCaption = 0, captionBelow = 1, captionAbove = 2 };

    MyRotarySlider();
    ~MyRotarySlider() override;

    // Binds the knob to a parameter of the state. The attachment goes into the caller's slot
    // (replacing what was there); the caller owns it and must destroy it before the knob.
    // An ID the state does not hold leaves the knob unbound.
    void attachToParameter (std::unique_ptr<SliderParameterAttachment>& attachmentSlot,
                            const juce::String& parameterID, juce::AudioProcessorValueTreeState& state,
                            juce::UndoManager* undoManager);

    CustomGlowSlider& getSlider() noexcept { return *slider; }
    const CustomGlowSlider& getSlider() const noexcept { return *slider; }
    MultilineLabel& getCaption() noexcept { return caption; }

    // Shortcuts to the slider's operations that panels call.
    void setSharedData (SharedDataObject* shared);
    void addTickMark (float value, bool isMainTick, double weight);

    // Upper bound of the knob's diameter in pixels; -1 for none.
    void setMaxDiameter (float diameter) { maximumDiameter = diameter; resized(); }
    float getMaxDiameter() const noexcept { return maximumDiameter; }
    void setCaptionPosition (int position);
    int getCaptionPosition() const noexcept { return captionPosition; }

    void resized() override;

    // Extender
    juce::Component* getExtendedComponent() override { return this; }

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
    juce::Component* getComponent() override { return this; }
    bool hasActiveModulation() const override;
    juce::StringArray getModulatingSources() const override;
    juce::Colour getModulationColour() const override;

    // Sends highlightStarted / highlightEnded with this knob to every listener.
    void notifyHighlight (bool started);

private:
    float maximumDiameter = -1.0f;
    int captionPosition = captionBelow;
    MultilineLabel caption;
    std::unique_ptr<CustomGlowSlider> slider;
    OrderedListenerList<HighlightListener> highlightListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyRotarySlider)
};

// The knob's interactive part. It covers the whole knob but takes the mouse only inside the
// knob square; the body drags the value, the ring around the body the modulation amount.
class MyRotarySlider::CustomGlowSlider : public juce::Slider,
                                         public juce::ChangeListener,
                                         public juce::Timer
{
public:
    class MyRotarySliderFilledTracks;

    // Pixels of vertical drag for a whole sweep: none, Ctrl, Shift, Ctrl + Shift.
    static constexpr double kDragDivisors[4] { 250.0, 2500.0, 25000.0, 250000.0 };
    static constexpr double kWheelGroupingMs = 500.0;
    static constexpr int kTimerPeriodMs = 33;

    explicit CustomGlowSlider (MyRotarySlider& owner);
    ~CustomGlowSlider() override;

    // Listens to the object's modulation UI manager (instead of the previous one's) and
    // refreshes the band.
    void setSharedData (SharedDataObject* shared);
    SharedDataObject* getSharedData() const noexcept { return sharedData; }

    // Ring, colour and band from the current source selection.
    void updateModulationDisplay();
    // The band {low, high} in parameter units that a source's amount spans around the value.
    std::pair<float, float> getModulationRange (const juce::String& sourceId) const;

    void addTickMark (float value, bool isMainTick, double weight);
    const TickMarks& getTickMarks() const noexcept { return tickMarks; }

    // Travel share (0..1) that randomising may pick from.
    void setRandomisationRange (float lowest, float highest) { randomisationRange = { lowest, highest }; }
    std::pair<float, float> getRandomisationRange() const noexcept { return randomisationRange; }

    // The key that makes drags ten times finer.
    void setFineModifier (juce::ModifierKeys modifier) { fineModifier = modifier; }

    // Modulation editing
    void randomizeValue();
    void clearModulationFrom (const juce::String& sourceId);
    void clearAllModulations();
    juce::StringArray getModulatingSourceIds() const;
    bool isOnRing (juce::Point<float> position) const;
    bool isMouseOverRing() const;
    // The hover state last seen by the mouse handlers.
    bool isMouseOverRingFlag() const noexcept { return mouseOverRing; }

    // The right-click menu: its rows for the current state, the handler of a chosen id, and both
    // together on the desktop.
    ControlMenu buildPopupMenu();
    void handleMenuResult (int result);
    void showPopupMenuCustom();
    bool isMenuOpen() const noexcept { return menuOpen; }

    // Value bubble and live refresh
    void showValueBubble();
    void hideValueBubble();
    void updateValueBubble();
    void updateTimerState();
    bool isBubbleShowing() const noexcept { return bubbleShowing; }
    CustomSliderPopup& getBubble() noexcept { return *bubble; }

    // Layout results, set by the knob.
    void setKnobGeometry (juce::Rectangle<float> square, float diameter, juce::Point<float> centre);
    juce::Rectangle<float> getKnobSquare() const noexcept { return knobSquare; }
    float getKnobDiameter() const noexcept { return knobDiameter; }
    juce::Point<float> getSliderCentre() const noexcept { return sliderCentre; }

    // Binding, set by the knob.
    void setBinding (const juce::String& id, LockableFloatParameter* parameter);
    const juce::String& getParameterID() const noexcept { return parameterID; }
    LockableFloatParameter* getBoundParameter() const noexcept { return boundParameter; }
    bool isParameterLocked() const;
    // Brings the lock icon in line with the parameter's flag (repainting it when it changed).
    void refreshLockIcon();

    MyRotarySliderFilledTracks& getTrackPainter() noexcept { return *trackPainter; }
    LockIcon& getLockIcon() noexcept { return lockIcon; }

    // State, for the readouts and the overlay.
    bool isAmountDragging() const noexcept { return amountDragging; }
    bool isValueDragging() const noexcept { return valueDragging; }
    float getCurrentAmount() const noexcept { return currentAmount; }
    bool isShowingModulationRing() const noexcept { return showModulationRing; }
    juce::Colour getSourceColour() const noexcept { return sourceColour; }
    std::pair<float, float> getShownModulationRange() const noexcept { return modulationRange; }
    float getValueProportion() const noexcept { return valueProportion; }
    juce::Colour getCachedGlowColour() const noexcept { return cachedGlowColour; }
    // True when the parameter has a connection in the displayed voice.
    bool isParameterModulated() const;
    // Where the ring's marker of the live modulated value sits, as a proportion of the travel.
    float getModulatedMarkerProportion();
    // The marker position the ring drew last (negative before it drew one).
    float getDrawnMarkerProportion() const noexcept;
    // True when the live modulated value has moved the marker away from where the ring drew it.
    bool hasLiveMarkerMoved();

    // The value range without the detents: the mapping that the parameter attachment gave the
    // slider (its conversion functions or skew), as a range object.
    juce::NormalisableRange<double> getPlainRange() const;

    // The clock that groups wheel steps, in milliseconds (the high-resolution counter by default).
    void setMillisecondClock (std::function<double()> clock) { millisecondClock = std::move (clock); }

    // juce::Slider
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;
    juce::String getTextFromValue (double value) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

private:
    bool isSourceSelected() const;
    int dragModeFor (const juce::ModifierKeys& mods) const;
    void showNoBand();
    void updateBand();
    juce::String getValueText();
    void refreshGlow (juce::Colour wanted);

    std::unique_ptr<MyRotarySliderFilledTracks> trackPainter;
    LockableFloatParameter* boundParameter = nullptr;
    LockIcon lockIcon;
    float knobDiameter = 0.0f;
    juce::Point<float> sliderCentre;
    float valueProportion = 0.0f;
    juce::Rectangle<float> knobSquare;
    SeparableGlowEffect glow;
    TickMarks tickMarks;
    juce::ModifierKeys fineModifier { juce::ModifierKeys::ctrlModifier };
    SharedDataObject* sharedData = nullptr;
    juce::String parameterID;
    bool showModulationRing = false;
    juce::Colour sourceColour { 0x00ffffff };
    std::pair<float, float> modulationRange { 0.0f, 0.0f };
    bool amountDragging = false;
    bool valueDragging = false;
    juce::Point<float> lastMousePosition;
    double lastWheelTime = 0.0;
    juce::Point<float> dragAnchor;
    double dragStartProportion = 0.0;
    int dragMode = 0;
    float currentAmount = 0.0f;
    float startAmount = 0.0f;
    std::unique_ptr<CustomSliderPopup> bubble;
    bool bubbleShowing = false;
    juce::StringArray menuSourceIds;
    bool menuOpen = false;
    MyRotarySlider& owner;
    std::pair<float, float> randomisationRange { 0.0f, 1.0f };
    juce::Colour cachedGlowColour { 0x00000000 };
    bool glowDirty = true;
    bool mouseOverRing = false;
    bool glowEnabledAtConstruction = true;
    juce::ChangeBroadcaster* listenedManager = nullptr;
    std::function<double()> millisecondClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomGlowSlider)
};
} // namespace zyo
