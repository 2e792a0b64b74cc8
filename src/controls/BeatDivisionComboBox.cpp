/*
 * Shows a tempo division as a short label, offers the grouped division menu and keeps both in step
 * with a plugin parameter. Menu choices and random picks meet in handleDivisionChoice, which
 * writes the parameter, updates the display and notifies the owner. Changes from the parameter's
 * side arrive through the follower or followParameter and end in showDivision, which only updates
 * the display. The index in divisionIndex is what gets painted; the inherited combo box selection
 * is kept cleared.
 */
#include "controls/BeatDivisionComboBox.h"

#include "controls/BeatDivisions.h"

#include <cmath>

namespace zyo
{
namespace divisions = beat_divisions;

BeatDivisionComboBox::BeatDivisionComboBox() = default;

BeatDivisionComboBox::~BeatDivisionComboBox() = default;

void BeatDivisionComboBox::setDivisionParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The old follower goes first: its callback reads divisionParameterID when it runs, so values
    // of the old parameter would otherwise pass as the new one's. An id the state doesn't know
    // leaves the box without a follower.
    follower.reset();
    parameterState = &state;
    divisionParameterID = id;

    if (auto* parameter = state.getParameter (id))
        follower = std::make_unique<ParameterFollower> (*parameter, [this, parameter] (float normalised)
        {
            parameterChanged (divisionParameterID, parameter->convertFrom0to1 (normalised));
        });
}

void BeatDivisionComboBox::setDivisionIndex (int index)
{
    divisionIndex = divisions::sanitise (index);
    setSelectedId (0, juce::dontSendNotification);
    repaint();
}

void BeatDivisionComboBox::showDivision (int index)
{
    if (index == divisionIndex)
        return;
    divisionIndex = index;
    setSelectedId (0, juce::dontSendNotification);
    repaint();
}

void BeatDivisionComboBox::followParameter()
{
    if (parameterState == nullptr)
        return;
    if (auto* parameter = parameterState->getParameter (divisionParameterID))
    {
        const auto value = parameter->convertFrom0to1 (parameter->getValue());
        showDivision (divisions::sanitise ((int) value));
    }
}

void BeatDivisionComboBox::parameterChanged (const juce::String& id, float newValue)
{
    if (id != divisionParameterID)
        return;

    // Converting NaN or infinity to int is undefined, so such values become the default division
    // before the cast.
    showDivision (std::isfinite (newValue) ? divisions::sanitise ((int) newValue) : divisions::kDefaultDivision);
}

//==============================================================================
juce::PopupMenu BeatDivisionComboBox::buildDivisionMenu() const
{
    const auto addRange = [this] (juce::PopupMenu& menu, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            menu.addItem (divisions::kDivisions[(size_t) i].menuId, divisions::kDivisions[(size_t) i].menuText, true,
                          i == divisionIndex);
    };

    juce::PopupMenu menu;
    addRange (menu, 0, 10);
    menu.addSeparator();

    // First and last index of each group, both inclusive. Together with 0 to 10 above they must
    // cover the division table without gaps, so a changed table needs changed ranges here.
    const std::pair<const char*, std::pair<int, int>> groups[] { { "Triplets", { 11, 16 } },
                                                                 { "Quintuplets", { 17, 22 } },
                                                                 { "Septuplets", { 23, 28 } },
                                                                 { "Prime Chaos", { 29, 35 } } };
    for (const auto& group : groups)
    {
        juce::PopupMenu sub;
        addRange (sub, group.second.first, group.second.second);
        menu.addSubMenu (group.first, sub, true);
    }
    return menu;
}

void BeatDivisionComboBox::handleDivisionChoice (int menuId)
{
    // A menu dismissed without a choice reports 0.
    if (menuId == 0)
        return;

    // For example, id 2003 gives 2003 - 1989 = 14, the "1/24T" row.
    const auto index = divisions::divisionForMenuId (menuId);
    if (index == divisionIndex)
        return;

    // With no parameter bound, the choice is still shown and reported below.
    if (parameterState != nullptr && divisionParameterID.isNotEmpty())
        if (auto* parameter = parameterState->getParameter (divisionParameterID))
            ParameterChangeHub::setAsUserEdit (*parameter, parameter->convertTo0to1 ((float) index));

    divisionIndex = index;
    setSelectedId (0, juce::dontSendNotification);
    repaint();

    if (onDivisionChanged)
        onDivisionChanged (index);
}

void BeatDivisionComboBox::showPopup()
{
    auto menu = buildDivisionMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withStandardItemHeight (20)
                            .withMinimumWidth (getWidth())
                            .withMaximumNumColumns (1),
                        [safe = juce::Component::SafePointer<BeatDivisionComboBox> (this)] (int result)
                        {
                            // The menu is asynchronous and can outlive the box; the safe pointer
                            // is null by then.
                            if (safe != nullptr)
                                safe->handleDivisionChoice (result);
                        });
}

void BeatDivisionComboBox::randomize()
{
    const auto items = getNumItems();
    if (items <= 0 || getLockableParameter() == nullptr || isLocked())
        return;

    // The remainder is taken before abs, because abs of the smallest int would overflow.
    const auto index = std::abs (juce::Random::getSystemRandom().nextInt() % items);
    // Item ids are read as division plus one: id 7 is division 6, passed on as menu id 1006. Ids
    // outside 1 to 36 change nothing.
    const auto division = getItemId (index) - 1;
    if (division >= 0 && division < divisions::kNumDivisions)
        handleDivisionChoice (divisions::kDivisions[(size_t) division].menuId);
}

//==============================================================================
void BeatDivisionComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        MyComboBox::mouseDown (e);
        return;
    }
    showPopup();
}

void BeatDivisionComboBox::paint (juce::Graphics& g)
{
    MyComboBox::paint (g);

    g.setColour (findColour (juce::ComboBox::textColourId));
    g.setFont (juce::Font (14.0f));
    // A box 100 pixels wide gives the label 76, leaving the right end free.
    g.drawText (divisions::getLabel (divisionIndex),
                juce::Rectangle<int> (2, 2, juce::jmax (getWidth() - 4, 0) - 20, juce::jmax (getHeight() - 4, 0)),
                juce::Justification::centredLeft, true);
}

void BeatDivisionComboBox::resized()
{
    MyComboBox::resized();
    for (auto* child : getChildren())
    {
        if (auto* text = dynamic_cast<juce::Label*> (child))
        {
            // Hides the first label child, since paint draws the division text itself.
            text->setVisible (false);
            break;
        }
    }
}
} // namespace zyo
