#pragma once

// Placed on an object above the match's objects: every CoreBehaviour below it reads its tuning from here.

#include <memory>

#include "core/CoreDef.h"
#include "platform/engine/Component.h"

namespace gr {

class CoreDefProvider : public Component {
public:
    std::shared_ptr<const gr::CoreDef> coreDef;
};

}  // namespace gr
