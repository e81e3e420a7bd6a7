#pragma once

// Frames per second of real time, written as a whole number to a text every refreshRate seconds.

#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace gr {

class FpsCounter : public Component {
public:
    // Where the figure goes (the UI's text writer).
    using TextSink = std::function<void(const std::string& text)>;

    float refreshRate = 1.0f;
    TextSink targetText;
    bool startVisible = false;

    int frameCount = 0;
    float accum = 0.0f;
    std::string lastFpsValueStr;

    void ToggleVisibility();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace gr
