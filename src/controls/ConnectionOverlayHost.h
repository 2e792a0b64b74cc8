#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zyo
{
class IParameterControl;

// What the connection overlay reads of the editor content it lies over: the panels of the module
// row and of the modulation-source row, the source row itself, the expanded flag and the main
// oscillator's graph. The panels live above the controls, so the editor answers for them.
class ConnectionOverlayHost
{
public:
    enum class PanelList
    {
        moduleRow,
        sourceRow
    };

    virtual ~ConnectionOverlayHost() = default;

    virtual int getNumPanels (PanelList list) const = 0;
    // The panel's component; null for an index out of range.
    virtual juce::Component* getPanelComponent (PanelList list, int index) const = 0;
    virtual IParameterControl* findControl (PanelList list, int index, const juce::String& parameterId) const = 0;
    virtual std::vector<IParameterControl*> getPanelControls (PanelList list, int index) const = 0;
    // In the panel's own coordinates.
    virtual std::vector<juce::Rectangle<float>> getPanelAvoidanceAreas (PanelList list, int index) const = 0;
    virtual std::vector<juce::Rectangle<float>> getPanelNoGoAreas (PanelList list, int index) const = 0;

    virtual juce::Component* getSourceRowComponent() const = 0;
    virtual bool areModulationControlsExpanded() const = 0;
    // Null when the main oscillator panel has no graph.
    virtual juce::Component* getChaosGraphView() const = 0;
};
} // namespace zyo
