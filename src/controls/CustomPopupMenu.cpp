/*
 * Implements a popup menu whose root and submenus are separate desktop windows, linked by
 * parentMenu and activeSubmenu. Only the root is modal and runs the timer, which polls the
 * pointer, moves highlights and opens submenus after a delay. Clicks and keys find the menu they
 * concern in the chain, and a choice goes to the root's dismiss, which closes the windows, calls
 * the callback and schedules deletion. The pointer position and the keyboard flag used for
 * navigation are those of the root. A root shown with show must be heap allocated because it
 * deletes itself, while submenus are owned by their items.
 */
#include "controls/CustomPopupMenu.h"

#include "themes/CustomLookAndFeel.h"
#include "themes/FontResolver.h"

#include <cmath>

namespace zyo
{
namespace
{
constexpr int kWindowFlags = juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses;
constexpr int kPollMilliseconds = 50;
// Checked on each poll, so a submenu opens at the first tick at or after 200 ms of waiting, not
// exactly at 200.
constexpr juce::uint32 kSubmenuDelayMilliseconds = 200;

// The user area of the display found, else of the main display.
juce::Rectangle<int> userAreaOf (const juce::Displays::Display* display)
{
    if (display == nullptr)
        display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Rectangle<int> userAreaForPoint (juce::Point<int> point)
{
    return userAreaOf (juce::Desktop::getInstance().getDisplays().getDisplayForPoint (point));
}

juce::Rectangle<int> userAreaForRect (juce::Rectangle<int> rect)
{
    return userAreaOf (juce::Desktop::getInstance().getDisplays().getDisplayForRect (rect));
}

// Tests on which side of each edge the point lies. For corners (0,0), (10,0), (0,10) the point
// (2,2) gives 20, 60 and 20, all of one sign, so it is inside; (20,2) gives 20 and -120, so it is
// outside. A zero has no sign, which makes points on an edge count as inside.
bool insideTriangle (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    const auto side = [] (juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3)
    { return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y); };

    const auto d1 = side (p, a, b), d2 = side (p, b, c), d3 = side (p, c, a);
    const bool hasNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return ! (hasNegative && hasPositive);
}

// Asking a look-and-feel for a colour it does not define triggers a JUCE assertion, hence the
// check first.
juce::Colour colourOr (const juce::LookAndFeel& lf, int id, juce::Colour fallback)
{
    return lf.isColourSpecified (id) ? lf.findColour (id) : fallback;
}
} // namespace

CustomPopupMenu::CustomPopupMenu()
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

CustomPopupMenu::~CustomPopupMenu()
{
    // Set first so that handlers reached during teardown return early. The submenu is closed while
    // items still owns it, because activeSubmenu is a plain pointer into those items. Clearing the
    // weak references turns a pending asynchronous deletion into a no-op.
    dismissed = true;
    closeSubmenu();
    stopTimer();
    masterReference.clear();
    onResult = nullptr;
    items.clear();
}

//==============================================================================
void CustomPopupMenu::addItem (int id, const juce::String& text, bool enabled, bool ticked)
{
    CustomPopupMenuItem item;
    item.id = id;
    item.text = text;
    item.enabled = enabled;
    item.ticked = ticked;
    items.push_back (std::move (item));
}

void CustomPopupMenu::addSeparator()
{
    CustomPopupMenuItem item;
    item.isSeparator = true;
    items.push_back (std::move (item));
}

void CustomPopupMenu::addSubMenu (const juce::String& name, std::unique_ptr<CustomPopupMenu> subMenu)
{
    if (subMenu == nullptr)
        return;

    // The child points back to this menu without owning it, while the item added below owns the
    // child. The parent therefore has to outlive its submenus.
    subMenu->parentMenu = this;
    subMenu->setMenuLookAndFeel (menuLookAndFeel.get());

    CustomPopupMenuItem item;
    item.text = name;
    item.subMenu = std::move (subMenu);
    items.push_back (std::move (item));
}

void CustomPopupMenu::setMenuLookAndFeel (juce::LookAndFeel* lookAndFeelToUse)
{
    menuLookAndFeel = lookAndFeelToUse;
    setLookAndFeel (lookAndFeelToUse);

    // Reaches submenus already added, at any depth. Those added later get the look-and-feel from
    // addSubMenu.
    for (auto& item : items)
        if (item.subMenu != nullptr)
            item.subMenu->setMenuLookAndFeel (lookAndFeelToUse);
}

//==============================================================================
juce::Font CustomPopupMenu::getMenuFont() const
{
    // Held weakly: a theme change deletes the look-and-feels while a menu may still be open.
    if (auto* lf = menuLookAndFeel.get())
        return lf->getPopupMenuFont();

    return FontResolver::makeFont ("default", 14.0f);
}

// Adds up row heights and takes the widest text. A text 80.2 wide needs 81 + 24 = 105, or 81 + 36
// = 117 with a submenu, whose extra 12 pixels make room for the arrow. These heights must agree
// with rowTop, getRowAt and paint, or clicks would land on the wrong row.
juce::Rectangle<int> CustomPopupMenu::getMenuSize (const juce::Font& font) const
{
    int width = minimumWidth;
    int height = 2 * topMargin;

    for (const auto& item : items)
    {
        height += item.isSeparator ? separatorHeight : rowHeight;

        if (! item.isSeparator)
        {
            const auto textWidth = (int) std::ceil (font.getStringWidthFloat (item.text));
            width = juce::jmax (width, textWidth + (item.subMenu != nullptr ? 36 : 24));
        }
    }

    return { width, height };
}

// Gives the local y where a row starts. A row past the end yields the bottom of the last row
// rather than reading outside the list.
int CustomPopupMenu::rowTop (int row) const
{
    int top = topMargin;
    for (int i = 0; i < row && i < (int) items.size(); ++i)
        top += items[(size_t) i].isSeparator ? separatorHeight : rowHeight;
    return top;
}

// Separators and the margins give -1, so they can be neither highlighted nor clicked.
int CustomPopupMenu::getRowAt (int localY) const
{
    int top = topMargin;

    for (int i = 0; i < (int) items.size(); ++i)
    {
        const auto& item = items[(size_t) i];

        if (item.isSeparator)
        {
            top += separatorHeight;
            continue;
        }

        // The lower bound is included and the upper one is not, so a pixel on the border of two
        // rows belongs to the lower row alone.
        if (localY >= top && localY < top + rowHeight)
            return i;

        top += rowHeight;
    }

    return -1;
}

CustomPopupMenu* CustomPopupMenu::getRoot()
{
    auto* menu = this;
    while (menu->parentMenu != nullptr)
        menu = menu->parentMenu;
    return menu;
}

//==============================================================================
void CustomPopupMenu::show (juce::Point<int> screenPosition, std::function<void (int)> callback)
{
    onResult = std::move (callback);

    const auto size = getMenuSize (getMenuFont());
    const auto area = userAreaForPoint (screenPosition);

    auto x = screenPosition.x;
    auto y = screenPosition.y;

    // Shifts the menu back rather than shrinking it: at x = 1850 with a width of 120 and a right
    // edge of 1920, it moves to 1800.
    if (x + size.getWidth() > area.getRight())
        x = area.getRight() - size.getWidth();
    if (y + size.getHeight() > area.getBottom())
        y = area.getBottom() - size.getHeight();

    // Applied last, so that a menu larger than the display keeps its top left corner in view.
    x = juce::jmax (x, area.getX());
    y = juce::jmax (y, area.getY());

    setBounds (x, y, size.getWidth(), size.getHeight());
    addToDesktop (kWindowFlags);
    setVisible (true);
    setAlwaysOnTop (true);

    if (parentMenu == nullptr)
    {
        // The last argument leaves deletion to scheduleAsyncDeletion; if the modal manager deleted
        // the menu as well, it would be freed twice.
        enterModalState (false, nullptr, false);
        lastMousePosition = juce::Desktop::getMousePosition();
        startTimer (kPollMilliseconds);
    }

    toFront (false);
}

void CustomPopupMenu::showSubmenu (int row)
{
    if (row < 0 || row >= (int) items.size() || items[(size_t) row].subMenu == nullptr)
        return;

    // Must come before the new submenu is recorded, since closing resets both activeSubmenu and
    // openSubmenuIndex.
    closeSubmenu();

    auto* submenu = items[(size_t) row].subMenu.get();
    activeSubmenu = submenu;
    openSubmenuIndex = row;

    const auto rowOnScreen = localAreaToGlobal (juce::Rectangle<int> (0, rowTop (row), getWidth(), rowHeight));
    const auto bounds = getScreenBounds();
    const auto area = userAreaForRect (bounds);
    const auto size = submenu->getMenuSize (getMenuFont());

    // Overlaps this menu by 2 pixels, on the left when there is no room on the right.
    auto x = bounds.getRight() - 2;
    // For a menu spanning 1700 to 1850 and a submenu 120 wide, 1848 + 120 passes a right edge of
    // 1920, so the submenu goes to 1700 + 2 - 120 = 1582.
    if (x + size.getWidth() > area.getRight())
        x = bounds.getX() + 2 - size.getWidth();

    auto y = rowOnScreen.getY();
    if (y + size.getHeight() > area.getBottom())
        y = area.getBottom() - size.getHeight();
    y = juce::jmax (y, area.getY());

    submenu->setBounds (x, y, size.getWidth(), size.getHeight());
    submenu->addToDesktop (kWindowFlags);

    // A result of 0 is dropped, so a submenu that closes without a choice leaves the root open.
    // The root is held weakly because nothing here keeps it alive.
    submenu->onResult = [root = juce::WeakReference<CustomPopupMenu> (getRoot())] (int result)
    {
        if (result != 0)
            if (auto* r = root.get())
                r->dismiss (result);
    };

    submenu->setVisible (true);
    submenu->setAlwaysOnTop (true);
    submenu->toFront (false);
    repaint();
}

// Takes the whole chain below this menu off the desktop. The windows are hidden, not deleted: the
// submenu still belongs to its row and can be shown again, which is why its highlight and pending
// row are reset.
void CustomPopupMenu::closeSubmenu()
{
    if (activeSubmenu == nullptr)
        return;

    auto* submenu = activeSubmenu;
    submenu->highlightedIndex = -1;
    submenu->pendingSubmenuIndex = -1;
    submenu->closeSubmenu();
    submenu->setVisible (false);
    submenu->removeFromDesktop();

    activeSubmenu = nullptr;
    openSubmenuIndex = -1;
    repaint();
}

bool CustomPopupMenu::canModalEventBeSentToComponent (const juce::Component* target)
{
    // The submenus are windows of their own; the modal root lets their mouse events through.
    for (auto* submenu = activeSubmenu; submenu != nullptr; submenu = submenu->activeSubmenu)
        if (target == submenu || submenu->isParentOf (target))
            return true;

    return false;
}

//==============================================================================
void CustomPopupMenu::dismiss (int result)
{
    if (dismissed)
        return;

    dismissed = true;
    stopTimer();
    closeSubmenu();

    // Moved into a local so that the member is already empty when the callback runs.
    auto callback = std::move (onResult);
    onResult = nullptr;

    // The argument false also counts a menu that is modal but has another modal component in front
    // of it.
    if (parentMenu == nullptr && isCurrentlyModal (false))
        exitModalState (result);

    setVisible (false);
    removeFromDesktop();

    // Runs when the menu has left both the modal state and the desktop, so the callback can open
    // another window or menu without this one in the way.
    if (callback)
        callback (result);

    // Callers such as mouseUp and keyPressed are still inside this object's methods, so it cannot
    // be deleted directly here.
    scheduleAsyncDeletion();
}

void CustomPopupMenu::dismissAllMenus()
{
    // A menu that is already answering (its callback may be up the stack) is left to its own
    // deletion; it has left the desktop by then.
    std::vector<juce::Component::SafePointer<CustomPopupMenu>> roots;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* menu = dynamic_cast<CustomPopupMenu*> (desktop.getComponent (i)))
            if (menu->parentMenu == nullptr && ! menu->dismissed)
                roots.emplace_back (menu);

    // The roots are collected first because dismissing one removes it from the desktop and would
    // shift the indices of the loop above. A callback may also delete another menu in the list;
    // its SafePointer then reads null, and deleting null does nothing.
    for (auto& root : roots)
    {
        if (root != nullptr)
            root->dismiss (0);
        delete root.getComponent();
    }
}

void CustomPopupMenu::scheduleAsyncDeletion()
{
    // Submenus belong to their rows and go with the root.
    if (parentMenu != nullptr)
        return;

    // If the menu is deleted before this message arrives, the weak reference gives null and the
    // lambda has no effect.
    juce::MessageManager::callAsync ([menu = juce::WeakReference<CustomPopupMenu> (this)]
    {
        delete menu.get();
    });
}

// Checks each level up to the root, so a choice made in a chain that is already closing is
// ignored.
void CustomPopupMenu::dismissRootWith (int result)
{
    for (auto* menu = this; menu != nullptr; menu = menu->parentMenu)
        if (menu->dismissed)
            return;

    getRoot()->dismiss (result);
}

//==============================================================================
CustomPopupMenu* CustomPopupMenu::findMenuAt (CustomPopupMenu* menu, juce::Point<int> screenPoint)
{
    if (menu == nullptr || ! menu->isVisible() || ! menu->isOnDesktop())
        return nullptr;

    if (menu->reallyContains (menu->getLocalPoint (nullptr, screenPoint), true))
        return menu;

    if (menu->activeSubmenu != nullptr && menu->activeSubmenu->isVisible())
        return findMenuAt (menu->activeSubmenu, screenPoint);

    return nullptr;
}

// Tells whether the pointer is on its way to the open submenu, so that crossing other rows
// diagonally does not close it. A point in the strip between the two windows counts at once;
// otherwise it must lie in a triangle from the previous pointer position to the submenu's near
// edge.
bool CustomPopupMenu::isMovingTowardsSubmenu (juce::Point<int> p) const
{
    if (activeSubmenu == nullptr || ! activeSubmenu->isVisible())
        return false;

    const auto menuBounds = getScreenBounds();
    const auto subBounds = activeSubmenu->getScreenBounds();
    const bool toTheRight = subBounds.getCentreX() >= menuBounds.getCentreX();

    const auto gapFrom = toTheRight ? menuBounds.getRight() : subBounds.getRight();
    const auto gapTo = toTheRight ? subBounds.getX() : menuBounds.getX();

    // With this menu ending at 300 and a submenu at x 298, y 100 to 220, the strip covers x 298 to
    // 300 and y 80 to 240.
    if (p.x >= juce::jmin (gapFrom, gapTo) && p.x <= juce::jmax (gapFrom, gapTo)
        && p.y >= subBounds.getY() - 20 && p.y <= subBounds.getBottom() + 20)
        return true;

    auto* root = const_cast<CustomPopupMenu*> (this)->getRoot();
    const auto q = root->lastMousePosition;

    // A pointer that has hardly moved has no direction, so resting on another row lets the submenu
    // close.
    if ((int) q.getDistanceFrom (p) < 3)
        return false;

    const auto nearEdge = (float) (toTheRight ? subBounds.getX() : subBounds.getRight());
    // The apex sits 5 pixels behind the previous position, which gives the triangle some width
    // where the move begins. From (200,110) towards an edge at x 298, y 90 to 230, a move to
    // (220,115) is inside, while one straight down to (200,130) is not.
    const juce::Point<float> apex ((float) q.x + (toTheRight ? -5.0f : 5.0f), (float) q.y);

    return insideTriangle (p.toFloat(), apex, { nearEdge, (float) subBounds.getY() - 10.0f },
                           { nearEdge, (float) subBounds.getBottom() + 10.0f });
}

void CustomPopupMenu::updateHover (int row, juce::Point<int> screenPoint)
{
    if (dismissed || row == highlightedIndex)
        return;

    if (activeSubmenu != nullptr && activeSubmenu->isVisible())
    {
        // Returns before the highlight changes, so the row stays undecided and is tested again on
        // the next move or poll.
        if (isMovingTowardsSubmenu (screenPoint))
            return;

        closeSubmenu();
    }

    // A row that is already pending keeps its start time. If the pointer leaves the menu briefly
    // and returns to the same row, the wait goes on from the first hover.
    if (pendingSubmenuIndex != row)
        pendingSubmenuIndex = -1;

    highlightedIndex = row;

    if (row >= 0 && row < (int) items.size())
    {
        const auto& item = items[(size_t) row];
        if (item.subMenu != nullptr && item.enabled && pendingSubmenuIndex != row)
        {
            pendingSubmenuIndex = row;
            pendingSince = juce::Time::getMillisecondCounter();
        }
    }

    repaint();
    getRoot()->lastMousePosition = screenPoint;
}

void CustomPopupMenu::mouseMove (const juce::MouseEvent& e)
{
    if (dismissed)
        return;

    // A move that arrives late (queued before an arrow key) while the pointer still rests where
    // it was at the key is no move: the keys keep their highlight.
    auto* root = getRoot();
    if (root->keyboardNavigating && juce::Desktop::getMousePosition() == root->lastMousePosition)
        return;

    root->keyboardNavigating = false;
    updateHover (getRowAt ((int) e.position.y), e.getScreenPosition());
}

void CustomPopupMenu::timerCallback()
{
    if (parentMenu != nullptr || dismissed)
        return;

    const auto mouse = juce::Desktop::getMousePosition();

    // A highlight moved by the arrow keys stays until the mouse moves again.
    if (mouse != lastMousePosition)
        keyboardNavigating = false;

    if (! keyboardNavigating)
    {
        // Polling covers what mouse events cannot: the pointer leaving the menus, or resting on a
        // row once it no longer heads for the submenu.
        if (auto* menu = findMenuAt (this, mouse))
        {
            menu->updateHover (menu->getRowAt (menu->getLocalPoint (nullptr, mouse).y), mouse);
        }
        else
        {
            bool headingForSubmenu = false;
            for (auto* level = this; level != nullptr && ! headingForSubmenu; level = level->activeSubmenu)
                headingForSubmenu = level->activeSubmenu != nullptr && level->activeSubmenu->isVisible()
                                    && level->isMovingTowardsSubmenu (mouse);

            // Outside the menus the highlights are cleared at each level, but open submenus stay
            // open.
            if (! headingForSubmenu)
                for (auto* level = this; level != nullptr; level = level->activeSubmenu)
                    if (level->highlightedIndex != -1)
                    {
                        level->highlightedIndex = -1;
                        level->repaint();
                    }
        }

        // Stored after the hover handling, because isMovingTowardsSubmenu compares the pointer
        // with the position from the step before.
        lastMousePosition = mouse;
    }

    // Must be read after the hover handling, which may just have set pendingSince. An earlier
    // reading could be smaller, and the unsigned difference would wrap to a huge value and open
    // the submenu at once. Counter overflow itself is harmless: from 4294967200 to 150 gives 246.
    const auto now = juce::Time::getMillisecondCounter();

    for (auto* menu = this; menu != nullptr && ! dismissed; menu = menu->activeSubmenu)
    {
        // The pending row must still be the highlighted one, so a row the pointer has left does
        // not open its submenu.
        if (menu->pendingSubmenuIndex >= 0 && menu->pendingSubmenuIndex == menu->highlightedIndex
            && menu->activeSubmenu == nullptr && now - menu->pendingSince >= kSubmenuDelayMilliseconds)
        {
            const auto row = menu->pendingSubmenuIndex;
            menu->pendingSubmenuIndex = -1;
            menu->showSubmenu (row);
        }
    }
}

//==============================================================================
void CustomPopupMenu::handleClickAt (int localY, const juce::ModifierKeys& modifiers)
{
    // On a release JUCE still reports the button that was let go, so this test holds in mouseUp.
    // Other buttons do nothing.
    if (! modifiers.isLeftButtonDown() || dismissed)
        return;

    const auto row = getRowAt (localY);
    if (row < 0)
        return;

    // A click on a disabled row is swallowed and leaves the menu open.
    const auto& item = items[(size_t) row];
    if (item.isSeparator || ! item.enabled)
        return;

    if (item.subMenu != nullptr)
        showSubmenu (row);
    else
        selectItem (row);
}

void CustomPopupMenu::selectItem (int row)
{
    if (row < 0 || row >= (int) items.size())
        return;

    const auto& item = items[(size_t) row];
    if (item.isSeparator || ! item.enabled || item.subMenu != nullptr)
        return;

    dismissRootWith (item.id);
}

void CustomPopupMenu::mouseUp (const juce::MouseEvent& e)
{
    // A row acts on the release, so the menu's windows go only after the framework has seen the
    // whole click: gone on the press, they would take the release with them and leave the
    // button held in the mouse source, and the next press elsewhere would go nowhere. The
    // release belongs to the menu that was pressed; it acts on the menu it lands on.
    const auto screen = e.getScreenPosition();

    // The search starts at the root, so a press on one menu may be released on another of the
    // chain. A release outside them does nothing.
    if (auto* menu = findMenuAt (getRoot(), screen))
        menu->handleClickAt (menu->getLocalPoint (nullptr, screen).y, e.mods);
}

void CustomPopupMenu::inputAttemptWhenModal()
{
    if (dismissed)
        return;

    // A press outside every menu of the chain closes it (that press then reaches what it was
    // aimed at); a press on one of the menus waits for its release there.
    if (findMenuAt (this, juce::Desktop::getMousePosition()) == nullptr)
        dismiss (0);
}

//==============================================================================
bool CustomPopupMenu::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown() || dismissed)
        return false;

    // Keys reach the modal root; the deepest open submenu is the one being navigated.
    auto* deepest = this;
    while (deepest->activeSubmenu != nullptr && deepest->activeSubmenu->isVisible())
        deepest = deepest->activeSubmenu;

    if (key == juce::KeyPress::escapeKey)
    {
        // Escape closes one level at a time: with a submenu open its parent closes it, and with
        // only the root left the whole menu ends with 0.
        auto* owner = deepest != this ? deepest->parentMenu : this;
        if (owner->activeSubmenu != nullptr)
            owner->closeSubmenu();
        else
            owner->dismissRootWith (0);
        return true;
    }

    return deepest->handleNavigationKey (key);
}

// Returns true only for keys it has used, so the others remain available to the caller.
bool CustomPopupMenu::handleNavigationKey (const juce::KeyPress& key)
{
    const auto selectable = [this] (int row)
    {
        return row >= 0 && row < (int) items.size() && ! items[(size_t) row].isSeparator && items[(size_t) row].enabled;
    };

    if (key == juce::KeyPress::returnKey)
    {
        if (! selectable (highlightedIndex))
            return false;

        if (items[(size_t) highlightedIndex].subMenu != nullptr)
            showSubmenu (highlightedIndex);
        else
            dismissRootWith (items[(size_t) highlightedIndex].id);
        return true;
    }

    if (key == juce::KeyPress::rightKey)
    {
        if (! selectable (highlightedIndex) || items[(size_t) highlightedIndex].subMenu == nullptr)
            return false;

        showSubmenu (highlightedIndex);
        return true;
    }

    if (key == juce::KeyPress::leftKey)
    {
        if (parentMenu == nullptr)
            return false;

        // This closes the very menu whose method is running. That works because closeSubmenu only
        // hides it and the parent's item still owns it.
        parentMenu->closeSubmenu();
        return true;
    }

    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        // The highlight stays until the pointer moves after this key, not since the last poll.
        auto* root = getRoot();
        root->keyboardNavigating = true;
        root->lastMousePosition = juce::Desktop::getMousePosition();

        const int count = (int) items.size();
        const int step = key == juce::KeyPress::downKey ? 1 : -1;

        // An empty menu would otherwise reach the modulo below with a count of zero.
        if (count == 0)
            return true;

        // With nothing highlighted the first step lands on the first (down) or last (up) row.
        int row = highlightedIndex < 0 ? (step > 0 ? 0 : count - 1) : (highlightedIndex + step + count) % count;

        // Skips separators and disabled rows, with at most one round. When no other row can be
        // selected, the highlight and any open submenu stay as they are.
        for (int tried = 0; tried < count; ++tried)
        {
            if (row == highlightedIndex)
                break;

            if (selectable (row))
            {
                closeSubmenu();
                highlightedIndex = row;
                // A row reached by the arrow keys does not open its submenu after the delay; that
                // takes Return or the right key.
                pendingSubmenuIndex = -1;
                repaint();
                break;
            }

            row = (row + step + count) % count;
        }

        return true;
    }

    return false;
}

//==============================================================================
void CustomPopupMenu::paint (juce::Graphics& g)
{
    auto& lf = getLookAndFeel();
    const auto width = getWidth();
    const auto height = getHeight();

    g.fillAll (lf.findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (colourOr (lf, CustomLookAndFeel::popUpOutline, juce::Colours::white).withAlpha ((juce::uint8) 0x99));
    g.drawRect (0, 0, width, height, 1);

    const auto textColour = lf.findColour (juce::PopupMenu::textColourId);
    const auto font = getMenuFont();
    g.setFont (font);

    // Advances by the same heights as rowTop and getRowAt, so rows are drawn where clicks are
    // looked up.
    int y = topMargin;

    for (int i = 0; i < (int) items.size(); ++i)
    {
        const auto& item = items[(size_t) i];

        if (item.isSeparator)
        {
            if (width > 24)
            {
                g.setColour (textColour.withAlpha ((juce::uint8) 0x33));
                g.fillRect (12, y + 4, width - 24, 1);
            }
            y += separatorHeight;
            continue;
        }

        // The row of an open submenu stays lit after the pointer has moved into that submenu and
        // the highlight here is gone.
        const bool lit = (i == highlightedIndex || i == openSubmenuIndex) && item.enabled;

        if (lit)
        {
            g.setColour (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
            // Inset by one pixel on each side so that the outline drawn earlier stays visible.
            g.fillRect (1, y + 1, juce::jmax (width - 2, 0), 20);
        }

        const auto colour = lit ? lf.findColour (juce::PopupMenu::highlightedTextColourId)
                                : item.enabled ? textColour
                                               : textColour.withAlpha ((juce::uint8) 0x66);
        g.setColour (colour);

        // The text leaves 12 pixels free on the right, and a tick moves its start from 12 to 28.
        // In a menu 160 wide that gives 136 pixels for a plain row, 120 for a ticked one and 124
        // for a submenu row.
        const int x = item.ticked ? 28 : 12;
        int w = juce::jmax (width - (item.ticked ? 40 : 24), 0);
        if (item.subMenu != nullptr)
            w = juce::jmax (w - 12, 0);

        g.drawText (item.text, x, y, w, rowHeight, juce::Justification::centredLeft, true);

        if (item.ticked)
        {
            juce::Path tick;
            tick.startNewSubPath (10.0f, (float) y + 11.0f);
            tick.lineTo (12.8f, (float) y + 14.2f);
            tick.lineTo (18.0f, (float) y + 7.8f);
            g.strokePath (tick, juce::PathStrokeType (1.8f));
        }

        if (item.subMenu != nullptr)
        {
            // Spans 9 to 3 pixels from the right edge, clear of the text, which ends 24 pixels
            // from that edge on submenu rows.
            juce::Path arrow;
            arrow.addTriangle ((float) width - 9.0f, (float) y + 8.0f, (float) width - 9.0f, (float) y + 14.0f,
                               (float) width - 3.0f, (float) y + 11.0f);
            g.fillPath (arrow);
        }

        y += rowHeight;
    }
}

} // namespace zyo
