#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
class PresetsExplorer;

// Hosts the preset bar's explorer inside the browser overlay with rounded
// corners. Borrows the explorer: it leaves with the host but is not deleted.
class IntermediatePresetExplorer : public juce::Component,
                                   public juce::ComponentListener
{
public:
    static constexpr float cornerRadius = 10.0f;

    explicit IntermediatePresetExplorer (PresetsExplorer& explorer);
    ~IntermediatePresetExplorer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentChildrenChanged (juce::Component&) override;

    PresetsExplorer* hostedExplorer = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntermediatePresetExplorer)
};
} // namespace zyo
