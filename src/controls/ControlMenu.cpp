#include "controls/ControlMenu.h"

#include "controls/CustomPopupMenu.h"

namespace zyo
{
namespace
{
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

// Fills either kind of menu (the framework's, the program's) with the rows, submenus included.
template <typename Menu, typename AddSubMenu>
void fill (Menu& menu, const std::vector<ControlMenu::Item>& items, AddSubMenu&& addSubMenu)
{
    for (const auto& item : items)
    {
        if (item.kind == ControlMenu::Item::Kind::item)
            menu.addItem (item.id, item.text, item.enabled, item.ticked);
        else if (item.kind == ControlMenu::Item::Kind::separator)
            menu.addSeparator();
        else
            addSubMenu (menu, item);
    }
}

void fillPopup (juce::PopupMenu& menu, const std::vector<ControlMenu::Item>& items)
{
    fill (menu, items, [] (juce::PopupMenu& parent, const ControlMenu::Item& item)
          {
              juce::PopupMenu sub;
              fillPopup (sub, item.children);
              parent.addSubMenu (item.text, sub, item.enabled, nullptr, item.ticked);
          });
}

void fillCustom (CustomPopupMenu& menu, const std::vector<ControlMenu::Item>& items)
{
    fill (menu, items, [] (CustomPopupMenu& parent, const ControlMenu::Item& item)
          {
              auto sub = std::make_unique<CustomPopupMenu>();
              fillCustom (*sub, item.children);
              parent.addSubMenu (item.text, std::move (sub));
          });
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
    item.children = std::move (subMenu.items);
    items.push_back (std::move (item));
}

const ControlMenu::Item* ControlMenu::findItem (int id) const
{
    return findIn (items, id);
}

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
    fillPopup (menu, items);
    return menu;
}

bool handleRightClick (const juce::MouseEvent& e, bool menuOpen, const std::function<void()>& showMenu)
{
    if (! e.mods.isRightButtonDown())
        return false;
    if (! menuOpen)
        showMenu();
    return true;
}

void showControlMenu (const ControlMenu& menu, juce::LookAndFeel* laf, juce::Point<int> position,
                      std::function<void (int)> callback)
{
    // The menu owns itself once shown and deletes itself after answering.
    auto* popup = new CustomPopupMenu();
    fillCustom (*popup, menu.getItems());
    popup->setMenuLookAndFeel (laf);
    popup->show (position, [callback = std::move (callback)] (int result)
                 {
                     if (callback)
                         callback (result);
                 });
}
} // namespace zyo
