/*
 * Paints the padlock from an image cached in a look-and-feel, so it is rendered again only when
 * that cache is empty or has another size.
 */
#include "controls/LockIcon.h"

#include "controls/SharedLookAndFeels.h"
#include "themes/CustomLookAndFeel.h"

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

void LockIcon::paint (juce::Graphics& g)
{
    if (! locked)
        return;

    // Every lock icon shares the default look-and-feel's one rendered padlock.
    auto* shared = getDefaultLookAndFeel();
    // Without a default look-and-feel, the component's own one serves if it is a
    // CustomLookAndFeel; otherwise nothing is drawn.
    if (shared == nullptr)
        shared = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
    if (shared == nullptr)
        return;

    // Held by reference, so the rendered image stays in the look-and-feel for later paints.
    auto& image = shared->lockIconCache;
    if (! image.isValid() || image.getWidth() != kWidth || image.getHeight() != kHeight)
        createLockIconImage (kWidth, kHeight, shared->lockStyle, image);

    g.setOpacity (1.0f);
    g.drawImageAt (image, 0, 0);
}
} // namespace zyo
