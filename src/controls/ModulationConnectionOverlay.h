#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/ConnectionOverlayHost.h"
#include "controls/ConnectionOverlayLayer.h"
#include "controls/IParameterControl.h"
#include "controls/ModulationSelectorButton.h"
#include "controls/routing/AnchorChooser.h"
#include "controls/routing/AnchorUseCounts.h"
#include "controls/routing/ConnectionRoute.h"
#include "controls/routing/ConnectionRouter.h"
#include "controls/routing/RoutePathCache.h"

#include <vector>

namespace zyo
{
class SharedDataObject;
class ModulationSelectorRow;

// Draws one line per modulation connection over the editor content, from the source's button in
// the selector row to the control it modulates. Transparent and deaf to the mouse; rebuilds its
// lines lazily in the next paint after anything they depend on has changed. Message thread only.
class ModulationConnectionOverlay : public juce::Component,
                                   public ConnectionOverlayLayer,
                                   public juce::ChangeListener,
                                   public IParameterControl::HighlightListener,
                                   public ModulationSelectorButton::HoverListener
{
public:
    static constexpr float backgroundAlpha = 0.3f;
    static constexpr float normalAlpha = 0.7f;
    static constexpr float emphasisAlpha = 1.0f;

    // Display modes.
    static constexpr int showAll = 0;
    static constexpr int showSelected = 1;

    ModulationConnectionOverlay (SharedDataObject* sharedData, ModulationSelectorRow* selectorRow,
                                 ConnectionOverlayHost* host);
    ~ModulationConnectionOverlay() override;

    void setOverlayEnabled (bool enabled);
    bool isOverlayEnabled() const noexcept { return overlayEnabled; }
    void setDisplayMode (int mode);
    int getDisplayMode() const noexcept { return displayMode; }
    // Drops every subscription and makes them again for the controls and buttons shown now.
    void registerHighlightListeners();
    // Sets the rebuild flag and repaints, when enabled.
    void requestRebuild();

    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void highlightStarted (IParameterControl* control) override;
    void highlightEnded (IParameterControl* control) override;
    void hoverStarted (ModulationSelectorButton* button) override;
    void hoverEnded (ModulationSelectorButton* button) override;

    // The lines of the last rebuild, in paint order.
    const std::vector<ConnectionRoute>& getRoutes() const noexcept { return routes; }
    bool isRebuildPending() const noexcept { return needsRebuild; }
    const std::vector<IParameterControl*>& getSubscribedControls() const noexcept { return subscribedControls; }
    const std::vector<ModulationSelectorButton*>& getSubscribedButtons() const noexcept { return subscribedButtons; }

    // The stroke colour of a line (alpha from the given emphasis) and its width.
    static juce::Colour lineColour (const ConnectionRoute& route, float alpha);
    static float lineWidth (const ConnectionRoute& route);

private:
    void unsubscribeAll();
    void computeRoutes();
    std::vector<ConnectionRoute> buildSourceConnections (const juce::String& sourceId);
    std::vector<juce::Rectangle<float>> collectAvoidanceAreas() const;
    std::vector<juce::Rectangle<float>> collectNoGoAreas() const;
    void drawConnection (juce::Graphics& g, const ConnectionRoute& route, float alpha) const;
    AnchorChoice chooseAnchors (ModulationSelectorButton& button, IParameterControl& control);
    bool isModuleRowTarget (const juce::String& parameterId) const;
    juce::Rectangle<float> areaInOverlay (juce::Component& owner, juce::Rectangle<float> area) const;

    SharedDataObject* sharedData;
    ModulationSelectorRow* selectorRow;
    ConnectionOverlayHost* editorContent;
    bool overlayEnabled = false;
    int displayMode = showAll;
    juce::String hoveredSourceId;
    IParameterControl* highlightedControl = nullptr;
    std::vector<IParameterControl*> subscribedControls;
    std::vector<ModulationSelectorButton*> subscribedButtons;
    std::vector<ConnectionRoute> routes;
    bool needsRebuild = true;
    AnchorUseCounts anchorUseCounts;
    RoutePathCache previousPaths;
    ConnectionRouter router;   // keeps the cell costs of the last search
    juce::ChangeBroadcaster* listenedSystem = nullptr;
    juce::ChangeBroadcaster* listenedManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationConnectionOverlay)
};
} // namespace zyo
