#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace zyo
{
// A right-click menu as data: built anew at each click, then shown. Keeping the rows apart from
// the window lets every control's menu be checked row by row without opening it.
class ControlMenu
{
public:
    struct Item
    {
        enum class Kind { item, separator, subMenu };

        Kind kind = Kind::item;
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        std::vector<Item> children;
    };

    void addItem (int id, const juce::String& text, bool enabled = true, bool ticked = false);
    void addSeparator();
    void addSubMenu (const juce::String& text, ControlMenu subMenu);

    const std::vector<Item>& getItems() const noexcept { return items; }
    bool isEmpty() const noexcept { return items.empty(); }

    // The item with this id, searched through submenus; null when absent.
    const Item* findItem (int id) const;
    // The submenu row with this text; null when absent.
    const Item* findSubMenu (const juce::String& text) const;

    // The framework's menu with the same rows (ids, texts, states, submenus).
    juce::PopupMenu toPopupMenu() const;

private:
    std::vector<Item> items;
};

// Shows a control's menu at a desktop position with the program's popup menu in the given
// look-and-feel. The callback runs once on the message thread with the chosen id, or 0 when the
// menu is dismissed; callers guard what it touches (the control may be gone by then).
void showControlMenu (const ControlMenu& menu, juce::LookAndFeel* lookAndFeel, juce::Point<int> position,
                      std::function<void (int)> callback);
} // namespace zyo
