#pragma once

#include <cstdint>

namespace gr {

// Anything unlocked by the player level (categories today).
class ILevelLocked {
public:
    virtual ~ILevelLocked() = default;
    virtual int64_t GetUnlockLevel() const = 0;
};

}  // namespace gr
