#pragma once

// Follows the device's auto-rotate switch: each time the application gains focus, allow all four screen
// orientations when the switch is on, forbid them when it is off (the screen then keeps its orientation), and
// set the orientation to automatic. Only devices with such a switch provide an IScreenOrientation
// (ScreenOrientation.h); without one (desktop, web) the component does nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/ScreenOrientation.h"

namespace gr {

class ScreenAutorotation : public Component {
public:
    // The platform's service, or null (the default) where there is none.
    static void SetPlatform(IScreenOrientation* platform);

    void OnApplicationFocus(bool focus);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription applicationFocus;
};

}  // namespace gr
