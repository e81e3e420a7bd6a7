#pragma once

// UIToggleOffGraphic: shows offGraphic exactly while its switch is off (the switch on the same object when
// none is set).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace gr {

class UIToggleOffGraphic : public Component {
public:
    UIToggleOffGraphic() = default;
    UIToggleOffGraphic(Graphic* offGraphic, Toggle* toggle = nullptr)
        : offGraphic(offGraphic), toggle(toggle) {}

    Ref<Graphic> offGraphic;
    Ref<Toggle> toggle;

protected:
    void Awake() override;

private:
    void Refresh(bool on);
    Subscription changes;
};

}  // namespace gr
