#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "controls/GenericSyncDrawer.h"
#include "controls/LockableToggleButton.h"
#include "controls/SyncButton.h"
#include "panels/EnvelopeGroup.h"
#include "panels/ModulePanel.h"
#include "panels/TriggerPulse.h"

#include <array>
#include <memory>

namespace zyo
{
class SharedDataObject;
class SVGEngraver;

// The dual-slope modulator's panel: two envelope groups (the second mirrored) in frames that
// follow their knobs, the "Quad" switch between them wired to a drawing of the coupled
// envelopes, a "SYNC" button and tempo-sync drawer per envelope, and retrigger menu items.
class DualSlopeGUI : public ModulePanel
{
public:
    enum MenuIds { retrigSlope1Id = 4, retrigSlope2Id = 5, retrigAllId = 6 };
    static constexpr int kQuadInset = 10;

    // What a frame's layout leaves for the connectors and the diagram.
    struct FrameMeasures
    {
        float lowerLeftX = 0.0f;
        float lowerRightX = 0.0f;
        float innerEdge = 0.0f;
        float stepY = 0.0f;
    };

    DualSlopeGUI (juce::AudioProcessorValueTreeState& apvts, SharedDataObject* sharedData);
    ~DualSlopeGUI() override;

    void randomizeModule() override;
    void setModuleLocked (bool locked) override;
    bool isModuleFullyLocked() const override;
    bool isAnyControlLocked() const override;
    IParameterControl* findControl (const juce::String& parameterID) const override;
    std::vector<juce::Rectangle<float>> getAvoidanceAreas() const override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    ControlMenu buildPopupMenu() const override;
    void handleMenuResult (int result) override;

    // The frame around a group, in panel coordinates; the first group's frame is mirrored.
    juce::Path buildEnvelopeFrame (EnvelopeGroup& group, bool mirrored, FrameMeasures& measures) const;

    EnvelopeGroup& getGroup (int index) { return index == 0 ? *group1 : *group2; }
    LockableToggleButton& getQuadToggle() noexcept { return quadToggle; }
    SyncButton& getSyncButton (int index) { return syncButtons[(size_t) index]; }
    GenericSyncDrawer* getSyncDrawer (int index) { return drawers[(size_t) index].get(); }
    bool isDrawerOpen (int index) const { return drawerOpen[(size_t) index]; }
    SVGEngraver* getDiagram() noexcept { return diagram.get(); }
    const FrameMeasures& getFrameMeasures (int index) const { return measures[(size_t) index]; }
    const juce::Path& getFramePath (int index) const { return framePaths[(size_t) index]; }
    float getDiagramTop() const noexcept { return diagramTop; }

private:
    void createSyncDrawers (juce::AudioProcessorValueTreeState& apvts, juce::LookAndFeel* lookAndFeel);
    void toggleDrawer (int index);
    void forgetClosedDrawers();
    void updateSyncButton (int index);
    juce::Colour getAnnotationColour() const;

    SharedDataObject* sharedData;
    juce::AudioProcessorValueTreeState& apvts;
    std::array<juce::Path, 2> framePaths;
    std::array<FrameMeasures, 2> measures;
    float diagramTop = 0.0f;
    std::unique_ptr<EnvelopeGroup> group1, group2;
    LockableToggleButton quadToggle { "Quad", kQuadInset };
    std::unique_ptr<SVGEngraver> diagram;
    std::array<SyncButton, 2> syncButtons;
    std::array<std::unique_ptr<GenericSyncDrawer>, 2> drawers;
    std::array<bool, 2> drawerOpen { false, false };
    std::unique_ptr<ButtonParameterAttachment> quadAttachment;
    TriggerPulse retrigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualSlopeGUI)
};
} // namespace zyo
