#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/ChoiceLists.h"
#include "controls/ControlMenu.h"

#include <functional>

namespace zyo
{
class IGUIModule;

// Ids of the rows every panel menu starts with, and of the first type-submenu entry.
namespace panel_menu
{
inline constexpr int randomizeId = 1;
inline constexpr int lockId = 2;
inline constexpr int unlockId = 3;
inline constexpr int firstTypeId = 10;
} // namespace panel_menu

// The texts of the three common rows: most panels say "... Module", the Xpander and West Coast
// panels use the short forms.
struct ModuleMenuTexts
{
    juce::String randomize, lock, unlock;

    static ModuleMenuTexts module() { return { "Randomize Module", "Lock Module", "Unlock Module" }; }
    static ModuleMenuTexts all() { return { "Randomize", "Lock All", "Unlock All" }; }
};

// A menu holding the three common rows: randomise and lock enabled unless the module is fully
// locked, unlock enabled when any control is locked. Panels add a separator and their own rows.
ControlMenu buildModuleMenu (const IGUIModule& module, const ModuleMenuTexts& texts = ModuleMenuTexts::module());

// Acts on ids 1 to 3 through the module's (virtual) operations; false for any other id.
bool handleModuleMenuResult (IGUIModule& module, int result);

// Appends the "Osc Type" submenu: one row per oscillator type but the noise oscillator and the
// trailing placeholder, id 10 + index, disabled for the caller's own type.
void buildOscTypeMenu (ControlMenu& parent, int currentType,
                       const juce::StringArray& typeNames = choices::oscillatorTypes);

// Appends the "Filter Type" submenu: ids 10, 11, 12 for the first three filter types and 10 + i
// for any type from index 4 on; the caller's own type is listed but disabled, the Polyvoks filter
// (index 3) and the trailing placeholder never.
void buildFilterTypeMenu (ControlMenu& parent, int currentType,
                          const juce::StringArray& typeNames = choices::filterTypes);

// A type-submenu result r selects type r - 10 when 10 <= r < numTypes + 9 and r - 10 is not the
// panel's own type: the parameter is set to that choice inside one change gesture. True when it
// did so; nothing happens without a parameter.
bool applyTypeMenuResult (juce::RangedAudioParameter* typeParameter, int result, int ownType, int numTypes);

bool applyOscTypeResult (juce::RangedAudioParameter* oscType, int result, int ownType);
bool applyFilterTypeResult (juce::RangedAudioParameter* filterType, int result, int ownType);

// Shows a panel menu with the program's popup menu at the mouse (getMenuPosition), in the
// panel's look-and-feel. The callback runs once with the chosen id (0 when dismissed), and only
// while the panel still exists.
void showPanelMenu (juce::Component& panel, const ControlMenu& menu, std::function<void (int)> callback);

// The same with the framework's popup menu (the Lissajous panel's menu).
void showFrameworkPanelMenu (juce::Component& panel, const ControlMenu& menu, std::function<void (int)> callback);

// The oscillator panels' guard against a press arriving twice (or a double-click): a press less
// than 100 ms after the last accepted one of the same panel class is ignored. One static
// instance per panel class.
class MenuPressFilter
{
public:
    static constexpr juce::uint32 kMinimumIntervalMs = 100;

    // True (and the time recorded) when the press is far enough from the last accepted one.
    bool accept (juce::uint32 nowMs) noexcept;
    bool accept() noexcept { return accept (juce::Time::getMillisecondCounter()); }
    void reset() noexcept { hasPress = false; }

private:
    juce::uint32 lastAccepted = 0;
    bool hasPress = false;
};

// The title test of the panels whose menu opens over the title: the event position in the
// pressed component's coordinates, truncated, lies in (0, 0)-(title width, title height), and the
// right button is down.
bool isRightPressOnTitleArea (const juce::MouseEvent& event, const juce::Component& title);
} // namespace zyo
