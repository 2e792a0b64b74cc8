/*
 * A toggle button that fills an arbitrary path, glows while it is on and can be tied to a lockable
 * parameter. Painting derives the fill and glow colours from the toggle, hover and press states,
 * and the lock suppresses the last two. The button listens to its own clicks to switch the glow
 * effect. With a parameter attached, a right click opens a menu for randomizing and locking;
 * menuOpen is set when that menu is shown and cleared once its result is handled.
 */
#include "controls/internalShapeButtonExtended.h"

#include "controls/ControlMenu.h"
#include "controls/LockIcon.h"
#include "controls/LockableToggleButton.h"
#include "controls/ModulationEditing.h"
#include "controls/SharedLookAndFeels.h"
#include "controls/ThreadRandom.h"
#include "processor/LockableAudioParameterBool.h"

namespace zyo
{
// The glow size also serves as the margin on each side, which paintButton leaves free around the
// shape. Registering as its own listener is what makes buttonClicked run.
internalShapeButtonExtended::internalShapeButtonExtended (const juce::String& name, int glowSize)
    : juce::Button (name), Extender (glowSize, glowSize), glowRadius (glowSize), glowEnabled (isGlowEnabled())
{
    addListener (this);
}

internalShapeButtonExtended::~internalShapeButtonExtended()
{
    removeListener (this);
    // The component keeps only a pointer to the effect, and glow is a member, so the pointer is
    // cleared before the member goes away.
    setComponentEffect (nullptr);
}

void internalShapeButtonExtended::setShape (const juce::Path& path)
{
    shape = path;
    maintainProportions = true;
    const auto bounds = shape.getBounds();
    // Moves the path to the origin, so its own offset does not matter.
    shape.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY()));
    // Truncating and adding 1 leaves room for fractions: a path 24.6 wide gives a width of 25.
    setSize (1 + (int) bounds.getWidth(), 1 + (int) bounds.getHeight());
    repaint();
}

void internalShapeButtonExtended::setColours (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    normalColour = normal;
    overColour = over;
    downColour = down;
}

void internalShapeButtonExtended::setOnColours (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    normalColourOn = normal;
    overColourOn = over;
    downColourOn = down;
}

// Mind the order: down comes first and normal last, the reverse of the two setters above.
void internalShapeButtonExtended::setGlowColours (juce::Colour down, juce::Colour over, juce::Colour normal)
{
    glowColourDown = down;
    glowColourOver = over;
    glowColourNormal = normal;
}

bool internalShapeButtonExtended::isParameterLocked() const
{
    return lockableParameter != nullptr && lockableParameter->isLocked();
}

// Returns the fill colour and the glow colour. The on colours take precedence if enabled and then
// serve for both; within each set, pressed wins over hovered.
std::pair<juce::Colour, juce::Colour> internalShapeButtonExtended::coloursFor (bool highlighted, bool down) const
{
    if (useOnColours && getToggleState())
    {
        const auto colour = down ? downColourOn : highlighted ? overColourOn : normalColourOn;
        return { colour, colour };
    }
    if (down)
        return { downColour, glowColourDown };
    if (highlighted)
        return { overColour, glowColourOver };
    return { normalColour, glowColourNormal };
}

void internalShapeButtonExtended::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (lockIcon != nullptr && lockableParameter != nullptr)
        lockIcon->setLocked (lockableParameter->isLocked());

    // A disabled or locked button shows no reaction to the mouse, neither in colour nor in size.
    if (! isEnabled() || isParameterLocked())
        highlighted = down = false;

    // The drawing area inside the margins, held at 0 or more: a width of 60 with a margin of 8
    // leaves 44.
    auto area = juce::Rectangle<float> ((float) extensionX, (float) extensionY,
                                        (float) juce::jmax (0, getWidth() - 2 * extensionX),
                                        (float) juce::jmax (0, getHeight() - 2 * extensionY));
    // A pressed shape shrinks by 4 percent on each side, so a width of 50 becomes 46.
    if (down)
        area = area.reduced (area.getWidth() * 0.04f, area.getHeight() * 0.04f);

    const auto colours = coloursFor (highlighted, down);
    glow.setGlowProperties ((float) glowRadius, colours.second, {});

    if (shape.isEmpty() || area.isEmpty())
        return;

    g.setColour (colours.first);
    g.fillPath (shape, shape.getTransformToScaleToFit (area, maintainProportions));
}

void internalShapeButtonExtended::buttonClicked (juce::Button*)
{
    // Attaches the glow only while the button is on and glowing is enabled; otherwise the effect
    // is removed.
    setComponentEffect (getToggleState() && glowEnabled ? &glow : nullptr);
}

//==============================================================================
void internalShapeButtonExtended::randomizeState()
{
    if (lockableParameter == nullptr || lockableParameter->isLocked())
        return;
    // The synchronous notification makes a changed state run buttonClicked at once, so the glow
    // follows. If the drawn state equals the present one, nothing happens.
    setToggleState (threadRandom().nextBool(), juce::sendNotificationSync);
}

// Without a parameter the menu stays empty. The numbers 1 and 2 are decoded in handleMenuResult.
ControlMenu internalShapeButtonExtended::buildPopupMenu() const
{
    ControlMenu menu;
    if (lockableParameter == nullptr)
        return menu;

    const auto locked = lockableParameter->isLocked();
    menu.addItem (1, "Randomize", ! locked);
    menu.addItem (2, "Lock", true, locked);
    return menu;
}

void internalShapeButtonExtended::handleMenuResult (int result)
{
    if (result == 1)
    {
        randomizeState();
    }
    else if (result == 2 && lockableParameter != nullptr)
    {
        // Item 2 toggles the lock, so the ticked entry also serves to unlock.
        lockableParameter->setLocked (! lockableParameter->isLocked());
        if (lockIcon != nullptr)
            lockIcon->setLocked (lockableParameter->isLocked());
    }
    menuOpen = false;
}

void internalShapeButtonExtended::showPopupMenuCustom()
{
    // Only a menu that is really shown may block the next one.
    if (lockableParameter == nullptr)
        return;

    menuOpen = true;
    // The button may be deleted before the result arrives; the SafePointer then turns the callback
    // into a no-op.
    showControlMenu (buildPopupMenu(), &getLookAndFeel(), getMenuPosition(),
                     [safe = juce::Component::SafePointer<internalShapeButtonExtended> (this)] (int result)
                     {
                         if (safe != nullptr)
                             safe->handleMenuResult (result);
                     });
}

// Right clicks are kept from the base class, so they neither press nor toggle the button.
void internalShapeButtonExtended::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (! menuOpen)
            showPopupMenuCustom();
        return;
    }
    juce::Button::mouseDown (e);
}

void internalShapeButtonExtended::mouseUp (const juce::MouseEvent& e)
{
    // While the menu opened by the press is still up, menuOpen keeps the release from opening a
    // second one.
    if (e.mods.isRightButtonDown())
    {
        if (! menuOpen)
            showPopupMenuCustom();
        return;
    }
    juce::Button::mouseUp (e);
}

// The base class is called first to keep its hover state correct; the owning control, if set, is
// then told to highlight.
void internalShapeButtonExtended::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    if (ownerControl != nullptr)
        ownerControl->notifyHighlight (true);
}

void internalShapeButtonExtended::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    if (ownerControl != nullptr)
        ownerControl->notifyHighlight (false);
}
} // namespace zyo
