#pragma once

#include "processor/ParameterChangeHub.h"
#include "controls/MyComboBox.h"

#include <functional>
#include <memory>

namespace zyo
{
class ControlMenu;

// Chooses the musical division (0 to 35) of a tempo-synced modulator. It keeps the division
// itself, shows its short label, opens a grouped menu of all 36, writes the parameter directly
// and follows the parameter through its processor's hub; no framework attachment is involved.
class BeatDivisionComboBox : public MyComboBox
{
public:
    BeatDivisionComboBox();
    ~BeatDivisionComboBox() override;

    // Listens to this parameter of the state (instead of the one before).
    void setDivisionParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
    // Shows a division (0 to 35, anything else the default) without writing the parameter.
    void setDivisionIndex (int index);
    int getDivisionIndex() const noexcept { return divisionIndex; }
    // Brings the shown division to the parameter's current value (message thread).
    void followParameter();

    // The grouped division menu, and what choosing one of its ids does.
    juce::PopupMenu buildDivisionMenu() const;
    void handleDivisionChoice (int menuId);
    void showPopup() override;

    // Randomising picks one of the box's own entries as a division, the way a menu choice does.
    void randomize() override;

    // Called after every division chosen by the user.
    std::function<void (int)> onDivisionChanged;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Message thread: shows the parameter's new plain value (its follower calls this).
    void parameterChanged (const juce::String& parameterID, float newValue);

private:
    void showDivision (int index);

    int divisionIndex = 6;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::String divisionParameterID;
    std::unique_ptr<ParameterFollower> follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatDivisionComboBox)
};
} // namespace zyo
