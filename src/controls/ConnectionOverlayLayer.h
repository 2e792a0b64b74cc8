#pragma once

namespace zyo
{
// Marks the component that draws the connection lines over the editor. Floating controls (the
// sync drawer) lift themselves into the overlay's parent so that they cover the panels; the
// overlay derives from this to be found without the controls knowing its class.
class ConnectionOverlayLayer
{
public:
    virtual ~ConnectionOverlayLayer() = default;
};
} // namespace zyo
