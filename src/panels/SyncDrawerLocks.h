#pragma once

namespace zyo
{
class GenericSyncDrawer;

// Lock queries over a tempo-sync drawer's controls. A control without a parameter counts as
// unlocked; a missing drawer or control counts as locked.
bool isDrawerFullyLocked (const GenericSyncDrawer* drawer);
bool isAnyDrawerControlLocked (const GenericSyncDrawer* drawer);
} // namespace zyo
