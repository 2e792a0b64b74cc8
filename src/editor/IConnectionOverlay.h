#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo
{
// What the editor content does with the connection overlay: enable it (shown, drawing), choose
// its display mode (0 every connection, 1 the smart view), ask it to route its lines again and
// to follow the controls of the panels now shown.
class IConnectionOverlay
{
public:
    virtual ~IConnectionOverlay() = default;

    virtual juce::Component& getOverlayComponent() = 0;
    virtual bool isOverlayEnabled() const = 0;
    virtual void setOverlayEnabled (bool enabled) = 0;
    virtual int getDisplayMode() const = 0;
    virtual void setDisplayMode (int mode) = 0;
    virtual void markRoutesDirty() = 0;
    virtual void registerHighlightListeners() = 0;
};
} // namespace zyo
