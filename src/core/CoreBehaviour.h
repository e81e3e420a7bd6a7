#pragma once

// Base of every match component that reads tuning. The definitions come from the nearest CoreDefProvider
// on the object or above it, found on first read and kept.
//
// The property is named CoreDef() like the record type: inside a class derived from CoreBehaviour, name
// the type as gr::CoreDef.

#include <memory>

#include "core/CoreDef.h"
#include "platform/engine/Component.h"

namespace gr {

class CoreBehaviour : public Component {
public:
    // Set directly, or filled from the provider on first read.
    std::shared_ptr<const gr::CoreDef> coreDef;

    // The definitions, or nullptr with the warning "CoreBehaviour should be a child of its CoreDefProvider"
    // when no provider is on the object or above it (asked again, and warned again, on every read until one
    // is found).
    const gr::CoreDef* CoreDef();
};

}  // namespace gr
