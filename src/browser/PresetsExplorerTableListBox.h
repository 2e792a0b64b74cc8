#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// The preset table: header strip painted in the header colours, no list
// background of its own, so the explorer's background shows between rows.
class PresetsExplorerTableListBox : public juce::TableListBox
{
public:
    PresetsExplorerTableListBox();
    ~PresetsExplorerTableListBox() override;

    void paint (juce::Graphics&) override;
    void colourChanged() override;

    // Drops the buffered image and starts a new one, so the next paint redraws everything.
    void renewBufferedImage();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsExplorerTableListBox)
};
} // namespace zyo
