/*
 * Holds the process's one set of hooks, empty until filled in.
 */
#include "services/ThemeHooks.h"

namespace zyo
{
ThemeHooks& ThemeHooks::get()
{
    static ThemeHooks hooks;
    return hooks;
}
} // namespace zyo
