/*
 * Binds the generic spawner to Transform and takes over its constructors, adding nothing else.
 */
#pragma once

#include "platform/engine/Transform.h"
#include "toolkit/pooling/GenericPrefabSpawner.h"

namespace gr {

class PrefabSpawner : public GenericPrefabSpawner<Transform> {
public:
    using GenericPrefabSpawner<Transform>::GenericPrefabSpawner;
};

}  // namespace gr
