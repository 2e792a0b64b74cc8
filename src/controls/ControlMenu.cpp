/*
 * Holds menu rows as a tree of items and turns that tree into a framework popup only when it is
 * shown. Adding appends rows in display order, and both lookup and conversion walk nested submenus
 * recursively.
 */
#include "controls/ControlMenu.h"

namespace zyo
{
namespace
{
// Searches depth first in row order, so the first of several equal ids wins. Only plain items are
// compared: separators and submenus keep the default id 0 and must not match a search for 0.
const ControlMenu::Item* findIn (const std::vector<ControlMenu::Item>& items, int id)
{
    for (const auto& item : items)
    {
        if (item.kind == ControlMenu::Item::Kind::item && item.id == id)
            return &item;
        if (item.kind == ControlMenu::Item::Kind::subMenu)
            if (const auto* found = findIn (item.children, id))
                return found;
    }
    return nullptr;
}

void fill (juce::PopupMenu& menu, const std::vector<ControlMenu::Item>& items)
{
    for (const auto& item : items)
    {
        switch (item.kind)
        {
            case ControlMenu::Item::Kind::item:
                menu.addItem (item.id, item.text, item.enabled, item.ticked);
                break;
            case ControlMenu::Item::Kind::separator:
                menu.addSeparator();
                break;
            case ControlMenu::Item::Kind::subMenu:
            {
                juce::PopupMenu sub;
                // The nested menu is filled before it is handed over, since the parent receives it
                // as it stands at that moment.
                fill (sub, item.children);
                menu.addSubMenu (item.text, sub, item.enabled, nullptr, item.ticked);
                break;
            }
        }
    }
}
} // namespace

void ControlMenu::addItem (int id, const juce::String& text, bool enabled, bool ticked)
{
    Item item;
    item.id = id;
    item.text = text;
    item.enabled = enabled;
    item.ticked = ticked;
    items.push_back (std::move (item));
}

void ControlMenu::addSeparator()
{
    Item item;
    item.kind = Item::Kind::separator;
    items.push_back (std::move (item));
}

void ControlMenu::addSubMenu (const juce::String& text, ControlMenu subMenu)
{
    Item item;
    item.kind = Item::Kind::subMenu;
    item.text = text;
    // The submenu came in by value, so its rows can be moved out; later changes to the caller's
    // own copy do not reach this menu.
    item.children = std::move (subMenu.items);
    items.push_back (std::move (item));
}

const ControlMenu::Item* ControlMenu::findItem (int id) const
{
    return findIn (items, id);
}

// Looks at the top level only, unlike findItem, and returns the first match. The pointer refers
// into items, so adding another row can invalidate it.
const ControlMenu::Item* ControlMenu::findSubMenu (const juce::String& text) const
{
    for (const auto& item : items)
        if (item.kind == Item::Kind::subMenu && item.text == text)
            return &item;
    return nullptr;
}

juce::PopupMenu ControlMenu::toPopupMenu() const
{
    juce::PopupMenu menu;
    fill (menu, items);
    return menu;
}

void showControlMenu (const ControlMenu& menu, juce::LookAndFeel* lookAndFeel, juce::Point<int> position,
                      std::function<void (int)> callback)
{
    auto popup = menu.toPopupMenu();
    popup.setLookAndFeel (lookAndFeel);
    // The call returns at once, before a row is chosen. The 1 x 1 area makes the menu open at the
    // given point instead of beside a whole component.
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ position.x, position.y, 1, 1 }),
                         [callback = std::move (callback)] (int result)
                         {
                             if (callback)
                                 callback (result);
                         });
}
} // namespace zyo
