/*
 * Hands the layer name and order to the object's ISortable, if any.
 */
#include "toolkit/util/SortingLayer.h"

#include "platform/engine/GameObject.h"

namespace gr {

void SortingLayer::Apply() {
    if (ISortable* renderer = GetComponent<ISortable>()) renderer->SetSorting(SortingLayerName, SortingOrder);
}

}  // namespace gr
