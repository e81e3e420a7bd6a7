#pragma once

// A prop standing on the planet, matched by id with the unlockable props.

#include <string>

#include "platform/engine/Component.h"

namespace gr {

class PlanetProp : public Component {
public:
    PlanetProp() = default;
    explicit PlanetProp(std::string id) : id(std::move(id)) {}

    std::string id;
};

}  // namespace gr
