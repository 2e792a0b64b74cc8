#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/OrderedListenerList.h"
#include "controls/StaggeredTimer.h"
#include "common/CircularBuffer.h"

#include <optional>
#include <vector>

namespace zyo
{
class SharedDataObject;
class ControlMenu;

// One modulation source output in the selector row: its name and colour, whether it is selected,
// dimmed or muted, and a small live scope of its recent output on the monitored voice. A right
// click offers clearing its connections and muting it.
class ModulationSelectorButton : public juce::TextButton,
                                 public StaggeredTimer
{
public:
    class HoverListener
    {
    public:
        virtual ~HoverListener() = default;
        virtual void hoverStarted (ModulationSelectorButton* button) = 0;
        virtual void hoverEnded (ModulationSelectorButton* button) = 0;
    };

    ModulationSelectorButton (const juce::String& sourceId, SharedDataObject* shared);
    ~ModulationSelectorButton() override;

    const juce::String& getSourceId() const noexcept { return sourceId; }
    void addHoverListener (HoverListener* listener) { hoverListeners.add (listener); }
    void removeHoverListener (HoverListener* listener) { hoverListeners.remove (listener); }

    // Name and colour from the registry ("Unknown" and grey when the source is not registered).
    void refreshFromModulationSystem();
    // The painting colour's alpha from the mute and dim states.
    void updateDisplayColour();
    void setDimmed (bool shouldBeDimmed) { dimmed = shouldBeDimmed; }
    bool isDimmed() const noexcept { return dimmed; }
    juce::Colour getDisplayColour() const noexcept { return displayColour; }
    juce::Colour getBaseColour() const noexcept { return baseColour; }
    bool isMuted() const;

    // Where the scope goes: under the name, when it is at least 20 pixels high.
    std::optional<juce::Rectangle<float>> getScopeArea() const;
    // The scope's points, oldest first, in its area (none without a ring of at least two samples).
    std::vector<juce::Point<float>> getScopePoints (juce::Rectangle<float> area) const;
    // What a tick repaints: the scope, when the ring holds other values than the last paint drew.
    std::optional<juce::Rectangle<int>> getScopeRepaintArea();
    static std::vector<juce::Point<float>> scopePointsFor (const std::vector<float>& values, juce::Rectangle<float> area);

    // The right-click menu: its rows, the handler of a chosen id, and both on the desktop.
    ControlMenu buildPopupMenu();
    void handleMenuResult (int result);
    void showMenu();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void onTick() override;

private:
    struct Connection
    {
        juce::String parameterID;
        juce::String displayName;
        float amount = 0.0f;
    };

    // The ring of this source on the monitored voice, or null.
    const CircularBuffer<float>* findRing() const;
    // The ring's values, oldest first, into `out`; the ring read (null for none).
    const CircularBuffer<float>* readScope (std::vector<float>& out) const;
    void afterChange();

    juce::String sourceId;
    SharedDataObject* sharedData;
    juce::Colour displayColour { 0xff808080 };
    juce::Colour baseColour { 0xff808080 };
    bool dimmed = false;
    OrderedListenerList<HoverListener> hoverListeners;
    std::vector<Connection> menuConnections;
    bool menuMuted = false;
    // What the last paint drew in the scope, so a tick repaints only when the ring moved on.
    const CircularBuffer<float>* paintedRing = nullptr;
    std::vector<float> paintedValues, tickValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSelectorButton)
};
} // namespace zyo
