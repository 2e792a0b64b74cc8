#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace zyo
{
class CustomPopupMenu;

struct CustomPopupMenuItem
{
    int id = 0;
    juce::String text;
    bool enabled = true;
    bool isSeparator = false;
    bool ticked = false;
    std::unique_ptr<CustomPopupMenu> subMenu;
};

// The program's one popup menu: a self-drawn desktop window with rows, separators, ticks and
// submenus. Create it with new, fill it, give it the opening component's look-and-feel and
// show it; it calls the callback once (the chosen id, or 0 when closed without a choice) and
// then deletes itself. Ids start at 1. The look-and-feel is held weakly: a theme change while
// the menu is open leaves it drawing with the framework's default look and a 14-pt font.
class CustomPopupMenu : public juce::Component,
                        private juce::Timer
{
public:
    CustomPopupMenu();
    ~CustomPopupMenu() override;

    void addItem (int id, const juce::String& text, bool enabled = true, bool ticked = false);
    void addSeparator();
    void addSubMenu (const juce::String& name, std::unique_ptr<CustomPopupMenu> subMenu);

    // Sets the look-and-feel on this menu and all its submenus.
    void setMenuLookAndFeel (juce::LookAndFeel* lookAndFeel);

    // Puts the menu on the desktop at a screen position (kept on screen); the root is modal.
    void show (juce::Point<int> screenPosition, std::function<void (int)> callback);

    // Closes every open menu chain without a choice (each callback gets 0) and deletes the menus
    // at once, before anything they were opened from goes.
    static void dismissAllMenus();

    // Geometry, exposed for layout checks.
    static constexpr int topMargin = 4;
    static constexpr int rowHeight = 22;
    static constexpr int separatorHeight = 8;
    static constexpr int minimumWidth = 120;
    // The row at a local y (never a separator), or -1.
    int getRowAt (int localY) const;
    juce::Rectangle<int> getMenuSize (const juce::Font& font) const;
    juce::Font getMenuFont() const;
    int getNumItems() const noexcept { return (int) items.size(); }
    int getHighlightedIndex() const noexcept { return highlightedIndex; }
    CustomPopupMenu* getActiveSubmenu() const noexcept { return activeSubmenu; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;
    bool canModalEventBeSentToComponent (const juce::Component*) override;

private:
    void timerCallback() override;

    void showSubmenu (int row);
    void closeSubmenu();
    void dismiss (int result);
    void scheduleAsyncDeletion();
    CustomPopupMenu* getRoot();
    static CustomPopupMenu* findMenuAt (CustomPopupMenu* menu, juce::Point<int> screenPoint);
    bool isMovingTowardsSubmenu (juce::Point<int> screenPoint) const;
    void handleClickAt (int localY, const juce::ModifierKeys& modifiers);
    void selectItem (int row);
    void updateHover (int row, juce::Point<int> screenPoint);
    bool handleNavigationKey (const juce::KeyPress& key);
    void dismissRootWith (int result);
    int rowTop (int row) const;

    std::vector<CustomPopupMenuItem> items;
    int highlightedIndex = -1;
    std::function<void (int)> onResult;
    juce::WeakReference<juce::LookAndFeel> menuLookAndFeel;
    CustomPopupMenu* activeSubmenu = nullptr;
    CustomPopupMenu* parentMenu = nullptr;
    int openSubmenuIndex = -1;
    juce::Point<int> lastMousePosition;
    int pendingSubmenuIndex = -1;
    juce::uint32 pendingSince = 0;
    bool dismissed = false;
    // Root only: the highlight was last moved by the arrow keys, so polling leaves it alone
    // until the mouse moves.
    bool keyboardNavigating = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CustomPopupMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPopupMenu)
};

} // namespace zyo
