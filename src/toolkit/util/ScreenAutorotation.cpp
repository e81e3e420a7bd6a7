/*
 * While enabled, listens for focus changes and applies the device's auto-rotate setting through a
 * service shared by all instances.
 */
#include "toolkit/util/ScreenAutorotation.h"

#include "toolkit/util/ApplicationEvents.h"

namespace gr {

namespace {
IScreenOrientation* platformOrientation = nullptr;
}

void ScreenAutorotation::SetPlatform(IScreenOrientation* platform) {
    platformOrientation = platform;
}

void ScreenAutorotation::OnEnable() {
    // The callback captures this, so the subscription is dropped in OnDisable.
    applicationFocus =
        ApplicationEvents::onApplicationFocus.Subscribe([this](bool focus) { OnApplicationFocus(focus); });
}

void ScreenAutorotation::OnDisable() {
    applicationFocus.Unsubscribe();
}

void ScreenAutorotation::OnApplicationFocus(bool focus) {
    if (!focus || platformOrientation == nullptr) return;
    // Read again at each focus gain, since the player may change it while away.
    const bool autoRotate = platformOrientation->AutoRotateSetting();
    platformOrientation->SetOrientationsAllowed(autoRotate, autoRotate, autoRotate, autoRotate);
    platformOrientation->SetAutoOrientation();
}

}  // namespace gr
