#include "controls/TransientWindows.h"

#include "controls/CustomPopupMenu.h"
#include "controls/CustomSliderPopup.h"
#include "controls/CustomXyPadPopup.h"

namespace zyo
{
void dismissTransientWindows()
{
    juce::PopupMenu::dismissAllActiveMenus();
    CustomPopupMenu::dismissAllMenus();

    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* window = desktop.getComponent (i);
        if (auto* callOut = dynamic_cast<juce::CallOutBox*> (window))
        {
            // Its own dismissal waits for a later message; the window goes now, and the box
            // itself when the framework ends its modal state.
            callOut->exitModalState (0);
            callOut->setVisible (false);
            callOut->removeFromDesktop();
        }
        else if (dynamic_cast<CustomSliderPopup*> (window) != nullptr || dynamic_cast<CustomXyPadPopup*> (window) != nullptr)
        {
            // Owned by their knob or pad, which put them on the desktop again when needed.
            window->setVisible (false);
            window->removeFromDesktop();
        }
    }
}
} // namespace zyo
