#pragma once

// FlagWave: a planted flag's cloth swings about its pole in the wind. Visual only.

#include "platform/engine/Component.h"

namespace gr {

class FlagWave : public Component {
public:
    float amplitude = 14.0f;  // degrees
    float rate = 3.2f;        // radians per second of the main swing

    float phase = -1.0f;  // taken from where the flag stands at its first frame, so flags do not swing alike
    float clock = 0.0f;

protected:
    void LateUpdate() override;
};

}  // namespace gr
