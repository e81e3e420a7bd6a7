#pragma once

#include <deque>
#include <map>
#include <string>

#include "platform/engine/Ref.h"
#include "toolkit/pooling/PooledObject.h"

namespace gr {

// The instances of one template. Free ones are taken from the front (oldest parked first); used ones are
// keyed by instance id so that every walk over them is in a stable order.
struct Pool {
    int id = -1;
    std::string prefab;  // template name
    std::deque<Ref<PooledObject>> freeObjects;
    std::map<int, Ref<PooledObject>> usedObjets;
    int totalObjectsCount = 0;  // instances ever created for it
};

}  // namespace gr
