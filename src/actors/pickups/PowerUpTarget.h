#pragma once

// What a running power-up changes on the contestant that holds it. The contestant (Opponent) implements
// it; the pickups only see this much of a contestant, so they sit below the contestants that carry them.

namespace gr {

class PowerUpTarget {
public:
    // Fire: the character burns (its fire size and knocks follow) or stops burning.
    virtual void SetOnFire(bool on) = 0;
    // Radar: the distance bars and pointer may show, or not.
    virtual void SetRadarVisible(bool visible) = 0;

protected:
    ~PowerUpTarget() = default;
};

}  // namespace gr
