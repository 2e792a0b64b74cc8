/*
 * Builds the panels' popup menus, shows them, and turns the chosen id back into a lock, a
 * randomisation or a parameter change. Type rows carry firstTypeId plus the type's index and
 * applyTypeMenuResult subtracts it again, so both sides must keep the same offset. The handlers
 * return false for ids that are not theirs, which lets a caller try one after another.
 */
#include "panels/PanelMenu.h"

#include "common/ModuleTexts.h"
#include "controls/ModulationEditing.h"
#include "panels/IGUIModule.h"
#include "processor/ParameterChangeHub.h"

namespace zyo
{
namespace
{
constexpr int noiseOscillatorIndex = 2;
} // namespace

ControlMenu buildModuleMenu (const IGUIModule& module, const ModuleMenuTexts& texts)
{
    // The two lock queries differ on purpose: a partly locked module has all three rows enabled.
    const bool fullyLocked = module.isModuleFullyLocked();

    ControlMenu menu;
    menu.addItem (panel_menu::randomizeId, texts.randomize, ! fullyLocked);
    menu.addItem (panel_menu::lockId, texts.lock, ! fullyLocked);
    menu.addItem (panel_menu::unlockId, texts.unlock, module.isAnyControlLocked());
    return menu;
}

bool handleModuleMenuResult (IGUIModule& module, int result)
{
    switch (result)
    {
        case panel_menu::randomizeId: module.randomizeModule(); return true;
        case panel_menu::lockId: module.setModuleLocked (true); return true;
        case panel_menu::unlockId: module.setModuleLocked (false); return true;
        default: return false;
    }
}

void buildOscTypeMenu (ControlMenu& parent, int currentType, const juce::StringArray& typeNames)
{
    ControlMenu sub;

    for (int i = 0; i <= typeNames.size() - 2; ++i)
    {
        // Skipping leaves i as the real index into the list, so the next type, index 3, still gets
        // id 13. Renumbering the rows would make applyTypeMenuResult select the wrong type.
        if (i == noiseOscillatorIndex)
            continue;

        const auto text = i == 0 ? texts::zyoscName : i == 1 ? texts::vpsOscillatorTitle : typeNames[i];
        sub.addItem (panel_menu::firstTypeId + i, text, i != currentType);
    }

    parent.addSubMenu ("Osc Type", std::move (sub));
}

void buildFilterTypeMenu (ControlMenu& parent, int currentType, const juce::StringArray& typeNames)
{
    ControlMenu sub;
    const int n = typeNames.size();

    // The Polyvoks filter (index 3) is never offered; later types are, from index 4 on.
    for (int i = 0; i < 3 && i <= n - 2; ++i)
        sub.addItem (panel_menu::firstTypeId + i, typeNames[i], currentType != i);

    for (int i = 4; i <= n - 2; ++i)
        sub.addItem (panel_menu::firstTypeId + i, typeNames[i], true);

    parent.addSubMenu ("Filter Type", std::move (sub));
}

bool applyTypeMenuResult (juce::RangedAudioParameter* typeParameter, int result, int ownType, int numTypes)
{
    const int index = result - panel_menu::firstTypeId;

    // The upper bound shuts out the trailing placeholder: with 6 types, results 10 to 14 pass as
    // indices 0 to 4, and 15 is refused. A dismissed menu gives 0 and fails the lower bound.
    if (typeParameter == nullptr || result < panel_menu::firstTypeId || result >= numTypes + 9 || index == ownType)
        return false;

    typeParameter->beginChangeGesture();
    // The parameter takes a normalised value, so the index is converted first. The gesture calls
    // around it must stay paired.
    ParameterChangeHub::setAsUserEdit (*typeParameter, typeParameter->convertTo0to1 ((float) index));
    typeParameter->endChangeGesture();
    return true;
}

bool applyOscTypeResult (juce::RangedAudioParameter* oscType, int result, int ownType)
{
    return applyTypeMenuResult (oscType, result, ownType, choices::oscillatorTypes.size());
}

bool applyFilterTypeResult (juce::RangedAudioParameter* filterType, int result, int ownType)
{
    return applyTypeMenuResult (filterType, result, ownType, choices::filterTypes.size());
}

namespace
{
// The panel's result callback, run only while the panel still exists: the editor may have been
// rebuilt or closed while the menu was open.
std::function<void (int)> guardedByPanel (juce::Component& panel, std::function<void (int)> callback)
{
    // The safe pointer turns null when the panel is deleted, so a callback that refers to the
    // panel is not run after that. An empty callback is ignored as well.
    return [safePanel = juce::Component::SafePointer<juce::Component> (&panel), callback = std::move (callback)] (int result)
    {
        if (safePanel != nullptr && callback)
            callback (result);
    };
}
} // namespace

void showPanelMenu (juce::Component& panel, const ControlMenu& menu, std::function<void (int)> callback)
{
    showControlMenu (menu, &panel.getLookAndFeel(), getMenuPosition(), guardedByPanel (panel, std::move (callback)));
}

void showFrameworkPanelMenu (juce::Component& panel, const ControlMenu& menu, std::function<void (int)> callback)
{
    auto popup = menu.toPopupMenu();
    popup.setLookAndFeel (&panel.getLookAndFeel());
    // The call returns at once; the callback object it is given is owned and later deleted by the
    // framework.
    popup.showMenuAsync (juce::PopupMenu::Options(),
                         juce::ModalCallbackFunction::create (guardedByPanel (panel, std::move (callback))));
}

bool MenuPressFilter::accept (juce::uint32 nowMs) noexcept
{
    // Unsigned subtraction survives the wrap of the millisecond counter: a last press at
    // 4294967290 and one at 50 are 56 ms apart. A refused press does not restart the interval, so
    // of presses at 0, 60 and 120 ms the first and third are accepted.
    if (hasPress && nowMs - lastAccepted < kMinimumIntervalMs)
        return false;

    hasPress = true;
    lastAccepted = nowMs;
    return true;
}

bool isRightPressOnTitleArea (const juce::MouseEvent& event, const juce::Component& title)
{
    // The casts truncate toward zero, so a position of -0.5 becomes 0 and still counts as inside.
    const auto x = (int) event.position.x;
    const auto y = (int) event.position.y;
    return event.mods.isRightButtonDown() && x >= 0 && y >= 0 && x < title.getWidth() && y < title.getHeight();
}
} // namespace zyo
