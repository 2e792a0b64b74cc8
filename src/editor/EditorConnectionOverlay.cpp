/*
 * Answers the overlay's questions about panels by list and index. Every panel query goes through
 * panelAt(), which picks the module row or the source row and returns null for a bad index; the
 * callers turn that into a null pointer or an empty vector. The module row is a list made in the
 * constructor, while the source row is read from the content at each call.
 */
#include "editor/EditorConnectionOverlay.h"

#include "editor/PluginEditorContent.h"
#include "processor/ZYOAudioProcessor.h"
#include "visuals/ChaosGraph.h"

#include <algorithm>

namespace zyo
{
// The overlay receives this host before the constructor body has run, so a query made during its
// construction would find the module row still empty.
EditorConnectionOverlay::EditorConnectionOverlay (SharedDataObject* sharedData, ModulationSelectorRow& selectorRow,
                                                  PluginEditorContent& contentToUse)
    : content (contentToUse),
      overlay (sharedData, &selectorRow, this)
{
    // Every panel that can sit in the module row, the noise oscillator included (it takes no part
    // in the content's lock and randomise commands, but its level is a modulation target).
    moduleRowPanels = content.modules;
    IGUIModule* noise = &content.noiseOscUi;
    // Inserts the noise panel only if it is missing, at index 2 or at the end of a shorter list:
    // A, B, C becomes A, B, noise, C.
    if (std::find (moduleRowPanels.begin(), moduleRowPanels.end(), noise) == moduleRowPanels.end())
        moduleRowPanels.insert (moduleRowPanels.begin() + std::min<std::ptrdiff_t> (2, (std::ptrdiff_t) moduleRowPanels.size()), noise);
}

IGUIModule* EditorConnectionOverlay::panelAt (PanelList list, int index) const
{
    const auto& panels = list == PanelList::moduleRow ? moduleRowPanels : content.sourceRow.sourceModules;
    if (index < 0 || index >= (int) panels.size())
        return nullptr;
    return panels[(size_t) index];
}

int EditorConnectionOverlay::getNumPanels (PanelList list) const
{
    return (int) (list == PanelList::moduleRow ? moduleRowPanels : content.sourceRow.sourceModules).size();
}

juce::Component* EditorConnectionOverlay::getPanelComponent (PanelList list, int index) const
{
    // The cast goes from the module interface to the component and gives null when the panel is
    // not a component or the index is out of range.
    return dynamic_cast<juce::Component*> (panelAt (list, index));
}

IParameterControl* EditorConnectionOverlay::findControl (PanelList list, int index, const juce::String& parameterId) const
{
    auto* panel = panelAt (list, index);
    return panel != nullptr ? panel->findControl (parameterId) : nullptr;
}

std::vector<IParameterControl*> EditorConnectionOverlay::getPanelControls (PanelList list, int index) const
{
    auto* panel = panelAt (list, index);
    return panel != nullptr ? panel->getControls() : std::vector<IParameterControl*> {};
}

std::vector<juce::Rectangle<float>> EditorConnectionOverlay::getPanelAvoidanceAreas (PanelList list, int index) const
{
    auto* panel = panelAt (list, index);
    return panel != nullptr ? panel->getAvoidanceAreas() : std::vector<juce::Rectangle<float>> {};
}

std::vector<juce::Rectangle<float>> EditorConnectionOverlay::getPanelNoGoAreas (PanelList list, int index) const
{
    auto* panel = panelAt (list, index);
    return panel != nullptr ? panel->getNoGoAreas() : std::vector<juce::Rectangle<float>> {};
}

juce::Component* EditorConnectionOverlay::getSourceRowComponent() const
{
    return &content.sourceRow;
}

bool EditorConnectionOverlay::areModulationControlsExpanded() const
{
    return content.processor.sharedData.modulationControlsExpanded.load();
}

juce::Component* EditorConnectionOverlay::getChaosGraphView() const
{
    return content.zyoGui.getChaosGraph();
}
} // namespace zyo
