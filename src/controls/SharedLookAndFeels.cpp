/*
 * Looks up shared look-and-feels and the glow setting in the singleton, with a fallback for when
 * there is none.
 */
#include "controls/SharedLookAndFeels.h"

#include "services/LookAndFeelSlot.h"
#include "services/ZYOSingleton.h"
#include "themes/CustomLookAndFeel.h"

namespace zyo
{
CustomLookAndFeel* getDefaultLookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    // The cast also gives null when the slot holds another type of look-and-feel.
    return singleton != nullptr ? dynamic_cast<CustomLookAndFeel*> (singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel)) : nullptr;
}

juce::LookAndFeel* getSyncTempoDrawerLookAndFeel()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->getLookAndFeel (LookAndFeelSlot::syncTempoDrawerLookAndFeel) : nullptr;
}

bool isGlowEnabled()
{
    auto* singleton = ZYOSingleton::getInstance();
    // Without a singleton the glow counts as enabled.
    return singleton == nullptr || singleton->config.sparksAndGlitter;
}
} // namespace zyo
