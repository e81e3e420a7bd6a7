#pragma once

// Where the smoke scene puts things, shared with the screenshot checks that look at its pictures.

#include <cstdint>

namespace gr {

struct SmokeSceneLayout {
    static constexpr int kWindowWidth = 540;  // portrait, like a phone
    static constexpr int kWindowHeight = 960;
    static constexpr std::uint8_t kSky[3] = {150, 210, 255};
    static constexpr float kGlobeRadius = 1.0f;
    static constexpr float kCameraDistance = 5.0f;        // from the globe's centre, looking along +Z
    static constexpr float kVerticalFieldOfView = 50.0f;  // degrees
    static constexpr float kSpinDegreesPerSecond = 24.0f;
};

}  // namespace gr
