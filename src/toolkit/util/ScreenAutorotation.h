#pragma once

// Follows the device's auto-rotate switch: each time the application gains focus, allow all four screen
// orientations when the switch is on, forbid them when it is off (the screen then keeps its orientation), and
// set the orientation to automatic. Only devices with such a switch provide an IScreenOrientation; without
// one (desktop, web) the component does nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class IScreenOrientation {
public:
    virtual ~IScreenOrientation() = default;
    // The device's auto-rotate setting; a failure to read it is reported as off.
    virtual bool AutoRotateSetting() = 0;
    virtual void SetOrientationsAllowed(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                        bool landscapeRight) = 0;
    virtual void SetAutoOrientation() = 0;
};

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
