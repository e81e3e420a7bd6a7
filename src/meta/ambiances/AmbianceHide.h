#pragma once

// Hides the object's renderer while the ambiance in use lists `id` among its hidden elements; checked at
// start and at every ambiance change.

#include <string>

#include "meta/ambiances/AmbianceSpecialBase.h"
#include "platform/engine/Event.h"

namespace gr {

class AmbianceHide : public AmbianceSpecialBase {
public:
    AmbianceHide() = default;
    explicit AmbianceHide(std::string id) : id(std::move(id)) {}

    std::string id;

    void Apply() override;

protected:
    void Start() override;

private:
    Subscription changeSub;
};

}  // namespace gr
