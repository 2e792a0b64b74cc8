/*
 * Joins two interfaces around one overlay component: the editor content gives commands through
 * IConnectionOverlay, which are forwarded to the overlay, and the overlay asks back through
 * ConnectionOverlayHost, which is answered from the content. The overlay holds no panel list of
 * this class; it reaches panels by list and index.
 */
#pragma once

#include "controls/ConnectionOverlayHost.h"
#include "controls/ModulationConnectionOverlay.h"
#include "editor/IConnectionOverlay.h"

#include <vector>

namespace zyo
{
class PluginEditorContent;
class IGUIModule;

// The editor's connection overlay: the overlay component itself, answering its questions about
// the content's panels. The content owns it and destroys it before the panels and rows it
// listens to.
class EditorConnectionOverlay : public IConnectionOverlay,
                                public ConnectionOverlayHost
{
public:
    // The content is kept by reference, so it must outlive this object, and its modules list must
    // be filled beforehand because it is copied here.
    EditorConnectionOverlay (SharedDataObject* sharedData, ModulationSelectorRow& selectorRow,
                             PluginEditorContent& content);
    ~EditorConnectionOverlay() override = default;

    juce::Component& getOverlayComponent() override { return overlay; }
    bool isOverlayEnabled() const override { return overlay.isOverlayEnabled(); }
    void setOverlayEnabled (bool enabled) override { overlay.setOverlayEnabled (enabled); }
    int getDisplayMode() const override { return overlay.getDisplayMode(); }
    void setDisplayMode (int mode) override { overlay.setDisplayMode (mode); }
    void markRoutesDirty() override { overlay.requestRebuild(); }
    void registerHighlightListeners() override { overlay.registerHighlightListeners(); }

    int getNumPanels (PanelList list) const override;
    juce::Component* getPanelComponent (PanelList list, int index) const override;
    IParameterControl* findControl (PanelList list, int index, const juce::String& parameterId) const override;
    std::vector<IParameterControl*> getPanelControls (PanelList list, int index) const override;
    std::vector<juce::Rectangle<float>> getPanelAvoidanceAreas (PanelList list, int index) const override;
    std::vector<juce::Rectangle<float>> getPanelNoGoAreas (PanelList list, int index) const override;
    juce::Component* getSourceRowComponent() const override;
    bool areModulationControlsExpanded() const override;
    juce::Component* getChaosGraphView() const override;

    ModulationConnectionOverlay& getOverlay() noexcept { return overlay; }

private:
    // Null for an index below 0 or past the end, so callers must test the result.
    IGUIModule* panelAt (PanelList list, int index) const;

    PluginEditorContent& content;
    // Pointers only, not owned. The list is set once in the constructor, so a later change to the
    // content's modules does not show up here.
    std::vector<IGUIModule*> moduleRowPanels;
    ModulationConnectionOverlay overlay;   // last: goes first, while this host still answers

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorConnectionOverlay)
};
} // namespace zyo
