#include "core/CoreBehaviour.h"

#include "core/CoreDefProvider.h"
#include "platform/engine/Log.h"

namespace gr {

const gr::CoreDef* CoreBehaviour::CoreDef() {
    if (coreDef) return coreDef.get();
    // Tuning does not depend on activity: a hidden object below the provider still finds it.
    if (const CoreDefProvider* provider =
            gameObject() ? GetComponentInParent<CoreDefProvider>(true) : nullptr) {
        coreDef = provider->coreDef;
        return coreDef.get();
    }
    Log::Warning(this, "CoreBehaviour should be a child of its CoreDefProvider");
    return nullptr;
}

}  // namespace gr
