#pragma once

#include "services/ZYOSingleton.h"

namespace zyo
{
// Builds the nineteen look-and-feels from the current theme, in their build order, storing each
// in its singleton slot before building the next. A constructor's exception reaches the caller,
// which deletes the partial set (ZYOSingleton::deleteLookAndFeels). Message thread only; delete
// every component that uses the old set before calling this on a filled singleton.
void buildLookAndFeelSet (ZYOSingleton& singleton);

} // namespace zyo
