/*
 * Tells a panel whether all, or at least one, of its sync drawer's four controls are locked. A
 * null drawer counts as fully locked but not as having a lock, so it changes nothing when joined
 * to the panel's own controls by "and" or "or".
 */
#include "panels/SyncDrawerLocks.h"

#include "controls/GenericSyncDrawer.h"

#include <array>

namespace zyo
{
namespace
{
std::array<IParameterControl*, 4> drawerControls (const GenericSyncDrawer& drawer)
{
    return { drawer.getTempoSyncToggle(), drawer.getKeyboardToggle(), drawer.getBeatDivisionBox(),
             drawer.getSyncModeBox() };
}
} // namespace

bool isDrawerFullyLocked (const GenericSyncDrawer* drawer)
{
    if (drawer == nullptr)
        return true;

    for (auto* control : drawerControls (*drawer))
    {
        // An absent control is skipped, but one without a parameter counts as unlocked.
        if (control == nullptr)
            continue;

        auto* parameter = control->getParameter();
        if (parameter == nullptr || ! parameter->isLocked())
            return false;
    }
    return true;
}

bool isAnyDrawerControlLocked (const GenericSyncDrawer* drawer)
{
    if (drawer == nullptr)
        return false;

    for (auto* control : drawerControls (*drawer))
        if (control != nullptr)
            if (auto* parameter = control->getParameter(); parameter != nullptr && parameter->isLocked())
                return true;
    return false;
}
} // namespace zyo
