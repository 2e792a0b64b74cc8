#include "services/ThemeHooks.h"

ThemeHooks& ThemeHooks::get()
{
    static ThemeHooks hooks;
    return hooks;
}
