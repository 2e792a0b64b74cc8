#include "controls/LockIcon.h"

namespace zyo
{
LockIcon::LockIcon()
{
    setInterceptsMouseClicks (false, false);
}

void LockIcon::setLocked (bool shouldBeLocked)
{
    if (locked == shouldBeLocked)
        return;
    locked = shouldBeLocked;
    repaint();
}

void LockIcon::paint (juce::Graphics&)
{
}
} // namespace zyo
