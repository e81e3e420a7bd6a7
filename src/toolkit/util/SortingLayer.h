#pragma once

// Draw order of an object's mesh among transparent ones: a named layer and an order inside it, handed to the
// object's renderer (whatever component on the object implements ISortable) at creation and on Apply().

#include <string>
#include <utility>

#include "platform/engine/Component.h"

namespace gr {

class ISortable {
public:
    virtual ~ISortable() = default;
    virtual void SetSorting(const std::string& layerName, int order) = 0;
};

class SortingLayer : public Component {
public:
    SortingLayer() = default;
    SortingLayer(std::string layerName, int order)
        : SortingLayerName(std::move(layerName)), SortingOrder(order) {}

    std::string SortingLayerName = "Default";
    int SortingOrder = 0;

    // Call after editing the two fields.
    void Apply();

protected:
    void Awake() override { Apply(); }
};

}  // namespace gr
