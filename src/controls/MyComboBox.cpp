/*
 * Joins a drop-down box to one choice parameter. attachToParameter fills the box, hands the
 * parameter to an attachment and keeps a typed pointer to it when it is a lockable choice. That
 * pointer then serves reading, setting, locking and randomising, and while it is null these do
 * nothing or return neutral values. A right click goes to the menu, whose result comes back
 * through handleMenuResult. The lock lives in the parameter, and the LOCKED property is a copy of
 * it that is refreshed on binding, locking and painting.
 */
#include "controls/MyComboBox.h"

#include "controls/ControlMenu.h"
#include "controls/ModulationEditing.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/ParameterChangeHub.h"

#include <cmath>

namespace zyo
{
MyComboBox::MyComboBox() : juce::ComboBox (juce::String())
{
    getProperties().set ("LOCK_WIDTH", 20);
    getProperties().set ("LOCK_HEIGHT", 30);
    getProperties().set ("LOCKED", false);
}

MyComboBox::~MyComboBox() = default;

void MyComboBox::attachToParameter (juce::StringArray itemTexts, juce::Label& caption,
                                    std::unique_ptr<ComboBoxChoiceAttachment>& attachmentHolder,
                                    juce::Component& captionParent, const juce::String& id,
                                    juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager)
{
    // Stored before the lookup, so the ID is kept even when the state does not know it. Such a box
    // also keeps its items and size, but gets no caption or attachment.
    parameterID = id;

    if (! itemTexts.isEmpty())
        itemTexts.remove (itemTexts.size() - 1);
    // Ids start at 1 because the framework reserves id 0 for "nothing selected". Four texts give
    // three items with the ids 1, 2 and 3.
    for (int i = 0; i < itemTexts.size(); ++i)
        addItem (itemTexts[i], i + 1);

    setSize (130, 45);

    auto* parameter = state.getParameter (id);
    if (parameter == nullptr)
        return;

    // The old attachment must be gone before the new one is built; a plain assignment would
    // construct the new one first and leave both on this box for a moment.
    attachmentHolder.reset();
    attachmentHolder = std::make_unique<ComboBoxChoiceAttachment> (*parameter, *this, undoManager);

    caption.setText (parameter->getName (1024), juce::dontSendNotification);
    caption.attachToComponent (this, false);
    caption.setJustificationType (juce::Justification::bottomLeft);
    caption.setFont (juce::Font (16.0f));
    captionParent.addAndMakeVisible (caption);

    setLockableParameter (parameter);
}

void MyComboBox::setLockableParameter (juce::RangedAudioParameter* parameter)
{
    // The cast yields null for a null parameter and for one of another type, so both cases clear
    // the lock and randomise target.
    boundParameter = dynamic_cast<LockableAudioParameterChoice*> (parameter);
    getProperties().set ("LOCKED", isLocked());
}

//==============================================================================
LockableRangeAudioParameter* MyComboBox::getParameter()
{
    return boundParameter;
}

double MyComboBox::getValue() const
{
    // Reads the parameter's index and not the box's selection, so the result counts from 0 while
    // item ids count from 1.
    return boundParameter != nullptr ? (double) boundParameter->getIndex() : 0.0;
}

void MyComboBox::setValue (double value, juce::NotificationType)
{
    // NaN and infinity are turned away here because they would make the conversion to int below
    // undefined.
    if (boundParameter == nullptr || ! std::isfinite (value))
        return;

    const auto choices = boundParameter->choices.size();
    if (choices <= 0)
        return;

    // The fraction is dropped, the result limited to the valid indices and then scaled to 0..1.
    // With four choices, 2.9 becomes index 2 and is sent as 2/3, while 7 becomes index 3 and is
    // sent as 1. A single choice sends 0, which avoids dividing by zero.
    const auto index = (int) juce::jlimit (0.0, (double) (choices - 1), std::trunc (value));
    ParameterChangeHub::setAsUserEdit (*boundParameter, choices > 1 ? (float) index / (float) (choices - 1) : 0.0f);
}

void MyComboBox::randomize()
{
    if (boundParameter != nullptr && ! boundParameter->isLocked())
        selectRandomItem();
}

void MyComboBox::selectRandomItem()
{
    const auto items = getNumItems();
    if (items <= 0)
        return;

    // nextInt() may be negative, and so may its remainder: with five items, -7 % 5 is -2, which
    // abs turns into index 2. Taking abs after the remainder also avoids the one int that has no
    // positive counterpart.
    const auto index = std::abs (juce::Random::getSystemRandom().nextInt() % items);
    setSelectedId (getItemId (index), juce::sendNotificationAsync);
}

void MyComboBox::setLocked (bool shouldBeLocked)
{
    if (boundParameter == nullptr)
        return;

    const auto wasLocked = boundParameter->isLocked();
    boundParameter->setLocked (shouldBeLocked);
    getProperties().set ("LOCKED", shouldBeLocked);
    if (wasLocked != shouldBeLocked)
        repaint();
}

bool MyComboBox::isLocked() const
{
    return boundParameter != nullptr && boundParameter->isLocked();
}

std::vector<juce::Rectangle<float>> MyComboBox::getConnectionAreas() const
{
    return { getLocalBounds().toFloat() };
}

//==============================================================================
ControlMenu MyComboBox::buildPopupMenu() const
{
    const auto locked = isLocked();
    ControlMenu menu;
    menu.addItem (1, "Randomize", ! locked);
    menu.addItem (2, "Lock", true, locked);
    return menu;
}

void MyComboBox::handleMenuResult (int result)
{
    // The numbers must match the ids given out in buildPopupMenu. Other results change nothing.
    if (result == 1)
        randomize();
    else if (result == 2 && boundParameter != nullptr)
        setLocked (! boundParameter->isLocked());

    // Cleared for every result, since the mouse handlers pass this flag on to decide about the
    // next right click.
    menuOpen = false;
}

void MyComboBox::showPopupMenuCustom()
{
    menuOpen = true;
    // The result arrives through a callback, by which time the box may have been deleted; the safe
    // pointer is then null and the result is dropped.
    showControlMenu (buildPopupMenu(), &getLookAndFeel(), getMenuPosition(),
                     [safe = juce::Component::SafePointer<MyComboBox> (this)] (int result)
                     {
                         if (safe != nullptr)
                             safe->handleMenuResult (result);
                     });
}

void MyComboBox::mouseDown (const juce::MouseEvent& e)
{
    // When the helper reports the click as handled, the base class does not see it and so does not
    // open its item list. mouseUp follows the same rule.
    if (! handleRightClick (e, menuOpen, [this] { showPopupMenuCustom(); }))
        juce::ComboBox::mouseDown (e);
}

void MyComboBox::mouseUp (const juce::MouseEvent& e)
{
    if (! handleRightClick (e, menuOpen, [this] { showPopupMenuCustom(); }))
        juce::ComboBox::mouseUp (e);
}

void MyComboBox::mouseEnter (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseEnter (e);
    highlightListeners.call ([this] (HighlightListener& listener) { listener.highlightStarted (this); });
}

void MyComboBox::mouseExit (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseExit (e);
    highlightListeners.call ([this] (HighlightListener& listener) { listener.highlightEnded (this); });
}

void MyComboBox::paint (juce::Graphics& g)
{
    // Copied again before drawing, because the parameter's lock can change without going through
    // setLocked; the look-and-feel reads the property.
    if (boundParameter != nullptr)
        getProperties().set ("LOCKED", boundParameter->isLocked());
    juce::ComboBox::paint (g);
}
} // namespace zyo
