#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/CustomXyPadPopup.h"
#include "controls/LockIcon.h"
#include "controls/MyRotarySlider.h"
#include "controls/XyPadMapping.h"
#include "controls/XyPadParameterWrapper.h"

#include <memory>
#include <vector>

namespace zyo
{
class ModulationSystem;
class SharedDataObject;
class ControlMenu;

// Edits two parameters at once with a dot in a square, circle or rectangle. Each axis value
// lives in a hidden knob (binding, range, lock, modulation queries); the pad maps positions to
// knob values and back. With a source selected, strips along the bottom and right edges drag
// the source's amount on X or Y. Message thread only.
class XyPad : public juce::Component,
              public juce::Slider::Listener,
              public juce::ChangeListener,
              public juce::Timer
{
public:
    class XyPadCallOut;

    static constexpr int kTimerPeriodMs = 33;
    static constexpr float kStripSize = 10.0f;

    XyPad();
    ~XyPad() override;

    void attachParameters (const juce::String& xID, const juce::String& yID, juce::AudioProcessorValueTreeState& state,
                           juce::UndoManager* undoManager);
    // 1 square, 2 circle, anything else the whole component; the square is placed by justification.
    void setAreaMode (int mode, juce::Justification justification);
    void setSharedData (SharedDataObject* shared);
    void setTitle (const juce::String& text);
    void setAxisLabels (const juce::String& xCaption, const juce::String& yCaption);

    // Geometry and mapping
    juce::Rectangle<float> getPadBounds() const noexcept { return padBounds; }
    juce::Rectangle<float> getValueArea() const noexcept { return valueArea; }
    juce::Point<float> getDotPosition() const noexcept { return dotPosition; }
    juce::Point<float> getModulatedPosition() const noexcept { return modulatedPosition; }
    int getAreaMode() const noexcept { return areaMode; }
    xy_mapping::Ranges getRanges() const;
    std::optional<juce::Point<double>> positionToValues (juce::Point<float> position) const;
    juce::Point<float> valuesToPosition (double x, double y) const;
    LockIcon& getXLockIcon() noexcept { return xLockIcon; }
    LockIcon& getYLockIcon() noexcept { return yLockIcon; }

    // Modulation
    juce::Path getXStripPath() const;
    juce::Path getYStripPath() const;
    void startModulationDrag (juce::Point<float> press, bool isX);
    bool isModulationDragging() const noexcept { return modDragging; }
    float getCurrentAmount() const noexcept { return currentAmount; }
    std::vector<juce::String> getSourcesModulatingX() const;
    std::vector<juce::String> getSourcesModulatingY() const;
    std::vector<juce::String> getSourcesModulatingXY() const;
    static float getTotalModulationDepth (const ModulationSystem& system, const juce::String& parameterID, int voiceIndex);
    void clearXModulationFrom (const juce::String& sourceId);
    void clearYModulationFrom (const juce::String& sourceId);
    void refreshModulationState();
    bool isSourceSelectedForStrips() const noexcept { return sourceSelected; }
    bool isShowingModulation() const noexcept { return isModulated; }
    juce::Colour getSourceColour() const noexcept { return sourceColour; }

    // The right-click menu: its rows, the handler of a chosen id, and both on the desktop.
    ControlMenu buildPopupMenu();
    void handleMenuResult (int result);
    void showPopupMenuCustom();
    bool isMenuOpen() const noexcept { return menuOpen; }

    // Opens the two knobs in a call-out box beside the pad.
    void showKnobsCallOut();

    // Value popups
    void updatePopups();
    CustomXyPadPopup& getXPopup() noexcept { return *xPopup; }
    CustomXyPadPopup& getYPopup() noexcept { return *yPopup; }
    juce::String getPopupText (bool isX) const;
    bool arePopupsShown() const noexcept { return popupsShown; }
    bool isTimerOn() const noexcept { return timerRunning; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    LockIcon xLockIcon, yLockIcon;
    MyRotarySlider xKnob, yKnob;
    XyPadParameterWrapper xControl { xKnob, *this, true };
    XyPadParameterWrapper yControl { yKnob, *this, false };

private:
    void layoutArea();
    void updateTimerState();
    bool isAxisModulated() const;
    void moveDotTo (juce::Point<float> position);
    void setHighlight (bool active);
    void paintModulationRange (juce::Graphics&);
    void paintStrips (juce::Graphics&);
    void paintModulatedDot (juce::Graphics&);
    void clearAll();

    juce::Point<float> dotPosition;
    bool lastLockedX = false, lastLockedY = false;
    juce::Rectangle<float> valueArea, padBounds;
    juce::String xLabel, yLabel, title;
    std::unique_ptr<SliderParameterAttachment> xAttachment, yAttachment;
    int justification = juce::Justification::centred;
    int areaMode = xy_mapping::squareArea;
    SharedDataObject* sharedData = nullptr;
    juce::ChangeBroadcaster* listenedManager = nullptr;
    juce::String xParamID, yParamID;
    bool sourceSelected = false;
    juce::Colour sourceColour { 0x00ffffff };
    bool modDragging = false, modDragIsX = false;
    juce::Point<float> modDragStart;
    float startAmount = 0.0f, currentAmount = 0.0f;
    juce::String modDragSource;
    juce::Point<float> modulatedPosition;
    bool isModulated = false;
    bool timerRunning = false;
    std::vector<juce::String> xMenuSources, yMenuSources;
    bool menuOpen = false;
    std::unique_ptr<CustomXyPadPopup> xPopup, yPopup;
    bool popupsShown = false;
    bool highlightActive = false;
    juce::Component::SafePointer<XyPadCallOut> callOut;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPad)
};

// The pad's two hidden knobs shown side by side in a call-out box; keeps the pad's lock icons in
// step while it is open. Never owns the knobs: they go back to being hidden members of the pad.
class XyPad::XyPadCallOut : public juce::Component,
                            public juce::Timer
{
public:
    static constexpr int kTimerPeriodMs = 166;

    XyPadCallOut (XyPad& pad);
    ~XyPadCallOut() override;

    void resized() override;
    void timerCallback() override;

private:
    juce::Component::SafePointer<MyRotarySlider> xKnob, yKnob;
    juce::Component::SafePointer<XyPad> pad;
    bool lastXLocked = false, lastYLocked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPadCallOut)
};
} // namespace zyo
